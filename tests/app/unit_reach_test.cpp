// The unit hub is reachable from the running app: from the shell to a year's units, a tap on
// an open unit flies its cover into the hub, and every section of the unit opens from there.

#include "app_fixture.h"

#include "features/curriculum/unit_row_card.h"
#include "features/curriculum/units_screen.h"
#include "features/unit/unit_screen.h"
#include "features/unit/unit_sections.h"
#include "ui/cards/soft_kit.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/open_app_link.h"
#include "ui/navigation/routes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// One year with a single unit, so the first card on the units page is bound to be unit 7. The ids
// 3 and 7 must match those of the unit answer and of the routes opened in the test.
models::YearDetail reachYear() {
    models::YearDetail detail;
    detail.year.id = 3;
    detail.year.name = QStringLiteral("Bac");
    models::UnitSummary unit;
    unit.id = 7;
    unit.schoolYearId = 3;
    unit.number = 1;
    unit.title = QStringLiteral("Electricity");
    unit.lessonsCount = 2;
    detail.units << unit;
    return detail;
}

// Goes down the home tab's stack one page at a time, waiting for each transition, and then opens
// and closes each section from the hub.
TEST(UnitReach, FromTheShellToAUnitAndEachOfItsSections) {
    AppHarness h;
    h.api->answer(QStringLiteral("year"), reachYear());
    models::UnitDetail unit;
    unit.id = 7;
    unit.schoolYearId = 3;
    unit.number = 1;
    unit.title = QStringLiteral("Electricity");
    unit.counts.lessons = 2;
    h.api->answer(QStringLiteral("unit"), unit);
    // The sections may open with nothing in them, as the test looks at the route each one leads to
    // and not at its items.
    h.api->answer(QStringLiteral("unitLessons"), QList<models::LessonListItem>{});
    h.api->answer(QStringLiteral("unitExercises"), QList<models::ExerciseListItem>{});
    h.api->answer(QStringLiteral("unitQuizzes"), QList<models::QuizListItem>{});
    h.api->answer(QStringLiteral("unitSummaries"), QList<models::SummaryListItem>{});
    h.api->answer(QStringLiteral("experiments"), QList<models::ExperimentSummary>{});
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_NE(h.authScreen(), nullptr);

    auto link = launch(ui::openAppLink(h.app()->context(), models::AppLink{models::YearsLink{}}));
    h.settle();
    h.drawFrame();
    h.advance(std::chrono::milliseconds(1000));
    // Years, units, hub and sections are all stacked in the home tab, so its navigator is the one
    // to watch.
    ui::PageNavigator* home = ui::tabNavigatorKey(ui::AppTab::home).navigator();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->routeNames().constLast(), QStringLiteral("years"));
    // Waits in real time, up to 3 seconds, and ends early once the page stands still. Opening the
    // next page during a transition would mix the two.
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));

    auto units = launch(ui::AppNav::open(*home->topPage(), ui::Routes::units(3, QString())));
    h.settle();
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* screen = dynamic_cast<features::curriculum::UnitsScreen*>(home->topPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->list(), nullptr);
    auto* card = screen->list()->cards().constFirst()->card();
    // As the pointer does: to the widget on top at that point.
    const QPoint at = card->rect().center();
    // Null means that no child covers the centre, and the click then goes to the card with the
    // point unchanged.
    QWidget* target = card->childAt(at);
    QTest::mouseClick(target ? target : card, Qt::LeftButton, {},
                      target ? target->mapFrom(card, at) : at);
    // Handles the pending events once and does not wait for the transition, because the hero
    // flights checked below exist while it is still running.
    QCoreApplication::processEvents();
    ASSERT_EQ(home->routeNames().constLast(), QStringLiteral("unit"))
        << home->routeNames().join(u' ').toStdString();
    // Must come before the wait that follows: once the transition is over there is no flight left
    // to see.
    EXPECT_FALSE(home->heroFlights().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* hub = dynamic_cast<features::unit::UnitScreen*>(home->topPage());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->mode(), features::unit::UnitScreen::Mode::hub);

    // Holds the work started by opening the sections. It outlives the loop and is ended by hand
    // after the last section has been popped.
    core::Lifetime tasks;
    // Casting the index to the enum counts on the sections being numbered from 0 without gaps up
    // to the count. A section added that way is covered here with no change to the test.
    for (int i = 0; i < features::unit::kUnitSectionCount; ++i) {
        const auto section = static_cast<features::unit::UnitSection>(i);
        features::unit::openUnitSection(*hub, tasks, section, 7, QStringLiteral("Electricity"));
        h.settle();
        // The expected route comes from the same table that describes the section, so a name is
        // not repeated here.
        EXPECT_EQ(home->routeNames().constLast(),
                  QString::fromLatin1(features::unit::sectionInfo(section).routeName));
        EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
        // Goes back to the hub and waits for it to stand still, so that each section opens from
        // the hub and not from the section before it.
        home->pop();
        EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
        h.settle();
    }
    tasks.end();
}

} // namespace
} // namespace orva::test::app
