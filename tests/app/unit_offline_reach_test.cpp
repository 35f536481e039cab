// The whole-unit download is reachable in the running app: from the shell to a unit's hub, a
// tap on the hero's control opens the sheet, and the download runs to "Available offline".

#include "app_fixture.h"

#include "features/curriculum/unit_row_card.h"
#include "features/curriculum/units_screen.h"
#include "features/unit/offline/unit_download_action.h"
#include "features/unit/offline/unit_download_sheet.h"
#include "features/unit/offline/unit_offline_notifier.h"
#include "features/unit/unit_screen.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_button.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/open_app_link.h"
#include "ui/navigation/routes.h"
#include "ui/widgets/modal_route.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// Walks the real path: years, units, hub, download control, sheet. The state is then compared in
// three places that must agree: the provider, the control on the hub and the open sheet.
TEST(UnitOfflineReach, FromTheShellTheHeroControlSavesTheUnit) {
    AppHarness h;
    models::YearDetail year;
    year.year.id = 3;
    year.year.name = QStringLiteral("Bac");
    models::UnitSummary summary;
    summary.id = 7;
    // The ids tie the canned answers together: year 3 holds unit 7, and unit 7 holds lesson 70.
    // They have to match across the records, as each page is opened by the id taken from the one
    // before.
    summary.schoolYearId = 3;
    summary.number = 1;
    summary.title = QStringLiteral("Electricity");
    summary.lessonsCount = 1;
    year.units << summary;
    h.api->answer(QStringLiteral("year"), year);
    models::UnitDetail unit;
    unit.id = 7;
    unit.schoolYearId = 3;
    unit.number = 1;
    unit.title = QStringLiteral("Electricity");
    unit.counts.lessons = 1;
    h.api->answer(QStringLiteral("unit"), unit);
    models::LessonListItem lesson;
    lesson.id = 70;
    lesson.unitId = 7;
    lesson.title = QStringLiteral("Capacitors");
    // Gives the lesson a page to save, which adds one item to the total checked below and leads to
    // the lessonHtml call.
    lesson.hasPage = true;
    lesson.documentsCount = 0;
    h.api->answer(QStringLiteral("unitLessons"), QList<models::LessonListItem>{lesson});
    // The empty lists are still answers to be saved. They add no items of their own, but each list
    // counts in the total.
    h.api->answer(QStringLiteral("unitExercises"), QList<models::ExerciseListItem>{});
    h.api->answer(QStringLiteral("unitQuizzes"), QList<models::QuizListItem>{});
    h.api->answer(QStringLiteral("unitSummaries"), QList<models::SummaryListItem>{});
    h.api->answer(QStringLiteral("experiments"), QList<models::ExperimentSummary>{});
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();

    auto link = launch(ui::openAppLink(h.app()->context(), models::AppLink{models::YearsLink{}}));
    h.settle();
    h.drawFrame();
    h.advance(std::chrono::milliseconds(1000));
    // The curriculum pages are pushed inside the home tab, so this test follows the tab's own
    // navigator and not the root one.
    ui::PageNavigator* home = ui::tabNavigatorKey(ui::AppTab::home).navigator();
    ASSERT_NE(home, nullptr);
    // qWaitFor runs the real event loop for up to 3 seconds and returns as soon as the transition
    // has ended, so that the next page is not opened in the middle of it.
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    auto units = launch(ui::AppNav::open(*home->topPage(), ui::Routes::units(3, QString())));
    h.settle();
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* screen = dynamic_cast<features::curriculum::UnitsScreen*>(home->topPage());
    ASSERT_NE(screen, nullptr);
    auto* card = screen->list()->cards().constFirst()->card();
    const QPoint at = card->rect().center();
    // childAt returns null where no child covers the point, and the card itself then takes the
    // click. Otherwise the point is mapped into the child: for a direct child at (10, 5), a card
    // point of (50, 30) becomes (40, 25).
    QWidget* target = card->childAt(at);
    QTest::mouseClick(target ? target : card, Qt::LeftButton, {},
                      target ? target->mapFrom(card, at) : at);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* hub = dynamic_cast<features::unit::UnitScreen*>(home->topPage());
    ASSERT_NE(hub, nullptr);

    auto* action = hub->findChild<features::unit::UnitDownloadAction*>();
    ASSERT_NE(action, nullptr);
    // findChild also returns hidden widgets, so finding the control does not yet show that a pupil
    // could tap it.
    ASSERT_TRUE(action->isVisible());
    QTest::mouseClick(action->button(), Qt::LeftButton);
    h.settle();
    h.advance(std::chrono::milliseconds(1000));

    EXPECT_GE(h.calls(QStringLiteral("lessonHtml")), 1);
    // The provider is keyed by the unit's id, so this reads the state of unit 7 and of no other
    // unit.
    const auto offline = h.container().read(features::unit::unitOfflineProvider(7));
    EXPECT_EQ(offline.phase, features::unit::UnitOfflinePhase::saved);
    EXPECT_EQ(offline.total, 11); // the unit, its eight lists, the lesson and its page
    EXPECT_EQ(action->button()->accessibleName(), l10n::Tr::tr(u"unit.offline.available"));
    // The sheet is searched for from the root widget, because it is shown over the hub and need
    // not be among the hub's children.
    auto* sheet = h.root->findChild<features::unit::UnitDownloadSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->shownPhase(), features::unit::UnitOfflinePhase::saved);
    QTest::mouseClick(sheet->primary(), Qt::LeftButton); // Done
    // The sheet counts as closed once it has left the widget tree, which takes a while after the
    // tap. Settling inside the condition keeps the app's own work moving between polls. The sheet
    // pointer above must not be used after this.
    EXPECT_TRUE(QTest::qWaitFor(
        [&h] {
            h.settle();
            return h.root->findChild<features::unit::UnitDownloadSheet*>() == nullptr;
        },
        3000));
    // Closing leaves the unit's copy as it is.
    EXPECT_EQ(h.container().read(features::unit::unitOfflineProvider(7)).phase,
              features::unit::UnitOfflinePhase::saved);
}

} // namespace
} // namespace orva::test::app
