// The home tab is the app's way in: after sign-in the shell's first tab is the home screen,
// from which search, the bell's sheet, the credits page and the units of the pupil's year open
// by mouse and by keys alone; More's notifications row opens the same sheet.

#include "app_fixture.h"

#include "features/home/credits_screen.h"
#include "features/home/home_header.h"
#include "features/home/home_screen.h"
#include "features/home/home_years.h"
#include "features/more/more_screen.h"
#include "features/notifications/notifications_sheet.h"
#include "features/search/search_screen.h"
#include "features/shell/physics_nav_bar.h"
#include "features/shell/physics_shell.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/account_page.h"
#include "ui/kit/focus_ring.h"
#include "ui/navigation/nav_state.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/modal_route.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::AppTab;

// Walks from the home tab to the places it leads to and back again. The fixture signs a pupil in
// and answers the years request with one school year before the app starts, which gives the tests
// a year card to open. Both tests visit several targets in one running app, so a visit has to be
// closed before the next begins. Arrival at a page is read from the route names of a tab's
// navigator, while the notifications sheet is looked for among the window's modal routes.
struct HomeReach {
    AppHarness h;
    features::shell::PhysicsShell* shell = nullptr;

    HomeReach() {
        ui::AppMotion::setPlatformReduced(true); // pages and sheets come and go at once
        models::SchoolYear year;
        year.id = 3;
        year.slug = QStringLiteral("bac");
        year.name = QStringLiteral("Bac");
        year.unitsCount = 1;
        year.lessonsCount = 4;
        h.api->answer(QStringLiteral("years"), QList<models::SchoolYear>{year});
        h.seedSession(onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
        shell = h.root->findChild<features::shell::PhysicsShell*>();
    }
    ui::PageNavigator* home() const { return shell->tabNavigator(AppTab::home); }
    features::home::HomeScreen* screen() const {
        // Searched under the whole navigator and not just its top page, so the home screen need
        // not be the page on top.
        return home()->findChild<features::home::HomeScreen*>();
    }
    QString top(AppTab tab) const { return shell->tabNavigator(tab)->routeNames().constLast(); }
    // Looks in the topmost modal route only: null means that no route is open or that the last one
    // holds something else.
    QWidget* sheet() const {
        const auto routes = ui::ModalRoute::routesOf(h.root.get());
        return routes.isEmpty()
                   ? nullptr
                   : routes.last()->findChild<features::notifications::NotificationsSheet*>();
    }
    // As the pointer does: to the widget on top at that point.
    void tap(QWidget* w) {
        // The centre is hit-tested by childAt, and the point is then mapped into the child that
        // receives the click; without a child there, the widget itself takes it.
        const QPoint at = w->rect().center();
        QWidget* target = w->childAt(at);
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {},
                          target ? target->mapFrom(w, at) : at);
        h.settle();
        h.drawFrame();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : QApplication::activeWindow();
        QTest::keyClick(target, k, mods);
        h.settle();
        h.drawFrame();
    }
    // Tabs until the focused widget is named `name`.
    bool tabTo(const QString& name, int limit = 60) {
        // A Tab is sent before each look, so the search goes on from the current focus, and a
        // widget that already has the focus matches only once the focus comes round to it again.
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name)
                return true;
        }
        return false;
    }
};

TEST(HomeReach, TheHomeTabLeadsToSearchTheSheetCreditsAndTheUnits) {
    HomeReach r;
    ASSERT_NE(r.shell, nullptr);
    // Kept for the whole test: the home screen is the tab's root page, and the pages opened below
    // are pushed above it.
    auto* screen = r.screen();
    ASSERT_NE(screen, nullptr);

    r.tap(screen->header()->searchButton());
    EXPECT_EQ(r.top(AppTab::home), u"search");
    EXPECT_NE(dynamic_cast<features::search::SearchScreen*>(r.home()->topPage()), nullptr);
    r.key(Qt::Key_Escape);
    // A depth of 1 means that only the root page is left, so Escape closed the search page and
    // nothing more.
    EXPECT_EQ(r.home()->depth(), 1);

    r.tap(screen->header()->bell());
    ASSERT_NE(r.sheet(), nullptr);
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.sheet(), nullptr);

    QWidget* credits = screen->findChild<QWidget*>(QStringLiteral("home.credits"));
    ASSERT_NE(credits, nullptr);
    r.tap(credits);
    EXPECT_EQ(r.top(AppTab::home), u"credits");
    EXPECT_NE(dynamic_cast<features::home::CreditsScreen*>(r.home()->topPage()), nullptr);
    // Popped through the navigator, as this test is about the way in; leaving credits by keys is
    // covered by the next test.
    r.home()->pop();
    r.h.settle();

    QWidget* year = screen->findChild<QWidget*>(QStringLiteral("home.year_card"));
    ASSERT_NE(year, nullptr);
    r.tap(year);
    EXPECT_EQ(r.top(AppTab::home), u"units");
    r.home()->pop();
    r.h.settle();

    // More's notifications row opens the same sheet.
    r.tap(r.shell->navBar()->item(AppTab::more));
    // Tabs have navigators of their own, so the page is taken from More's navigator, not from
    // home's.
    auto* more =
        qobject_cast<features::more::MoreScreen*>(r.shell->tabNavigator(AppTab::more)->topPage());
    ASSERT_NE(more, nullptr);
    QWidget* row = more->findChild<QWidget*>(QStringLiteral("more.notifications"));
    ASSERT_NE(row, nullptr);
    r.tap(row);
    // The same helper serves here because modal routes are looked up from the root window,
    // whichever tab opened them.
    EXPECT_NE(r.sheet(), nullptr);
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.sheet(), nullptr);
}

TEST(HomeReach, SearchAndCreditsOpenByKeysAlone) {
    HomeReach r;
    // Without an active window there is no focus widget, and tabTo could never find its name.
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));

    ASSERT_TRUE(r.tabTo(QStringLiteral("home.search")));
    r.key(Qt::Key_Return);
    EXPECT_EQ(r.top(AppTab::home), u"search");
    // No Tab is sent after opening: the search page must put the focus in its text field by
    // itself.
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.home()->depth(), 1);

    ASSERT_TRUE(r.tabTo(QStringLiteral("home.bell")));
    // The bell is pressed with Space and the other controls with Return, so both activation keys
    // are exercised.
    r.key(Qt::Key_Space);
    EXPECT_NE(r.sheet(), nullptr);
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.sheet(), nullptr);

    ASSERT_TRUE(r.tabTo(QStringLiteral("home.credits")));
    r.key(Qt::Key_Return);
    EXPECT_EQ(r.top(AppTab::home), u"credits");
    // Takes the first key combination the platform binds to Back, for example Alt+Left, so the
    // test does not fix one shortcut for all platforms.
    const QKeyCombination back = QKeySequence(QKeySequence::Back)[0];
    r.key(back.key(), back.keyboardModifiers());
    EXPECT_EQ(r.home()->depth(), 1);

    ASSERT_TRUE(r.tabTo(QStringLiteral("home.year_card")));
    r.key(Qt::Key_Return);
    EXPECT_EQ(r.top(AppTab::home), u"units");
}

} // namespace
} // namespace orva::test::app
