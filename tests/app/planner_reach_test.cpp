// The planner is reachable from the running app: a tapped study reminder opens it in the home
// tab, and the keyboard alone adds a task (day and time picked by keys), ticks it off and
// leaves the page by Escape.

#include "app_fixture.h"

#include "features/planner/planner_screen.h"
#include "features/planner/widgets/planner_task_sheet.h"
#include "features/planner/widgets/planner_task_tile.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "providers/test_notification_scheduler.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/time_picker.h"
#include "ui/navigation/page_navigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orva::test::app {
namespace {

using features::planner::PlannerScreen;
using features::planner::PlannerTaskSheet;

// Presses Tab until `reached` holds for the focused widget; false after `limit` presses.
bool tabUntil(AppHarness& h, const std::function<bool(QWidget*)>& reached, int limit = 120) {
    // The focused widget is tested before Tab is pressed, so a search may end at once where the
    // last one stopped.
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && reached(focused))
            return true;
        QTest::keyClick(focused ? focused : h.root.get(), Qt::Key_Tab);
        h.settle();
    }
    return false;
}

// Unlike the Tab search there is no fallback to the window: a key with nothing focused fails the
// test, since a pupil's key press would reach no control.
void press(AppHarness& h, Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
    h.settle();
}

TEST(PlannerReach, AReminderTapOpensThePlannerWhereTheKeyboardAddsAndTicksATask) {
    AppHarness h;
    // The test keeps its own pointer to the scheduler it hands to the app, so that it can later
    // play the tap on a reminder.
    auto scheduler = std::make_shared<TestNotificationScheduler>();
    h.extraOverrides << providers::notificationSchedulerProvider.overrideWithValue(
        std::shared_ptr<providers::NotificationScheduler>(scheduler));
    // Fixes today as 6 March 2024 before the app starts. The dates expected below are counted from
    // it.
    h.base.clock.setNow(QDateTime(QDate(2024, 3, 6), QTime(8, 30), Qt::UTC));
    h.seedSession(onboardedPupil());
    h.start();
    // Pickers and sheets answer once their exit has run: no motion, so at once.
    core::AppMotion::setUserReduced(true);
    h.pastSplash();
    h.drawFrame();
    scheduler->tap(QStringLiteral("planner:k3x-1"));
    h.settle();
    h.drawFrame();
    auto* screen = h.root->findChild<PlannerScreen*>();
    ASSERT_NE(screen, nullptr);
    h.root->activateWindow();
    QApplication::setActiveWindow(h.root.get());

    ASSERT_TRUE(tabUntil(h, [&](QWidget* w) { return w == screen->addButton(); }));
    press(h, Qt::Key_Return);
    auto* sheet = h.root->findChild<PlannerTaskSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(tabUntil(h, [&](QWidget* w) { return w == sheet->titleField()->edit(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lab report"));
    ASSERT_TRUE(tabUntil(h, [&](QWidget* w) { return w == sheet->dateTile(); }));
    press(h, Qt::Key_Space);
    auto* datePicker = h.root->findChild<ui::DatePickerCard*>();
    ASSERT_NE(datePicker, nullptr);
    // The arrow that leads to the next day depends on the layout: left in a right-to-left one,
    // right otherwise. One press takes the picker from 6 to 7 March, and Return accepts it.
    const Qt::Key later =
        datePicker->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    QTest::keyClick(datePicker, later);
    QTest::keyClick(datePicker, Qt::Key_Return);
    h.settle();
    EXPECT_EQ(sheet->date(), QDate(2024, 3, 7));
    ASSERT_TRUE(tabUntil(h, [&](QWidget* w) { return w == sheet->timeTile(); }));
    press(h, Qt::Key_Return);
    auto* timePicker = h.root->findChild<ui::TimePickerCard*>();
    ASSERT_NE(timePicker, nullptr);
    // The expected 12:00 rests on the time the picker opens with and on what one Up changes;
    // altering either in the picker alters this result.
    QTest::keyClick(timePicker, Qt::Key_Up);
    QTest::keyClick(timePicker, Qt::Key_Return);
    h.settle();
    EXPECT_EQ(sheet->time(), QTime(12, 0));
    ASSERT_TRUE(tabUntil(h, [&](QWidget* w) { return w == sheet->saveButton(); }));
    press(h, Qt::Key_Return);
    h.drawFrame();
    const auto tasks = h.container().read(providers::plannerTasksProvider);
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.front().title, "Lab report");
    // The page has moved from today, the 6th, to the day of the new task. That brings the task
    // into view, and the search for its check box below depends on it.
    EXPECT_EQ(screen->view().selected.date(), QDate(2024, 3, 7));

    // Any check box is accepted, which is enough because the store holds just one task.
    ASSERT_TRUE(tabUntil(h, [](QWidget* w) { return qobject_cast<ui::KitCheckBox*>(w); }));
    press(h, Qt::Key_Space);
    // The provider is read again because `tasks` is a copy taken before the box was ticked.
    EXPECT_TRUE(h.container().read(providers::plannerTasksProvider).front().done);

    press(h, Qt::Key_Escape);
    h.drawFrame();
    // Looks for the widget itself and not for its visibility: leaving must destroy the page, not
    // merely hide it.
    EXPECT_EQ(h.root->findChild<PlannerScreen*>(), nullptr);
}

} // namespace
} // namespace orva::test::app
