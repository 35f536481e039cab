// The planner screen: what it lists for today and for another day, its counts, its deletions
// with their undo offer, the day a save moves to, and the journal while the library loads and
// after it fails.
#include "features/planner/planner_routes.h"
#include "features/planner/planner_screen.h"
#include "features/planner/widgets/journal_timeline.h"
#include "features/planner/widgets/planner_task_sheet.h"
#include "features/planner/widgets/planner_task_tile.h"
#include "features/planner/widgets/planner_week_strip.h"

#include "core/network/api_exception.h"
#include "core/theme/app_motion.h"
#include "data/activity_journal.h"
#include "l10n/tr.h"
#include "planner_graph.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/swipe_row.h"
#include "ui/widgets/theme_lookup.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::planner {
namespace {

using l10n::Tr;
using providers::PlannerTime;
using test::planner::plannerDay;
using test::planner::PlannerGraph;
using test::planner::wall;

// Tasks may be added to the graph before or after open(), but the helpers that read the screen or
// window need open() to have run.
class PlannerScreenTest : public ::testing::Test {
protected:
    // The setting is global to the process, so the destructor turns it back off for the tests that
    // follow.
    PlannerScreenTest() { core::AppMotion::setUserReduced(true); }
    ~PlannerScreenTest() override {
        // The pages go first, while motion is still reduced and the graph they use is still alive.
        navigator.reset();
        core::AppMotion::setUserReduced(false);
    }
    void open() {
        // The routes must be installed before the navigator, which starts on the planner route.
        installPlannerRoutes(graph.context->routes);
        navigator = std::make_unique<ui::PageNavigator>(*graph.context, &ui::rootNavigatorKey(),
                                                        ui::Routes::planner());
        navigator->resize(440, 1400);
        navigator->show();
        graph.settle();
        screen = dynamic_cast<PlannerScreen*>(navigator->topPage());
        ASSERT_NE(screen, nullptr);
    }
    // Each tile as "title" or "title@date" when it shows its date.
    QStringList shown() const {
        QStringList out;
        for (PlannerTaskTile* tile : screen->tiles())
            out << tile->task().title + (tile->showsDate() ? QStringLiteral("@date") : QString());
        return out;
    }
    // Returns the first match, or null when the title isn't shown; titles should therefore be
    // unique within a test.
    PlannerTaskTile* tileOf(const QString& title) const {
        for (PlannerTaskTile* tile : screen->tiles())
            if (tile->task().title == title)
                return tile;
        return nullptr;
    }
    // Gives the translation key rather than the text, so the checks don't depend on the language.
    // An empty string means that the section shows no empty state.
    QString emptyTitle(QWidget* section) const {
        const auto* empty = section->findChild<ui::EmptyState*>();
        return empty ? empty->options().title.key : QString();
    }
    QWidget* window() const { return navigator->window(); }
    QWidget* top() const { return test::planner::topRouteContent(window()); }
    // Looks in the top route alone and picks the button by its translated label, so the dialog
    // must already be open and settled.
    void confirmDialog(bool yes) {
        const auto routes = ui::ModalRoute::routesOf(window());
        ASSERT_FALSE(routes.isEmpty());
        const auto buttons = routes.back()->findChildren<ui::KitButton*>();
        for (ui::KitButton* b : buttons)
            if (b->content().label == Tr::tr(yes ? u"planner.delete.confirm" : u"planner.cancel"))
                QTest::mouseClick(b, Qt::LeftButton);
        graph.settle();
    }

    PlannerGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    // Null until open() sets it to the navigator's top page.
    PlannerScreen* screen = nullptr;
};

// Today is 6 March. The open tasks of the 5th come first, then those of the 6th, then the three
// nearest later ones, which leaves out L4 on the 10th. The done task of the 4th is neither overdue
// nor listed.
TEST_F(PlannerScreenTest, TodayListsOverdueThenTodayThenTheNextThreeAndAnotherDayOnlyItsOwn) {
    graph.add("Y1", wall(3, 5, 9));
    graph.add("Y2", wall(3, 5, 16));
    const PlannerTask doneOld = graph.add("Old done", wall(3, 4, 9));
    graph.add("Today", wall(3, 6, 8));
    const PlannerTask doneToday = graph.add("Today done", wall(3, 6, 7));
    graph.add("L1", wall(3, 7, 9));
    graph.add("L2", wall(3, 8, 9));
    graph.add("L3", wall(3, 9, 9));
    graph.add("L4", wall(3, 10, 9));
    test::runTask(graph.tasks()->setDone(doneOld.id, true));
    test::runTask(graph.tasks()->setDone(doneToday.id, true));
    open();
    // Within today the open task precedes the done one, although the done one was due an hour
    // earlier. Dates appear on the tiles from other days.
    EXPECT_EQ(shown(), (QStringList{"Y1@date", "Y2@date", "Today", "Today done", "L1@date",
                                    "L2@date", "L3@date"}));
    EXPECT_TRUE(tileOf("Y1")->isLate());
    EXPECT_TRUE(screen->upcomingSection()->isVisibleTo(screen));
    // One of the two tasks due on the 6th is done; overdue and upcoming tasks don't enter the
    // count.
    EXPECT_EQ(screen->ringText(), "1/2");
    EXPECT_TRUE(screen->view().taskDays.contains(PlannerTime::ymd(plannerDay(3, 5))));
    EXPECT_FALSE(screen->view().taskDays.contains(PlannerTime::ymd(plannerDay(3, 4))))
        << "a day of done tasks only has no task dot";
    EXPECT_TRUE(screen->heroLine()->text().startsWith(Tr::tr(u"planner.today")));
    EXPECT_FALSE(screen->todayButton()->isVisibleTo(screen));

    QTest::mouseClick(screen->weekStrip()->cell(3), Qt::LeftButton); // Tuesday the 5th
    graph.settle();
    // Every tile here belongs to the selected day, so the dates disappear.
    EXPECT_EQ(shown(), (QStringList{"Y1", "Y2"}));
    EXPECT_FALSE(screen->upcomingSection()->isVisibleTo(screen));
    ASSERT_TRUE(screen->todayButton()->isVisibleTo(screen));
    QTest::mouseClick(screen->weekStrip()->previousButton(), Qt::LeftButton);
    graph.settle();
    // 2024 is a leap year: seven days back from 5 March passes 29 February and lands on the 27th.
    EXPECT_EQ(screen->view().selected, plannerDay(2, 27)) << "the same weekday a week back";
    EXPECT_EQ(emptyTitle(screen->taskSection()), "planner.tasks.empty_day.title");
    QTest::mouseClick(screen->todayButton(), Qt::LeftButton);
    graph.settle();
    EXPECT_EQ(screen->view().selected, plannerDay(3, 6));
}

TEST_F(PlannerScreenTest, ADayWithoutTasksSaysWhetherThePupilHasAnyAtAll) {
    open();
    EXPECT_EQ(emptyTitle(screen->taskSection()), "planner.tasks.empty.title");
    // Due on the 9th, so the 6th stays empty, but the pupil now has a task and the wording changes
    // without reopening the screen.
    graph.add("Later", wall(3, 9, 9));
    graph.settle();
    EXPECT_EQ(emptyTitle(screen->taskSection()), "planner.tasks.empty_day.title");
}

// Three tasks on one day let the test delete the middle one for good and restore the last, telling
// the two undo offers apart.
TEST_F(PlannerScreenTest, DeletingAsksFirstAndOffersAnUndoThatPutsTheTaskBack) {
    graph.add("A", wall(3, 6, 12));
    graph.add("B", wall(3, 6, 14));
    graph.add("C", wall(3, 6, 16));
    open();
    // From the options sheet.
    QTest::mouseClick(tileOf("B")->menuButton(), Qt::LeftButton);
    graph.settle();
    QWidget* remove = top()->findChild<QWidget*>(QStringLiteral("planner.task.delete"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    // The confirmation has to be the top route before confirmDialog() looks for its buttons.
    graph.settle();
    confirmDialog(true);
    EXPECT_EQ(shown(), (QStringList{"A", "C"}));
    ui::SnackBarHost* snacks = ui::SnackBarHost::existing(window());
    ASSERT_NE(snacks, nullptr);
    EXPECT_EQ(snacks->currentText(), Tr::tr(u"planner.deleted"));
    // Virtual time, so the ten minutes pass at once.
    graph.base.clock.advance(std::chrono::minutes(10));
    graph.settle();
    EXPECT_EQ(snacks->currentText(), Tr::tr(u"planner.deleted")) << "no time limit";

    // By a swipe toward the start, which asks as well; this undo offer replaces the first.
    tileOf("C")->swipeRow()->trigger(ui::SwipeDirection::towardStart);
    graph.settle();
    EXPECT_EQ(shown(), (QStringList{"A", "C"})) << "nothing goes before the answer";
    confirmDialog(true);
    EXPECT_EQ(shown(), QStringList{"A"});
    ASSERT_EQ(snacks->currentText(), Tr::tr(u"planner.deleted"));
    // The undo action is located by geometry: the bar's layout is computed again from the window's
    // size, text and direction, and the centre of the action is clicked on the host. This relies
    // on the host covering the window from its origin.
    const ui::SnackBarState bar = ui::layoutSnackBar(
        QSizeF(window()->size()), snacks->currentText(), window()->layoutDirection(), 0,
        ui::themeOf(window()), Tr::tr(u"planner.undo"));
    QTest::mouseClick(snacks, Qt::LeftButton, {}, bar.actionRect.center().toPoint());
    graph.settle();
    EXPECT_EQ(shown(), (QStringList{"A", "C"})) << "undo puts the last one back in its place";
    // A and C remain; B, whose offer was replaced, is not brought back by this undo.
    EXPECT_EQ(graph.list().size(), 2) << "the earlier deletion stands";
}

TEST_F(PlannerScreenTest, SavingATaskForNextTuesdayMovesThereAndTicksStayInPlace) {
    open();
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    graph.settle();
    auto* sheet = window()->findChild<PlannerTaskSheet*>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->titleField()->edit(), QStringLiteral("Revision"));
    // The date picker opens on the 6th; seven days on is Wednesday 13 … six is Tuesday 12.
    QTest::mouseClick(sheet->dateTile(), Qt::LeftButton);
    graph.settle();
    auto* picker = window()->findChild<ui::DatePickerCard*>();
    ASSERT_NE(picker, nullptr);
    // Arrows follow the reading direction, so the key for a later day is Left in right-to-left.
    const Qt::Key later =
        picker->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    // Six steps from the 6th reach the 12th; Return then accepts that day.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(picker, later);
    QTest::keyClick(picker, Qt::Key_Return);
    graph.settle();
    EXPECT_EQ(sheet->date(), QDate(2024, 3, 12));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    graph.settle();
    // Saving moves the planner from the 6th to the task's own day, where it is the sole tile.
    EXPECT_EQ(screen->view().selected, plannerDay(3, 12));
    EXPECT_EQ(shown(), QStringList{"Revision"});

    // After the tick the task is done both in the stored list and in the count of the selected
    // day, which is still the 12th.
    QTest::mouseClick(screen->tiles().front()->checkBox(), Qt::LeftButton);
    graph.settle();
    EXPECT_TRUE(graph.list().front().done);
    EXPECT_EQ(screen->view().done, 1);
}

TEST_F(PlannerScreenTest, TheJournalWaitsForTheFirstLibraryLoadThenOffersARetry) {
    // Gate and failure are both set before open(), because the first load starts with the screen.
    // The gate keeps it pending for the skeleton check, and opening it lets the failure through.
    graph.api->libraryGate = core::SharedPromise<void>();
    graph.api->failures.insert(QStringLiteral("library"),
                               core::ApiException(core::ApiErrorCode::network));
    open();
    EXPECT_NE(screen->journalSection()->findChild<ui::Skeleton*>(), nullptr);
    graph.api->libraryGate->setValue();
    graph.settle();
    EXPECT_EQ(screen->journalSection()->findChild<ui::Skeleton*>(), nullptr);
    // A failed load still ends the waiting: the journal shows its empty state with the offline
    // notice beside it.
    EXPECT_EQ(emptyTitle(screen->journalSection()), "planner.journal.empty.title");
    auto* notice = screen->journalSection()->findChild<ui::KitText*>(
        QStringLiteral("planner.journal.notice_text"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), Tr::tr(u"planner.journal.offline"));
    // With neither gate nor failure left, the retry can succeed at once.
    graph.api->libraryGate.reset();
    graph.api->failures.clear();
    // Comparing with the count taken before the click shows that the retry makes exactly one new
    // request, however many came earlier.
    const int before = graph.api->calls.filter("library(").size();
    QTest::mouseClick(
        screen->journalSection()->findChild<QWidget*>(QStringLiteral("planner.retry")),
        Qt::LeftButton);
    graph.settle();
    EXPECT_EQ(graph.api->calls.filter("library(").size(), before + 1);
    EXPECT_EQ(
        screen->journalSection()->findChild<QWidget*>(QStringLiteral("planner.journal.notice")),
        nullptr);
}

// A lesson studied again the same day merges into its event, which keeps its id: the open
// planner still shows the new percent.
TEST_F(PlannerScreenTest, TheJournalFollowsAnEventMergedInPlace) {
    // Read from the graph's own container, so the entries recorded here reach the journal that the
    // open screen follows.
    const auto journal = graph.container->read(providers::activityJournalProvider);
    // Both calls use the same type and refId, and the clock stays on the same day, which is what
    // makes the second merge into the first.
    const auto lesson = [&](double percent) {
        test::runTask(journal->record(
            data::JournalEventType::lessonStudied,
            {.refId = 12, .title = QStringLiteral("Ohm's law"), .percent = percent}));
        graph.settle();
    };
    lesson(40);
    open();
    // Gives no value unless the timeline holds exactly one event, so a second entry in place of a
    // merge would fail the check too.
    const auto shownPercent = [&]() -> std::optional<double> {
        const auto* timeline = screen->journalSection()->findChild<JournalTimeline*>();
        if (!timeline || timeline->events().size() != 1)
            return std::nullopt;
        return timeline->events().front().percent;
    };
    EXPECT_EQ(shownPercent(), 40);
    // Recorded while the planner is open: the number of events and the id stay the same, and just
    // the percent goes from 40 to 60. A screen that compared ids alone would keep showing 40.
    lesson(60);
    EXPECT_EQ(shownPercent(), 60);
}

} // namespace
} // namespace orva::features::planner
