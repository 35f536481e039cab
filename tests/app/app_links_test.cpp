// Links opened from the running shell, as a banner or a notification opens them, land on the
// pages the app installed for them.

#include "app_fixture.h"

#include "app/session_scope.h"
#include "features/curriculum/school_years_screen.h"
#include "features/curriculum/units_screen.h"
#include "features/shell/physics_shell.h"
#include "models/app_link.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/open_app_link.h"

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using features::curriculum::SchoolYearsScreen;
using features::curriculum::UnitsScreen;
using ui::AppTab;

// Signs a pupil in, lets the shell start, moves it to the More tab and then opens a years link
// from the running app's context. The link has to bring the home tab to the front and push one
// page there, whose units come from the canned year reply. That reply has to be in place before
// the page asks for it.
TEST(AppLinks, YearsLinkOpensThePupilsUnitsInTheHomeTab) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    models::YearDetail year;
    year.year.id = 3;
    year.year.name = QStringLiteral("3AS");
    models::UnitSummary unit;
    unit.id = 9;
    unit.number = 1;
    unit.title = QStringLiteral("Mechanics");
    unit.lessonsCount = 4;
    year.units << unit;
    h.api->answer(QStringLiteral("year"), year);
    h.start();
    h.pastSplash();
    auto* scope = qobject_cast<SessionScope*>(h.authScreen());
    ASSERT_NE(scope, nullptr);
    auto* shell = scope->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    // Starting away from home makes the later check on the current tab mean something: it passes
    // only if the link itself switched tabs.
    h.container().notifierHandle(ui::tabIndexProvider)->set(static_cast<int>(AppTab::more));
    h.settle();
    ui::PageNavigator* home = shell->tabNavigator(AppTab::home);
    // Taken before the link opens, so the check is for exactly one more page, whatever the tab
    // already held.
    const int depth = home->depth();

    // Runs until the page is closed.
    const auto opened = launch(ui::openAppLink(h.app()->context(), models::YearsLink{}));
    h.drawFrame();
    EXPECT_EQ(opened->error, nullptr);

    EXPECT_EQ(shell->currentIndex(), static_cast<int>(AppTab::home));
    ASSERT_EQ(home->depth(), depth + 1);
    EXPECT_EQ(home->routeNames().last(), u"years");
    auto* page = qobject_cast<SchoolYearsScreen*>(home->topPage());
    ASSERT_NE(page, nullptr);
    UnitsScreen* units = page->units();
    ASSERT_NE(units, nullptr);
    // The link is built with no year in it, yet the page has to settle on year 3.
    EXPECT_EQ(units->yearId(), 3);
    EXPECT_TRUE(units->isVisible());
    ASSERT_NE(units->list(), nullptr);
    EXPECT_EQ(units->list()->cards().size(), 1);
    EXPECT_TRUE(h.api->calls.contains(QStringLiteral("year(3,4)")))
        << h.api->calls.join(u' ').toStdString();
}

} // namespace
} // namespace orva::test::app
