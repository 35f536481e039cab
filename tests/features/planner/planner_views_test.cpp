// The planner's task sheet, week strip, task tile and journal timeline: where a new task
// starts, what a save refuses, how the sheet ends, what the strip marks, what a tile shows and
// does when swiped, and how the day's activity is grouped and told; and where the sheets'
// chips and tiles put their icon and label in either direction.
#include "features/planner/widgets/journal_timeline.h"
#include "features/planner/widgets/planner_controls.h"
#include "features/planner/widgets/planner_task_sheet.h"
#include "features/planner/widgets/planner_task_tile.h"
#include "features/planner/widgets/planner_week_strip.h"

#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "planner_graph.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/swipe_row.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::features::planner {
namespace {

using data::JournalEvent;
using data::JournalEventType;
using l10n::Tr;
using test::planner::plannerDay;
using test::planner::PlannerGraph;
using test::planner::wall;

// Reduced motion: swipes and sheets land at once.
class InstantMotion {
public:
    // The flag is static, so it holds for the whole process and not for one window. The destructor
    // sets it to false rather than to its former value, so keep one instance alive at a time.
    InstantMotion() { core::AppMotion::setUserReduced(true); }
    ~InstantMotion() { core::AppMotion::setUserReduced(false); }
};

// The start comes from the clock and the day on show. For today it is the hour after the next full
// one: 21:10 gives 23:00, while 22:30 would reach midnight and so moves to 08:00 the next day. A
// later day starts at 18:00. A day already gone is replaced by today, so 2 March seen on 6 March
// at 9:30 gives 6 March, 11:00.
TEST(PlannerSheetStartTest, NewTasksStartAtAUsefulTime) {
    struct Case {
        QDateTime now, day;
        QDate date;
        QTime time;
    } cases[] = {
        {wall(3, 6, 22, 30), plannerDay(3, 6), QDate(2024, 3, 7), QTime(8, 0)},
        {wall(3, 6, 21, 10), plannerDay(3, 6), QDate(2024, 3, 6), QTime(23, 0)},
        {wall(3, 6, 9, 30), plannerDay(3, 9), QDate(2024, 3, 9), QTime(18, 0)},
        {wall(3, 6, 9, 30), plannerDay(3, 2), QDate(2024, 3, 6), QTime(11, 0)},
    };
    for (const Case& c : cases) {
        const PlannerSheetStart start = plannerSheetStart(c.now, c.day);
        EXPECT_EQ(start.date, c.date) << c.now.toString().toStdString();
        EXPECT_EQ(start.time, c.time) << c.now.toString().toStdString();
    }
    // On 29 February the last day is 28 February of the next year; a past date stays open.
    const auto options = plannerDatePickerOptions(QDate(2028, 2, 1), wall(2, 29, 10, 0, 2028));
    // A year after 29 February 2028 would be 29 February 2029, a day that does not exist, so the
    // range ends on the 28th. It begins at the date passed in, since a range beginning today would
    // leave an older task's own date outside.
    EXPECT_EQ(options.last, QDate(2029, 2, 28));
    EXPECT_EQ(options.first, QDate(2028, 2, 1));
    EXPECT_EQ(options.current, QDate(2028, 2, 29));
}

// The reminder falls at the due time less the lead, and both are held against now, 9:30. Due at
// 10:00 with an hour's lead it falls at 9:00 and is refused; with ten minutes it falls at 9:50 and
// passes. A due time equal to now already counts as past.
TEST(PlannerSaveCheckTest, RefusesPastTimesAndRemindersThatWouldHaveFired) {
    const QDateTime now = wall(3, 6, 9, 30);
    PlannerTask overdue;
    overdue.id = QStringLiteral("a");
    overdue.dueAt = wall(3, 5, 10);
    overdue.reminder = ReminderLead::oneHour;
    // A copy that differs in the done flag alone. The last two cases have the same new due time
    // and lead, so that flag decides: the open task is refused for its reminder and the done one
    // passes.
    PlannerTask done = overdue;
    done.done = true;
    struct Case {
        std::optional<PlannerTask> task;
        QDateTime due;
        ReminderLead lead;
        bool past, reminderPast;
    } cases[] = {
        {std::nullopt, now.addSecs(1800), ReminderLead::oneHour, false, true},
        {std::nullopt, now.addSecs(1800), ReminderLead::tenMinutes, false, false},
        {std::nullopt, now, ReminderLead::none, true, false},
        {overdue, overdue.dueAt, ReminderLead::oneHour, false, false}, // only the title changed
        {overdue, now.addSecs(1800), ReminderLead::oneHour, false, true},
        {done, now.addSecs(1800), ReminderLead::oneHour, false, false}, // done tasks are exempt
    };
    for (const Case& c : cases) {
        // The stored task goes in beside the new values so that the check can tell what changed.
        // An overdue task with its old due time and lead is let through; the same task moved to
        // 10:00 is checked as a new one is.
        const PlannerSaveCheck check = checkPlannerSave(c.task, c.due, c.lead, now);
        EXPECT_EQ(check.past, c.past) << c.due.toString().toStdString();
        EXPECT_EQ(check.reminderPast, c.reminderPast) << c.due.toString().toStdString();
    }
}

// A sheet opened the way the screen opens it, in a window of its own.
class PlannerSheetTest : public ::testing::Test {
protected:
    explicit PlannerSheetTest(std::optional<models::AppUser> user = test::study::studyPupil(1))
        : graph(user) {
        window.resize(440, 900);
        window.show();
    }
    // A sheet left open resumes run() from a posted event once closed: closed and settled
    // here, while what run() writes is still alive.
    ~PlannerSheetTest() override {
        for (ui::ModalRoute* route : ui::ModalRoute::routesOf(&window))
            route->close();
        graph.settle();
    }
    // Both outcomes are cleared first, since a test may open a second sheet and must not read the
    // first one's result. run() goes on until it waits for the sheet; settling then lets the sheet
    // come up before it is looked for.
    void open(std::optional<PlannerTask> task = std::nullopt) {
        done = false;
        result.reset();
        running = run(task);
        graph.settle();
        sheet = window.findChild<PlannerTaskSheet*>();
        ASSERT_NE(sheet, nullptr);
    }
    // The task is taken by value because the coroutine lives on after open() returns, when a
    // reference to its parameter would dangle. `done` turns true however the sheet ends; `result`
    // stays empty when the sheet is closed without an outcome.
    QCoro::Task<void> run(std::optional<PlannerTask> task) {
        result = co_await showPlannerTaskSheet(&window, *graph.container, std::move(task),
                                               plannerDay(3, 6));
        done = true;
    }
    void typeTitle(const char* text) {
        QLineEdit* edit = sheet->titleField()->edit();
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void clickSave() {
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        graph.settle();
    }

    // Members are destroyed from the last to the first, and the order matters: the window and its
    // widgets go while the graph and the result are still there, and reduced motion ends last.
    InstantMotion motion;
    PlannerGraph graph;
    std::optional<PlannerSheetResult> result;
    bool done = false;
    QCoro::Task<void> running;
    QWidget window;
    PlannerTaskSheet* sheet = nullptr;
};

TEST_F(PlannerSheetTest, ABlankTitleIsRefusedAndATrimmedOneSavedOnceWithTheStoredTask) {
    open();
    typeTitle("   ");
    clickSave();
    EXPECT_EQ(sheet->titleField()->errorText()->text(), Tr::tr(u"planner.form.title_required"));
    EXPECT_TRUE(graph.list().isEmpty());
    typeTitle("  x  ");
    // Nothing settles between the two clicks, so the second arrives before the first save has had
    // its turn to finish, and it must not start another write. clickSave() would hide this by
    // letting the first save end.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    graph.settle();
    EXPECT_EQ(graph.taskWrites(), 1) << "two quick saves write once";
    ASSERT_TRUE(done);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, PlannerSheetResult::Kind::saved);
    EXPECT_EQ(result->task.title, "x");
    EXPECT_EQ(result->task.dueAt, wall(3, 6, 11));
    EXPECT_EQ(result->task.reminder, ReminderLead::oneHour);
    EXPECT_EQ(graph.list(), QList<PlannerTask>{result->task});
}

// A reader chooses the type and the reminder by the chips' own actions, as a tap does: one
// chip of each row is chosen, and the task is saved with what was chosen.
TEST_F(PlannerSheetTest, ChoosingAChipByItsActionAppliesItAsATapDoes) {
    open();
    typeTitle("Devoir");
    const auto choose = [](QWidget* chip) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(chip);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::RadioButton);
        ASSERT_NE(node->actionInterface(), nullptr);
        const QStringList actions = node->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        node->actionInterface()->doAction(actions.front());
    };
    // Gives the places of all checked chips and not just the first, so that two chips checked at
    // once, or none, fail the comparison below.
    const auto chosen = [](const QList<QWidget*>& chips) {
        QList<int> out;
        for (int i = 0; i < chips.size(); ++i)
            if (QAccessible::queryAccessibleInterface(chips[i])->state().checked)
                out << i;
        return out;
    };
    choose(sheet->kindChip(PlannerTaskKind::test));
    choose(sheet->reminderChip(ReminderLead::tenMinutes));
    const QList<QWidget*> kinds{sheet->kindChip(PlannerTaskKind::task),
                                sheet->kindChip(PlannerTaskKind::test),
                                sheet->kindChip(PlannerTaskKind::session)};
    EXPECT_EQ(chosen(kinds), QList<int>{1});
    clickSave();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->task.kind, PlannerTaskKind::test);
    EXPECT_EQ(result->task.reminder, ReminderLead::tenMinutes);
}

TEST_F(PlannerSheetTest, EditingOnlyTheTitleOfAnOverdueTaskSavesButAReminderAlreadyDueDoesNot) {
    const PlannerTask overdue = graph.add("Old", wall(3, 6, 10), ReminderLead::oneHour);
    // At 12:00 the due time, 10:00, and its reminder, 9:00, are both past. The save still passes
    // because neither of them was changed.
    graph.base.clock.setNow(wall(3, 6, 12));
    open(overdue);
    typeTitle("Older");
    clickSave();
    ASSERT_TRUE(result) << sheet->dateError()->text().toStdString();
    EXPECT_EQ(graph.list().front().title, "Older");
    EXPECT_EQ(graph.list().front().notificationId, overdue.notificationId);

    graph.base.clock.setNow(wall(3, 6, 9, 30)); // a new task proposes 11:00
    open();
    typeTitle("Soon");
    // With an hour's lead the reminder falls at 10:00, which was still ahead when the sheet opened
    // at 9:30 and is now half an hour gone. The check goes by the clock at the time of saving, so
    // the save is refused. Ten minutes' lead puts the reminder at 10:50, which passes.
    graph.base.clock.setNow(wall(3, 6, 10, 30)); // the proposed 11:00 is now 30 minutes away
    clickSave();
    EXPECT_FALSE(done);
    EXPECT_TRUE(sheet->reminderError()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->reminderError()->text(), Tr::tr(u"planner.form.reminder_past"));
    QTest::mouseClick(sheet->reminderChip(ReminderLead::tenMinutes), Qt::LeftButton);
    EXPECT_FALSE(sheet->reminderError()->isVisibleTo(sheet)) << "choosing a reminder clears it";
    clickSave();
    EXPECT_TRUE(done);
}

TEST_F(PlannerSheetTest, ADeleteConfirmationDismissedOutsideDeletesNothing) {
    const PlannerTask task = graph.add("Keep", wall(3, 7, 10));
    open(task);
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    graph.settle();
    const auto routes = ui::ModalRoute::routesOf(&window);
    // The confirmation is a route of its own above the sheet. Routes are listed from the bottom
    // up, so back() is the confirmation and front() would be the sheet.
    ASSERT_EQ(routes.size(), 2);
    QTest::mouseClick(routes.back()->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    graph.settle();
    EXPECT_EQ(ui::ModalRoute::routesOf(&window).size(), 1);
    EXPECT_EQ(graph.list().size(), 1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
}

TEST_F(PlannerSheetTest, ClosingTheSheetUnderAnOpenPickerLeavesNoWait) {
    open();
    QTest::mouseClick(sheet->dateTile(), Qt::LeftButton);
    graph.settle();
    ASSERT_EQ(ui::ModalRoute::routesOf(&window).size(), 2);
    // front() is the sheet, so it is closed from under its picker. Whoever awaits the sheet must
    // go on all the same, with no result.
    ui::ModalRoute::routesOf(&window).front()->close();
    graph.settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);
    for (ui::ModalRoute* route : ui::ModalRoute::routesOf(&window))
        route->close();
    graph.settle();
    EXPECT_TRUE(ui::ModalRoute::routesOf(&window).isEmpty());
}

// Types text as a keyboard would, one character a key press (also outside Latin letters).
void typeInto(QWidget* w, const QString& text) {
    // The key code is 0 and the character travels as the event's text, which is what the edit
    // inserts. One QChar a press is enough for the text typed here, which has no surrogate pairs.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Where the first line of the note starts and ends, in the note's viewport.
QRectF firstNoteLine(QPlainTextEdit* note) {
    // naturalTextRect covers the text itself, unlike rect, which spans the whole line and would
    // look the same on either side. The block must be laid out already, since lineAt(0) needs a
    // line to return.
    const QTextBlock block = note->document()->firstBlock();
    return block.layout()->lineAt(0).naturalTextRect();
}

TEST_F(PlannerSheetTest, TheNoteReadsFromTheInterfacesSideAsTheTitleDoes) {
    open();
    QPlainTextEdit* note = sheet->noteEdit();
    // The text stays Arabic in each pass. Left to right is the telling one: a direction guessed
    // from the letters would be right to left, but the block must follow the interface.
    typeInto(note, QString::fromUtf8("مراجعة الدرس"));
    graph.settle();
    const qreal width = note->viewport()->width();
    for (const Qt::LayoutDirection direction :
         {Qt::RightToLeft, Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        // Switched live, as the language setting does.
        window.setLayoutDirection(direction);
        graph.settle();
        EXPECT_EQ(sheet->titleField()->edit()->layoutDirection(), direction);
        EXPECT_EQ(note->document()->firstBlock().textDirection(), direction);
        const QRectF line = firstNoteLine(note);
        if (direction == Qt::RightToLeft)
            EXPECT_NEAR(line.right(), width, 2);
        else
            EXPECT_NEAR(line.left(), 0, 2);
    }
}

// Each text field of the sheet, reached by the keyboard: a reader names the focused node by the
// field's label, and the field's box plainly changes (the ring) from how it looks without focus.
TEST_F(PlannerSheetTest, EachFieldReachedByTheKeyboardIsNamedAndRinged) {
    open();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Qt sets this attribute when a user moves the focus by keyboard. Here the focus is moved from
    // code, so the attribute is set by hand, and a ring that depends on it can show.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    const auto changed = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    struct Field {
        const char* name;
        QWidget* focus;
        QWidget* box;
        const char16_t* label;
    };
    const Field fields[] = {
        {"title", sheet->titleField()->edit(), sheet->titleField(), u"planner.form.title_label"},
        {"note", sheet->noteEdit(), sheet->noteEdit()->parentWidget(), u"planner.form.note_label"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // The focus is parked on the save button first, because the picture without the ring needs
        // the field unfocused, and the field may hold the focus since the sheet opened.
        sheet->saveButton()->setFocus(Qt::TabFocusReason);
        graph.settle();
        const QImage plain = f.box->grab().toImage();
        f.focus->setFocus(Qt::TabFocusReason);
        graph.settle();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, f.focus);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name), l10n::Tr::tr(f.label));
        // The threshold is half the box's outline: for a box of 400 by 50 pixels at least 450 must
        // change, far more than a thin text cursor covers.
        const QImage ringed = f.box->grab().toImage();
        // More than a text cursor: a line round the box's edge.
        EXPECT_GE(changed(plain, ringed), f.box->width() + f.box->height());
    }
}

class SignedOutSheetTest : public PlannerSheetTest {
protected:
    SignedOutSheetTest()
        : PlannerSheetTest(std::nullopt) {}
};

TEST_F(SignedOutSheetTest, ARefusedAddSaysWhyAndLeavesTheSheetUsable) {
    open();
    typeTitle("Mine");
    clickSave();
    EXPECT_FALSE(done);
    EXPECT_FALSE(sheet->failure()->isHidden());
    EXPECT_EQ(sheet->failure()->message(), Tr::tr(u"errors.unknown"));
    EXPECT_FALSE(sheet->busy());
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
}

TEST(PlannerWeekStripTest, MarksTheWeekOfTheSelectedDay) {
    // 6 March 2024 is a Wednesday and the week starts on Saturday the 2nd, so the cells run to
    // Friday the 8th. Index 4 is the 6th, and index 2 is the 4th, the day named in both sets.
    PlannerWeekInput input{plannerDay(3, 6), plannerDay(3, 6), {"2024-03-04"}, {"2024-03-04"}};
    const QList<PlannerDayCellModel> cells = PlannerWeekStrip::cellsOf(input);
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells.front().day, plannerDay(3, 2));
    EXPECT_EQ(cells.back().day, plannerDay(3, 8));
    EXPECT_TRUE(cells[4].selected && cells[4].today);
    EXPECT_TRUE(cells[2].activity && cells[2].tasks);

    PlannerWeekStrip strip({}, {});
    strip.setInput(input);
    EXPECT_EQ(strip.cell(2)->accessibleName(),
              QStringList({providers::PlannerText::current().dayLong(plannerDay(3, 4)),
                           Tr::tr(u"planner.week.has_activity"), Tr::tr(u"planner.week.has_tasks")})
                  .join(Tr::tr(u"planner.separator")));
    const ui::AppTheme theme = ui::AppTheme::light(models::FontSettings{});
    // The layout is asked directly, without painting. The 4th gets one dot for activity and one
    // for tasks. The 6th is both today and selected, and selection wins over the today ring.
    EXPECT_EQ(PlannerWeekStrip::layoutDayCell(QSizeF(50, 72), cells[2], theme).dots.size(), 2);
    EXPECT_TRUE(PlannerWeekStrip::layoutDayCell(QSizeF(50, 72), cells[4], theme).dots.isEmpty());
    EXPECT_FALSE(PlannerWeekStrip::layoutDayCell(QSizeF(50, 72), cells[4], theme).ring)
        << "the selected day has no ring";

    // 13 March lies in the week of 9 to 15 March, which does not hold the 6th. A cell is today by
    // its date and not by its weekday.
    input.selected = plannerDay(3, 13);
    for (const PlannerDayCellModel& cell : PlannerWeekStrip::cellsOf(input))
        EXPECT_FALSE(cell.today) << "no today ring in another week";
}

PlannerTask tileTask(bool done, ReminderLead reminder) {
    PlannerTask t;
    t.id = QStringLiteral("t1");
    t.title = QStringLiteral("Devoir");
    t.dueAt = wall(3, 6, 10);
    t.done = done;
    t.reminder = reminder;
    return t;
}

TEST(PlannerTaskTileTest, ShowsDoneTasksStruckAndLateOnesMarked) {
    const providers::PlannerText fr(QStringLiteral("fr"));
    // The two flags after the task say that it is late and that the day goes before the time. Late
    // is true in both calls, but being done outweighs it. The day flag makes the difference
    // between "6 mars · 10:00" and "10:00".
    const PlannerTileLook done =
        plannerTileLook(tileTask(true, ReminderLead::oneHour), true, true, fr);
    EXPECT_TRUE(done.struck && done.doneChip);
    EXPECT_FALSE(done.lateChip);
    // The bell has three states, so the two checks differ: a value of false is the crossed-out
    // bell, compared here, while an empty value is no bell at all, which EXPECT_FALSE asks for
    // below.
    EXPECT_EQ(done.bellActive, false) << "a crossed-out bell";
    EXPECT_EQ(done.time, QString::fromUtf8("6 mars · 10:00"));
    const PlannerTileLook late =
        plannerTileLook(tileTask(false, ReminderLead::none), true, false, fr);
    EXPECT_TRUE(late.lateChip);
    EXPECT_FALSE(late.bellActive) << "no reminder, no bell";
    EXPECT_EQ(late.time, "10:00");

    PlannerTaskTile tile(tileTask(true, ReminderLead::oneHour), {}, false);
    EXPECT_TRUE(tile.checkBox()->isChecked());
    EXPECT_EQ(
        tile.checkBox()->accessibleName(),
        Tr::tr(u"planner.task.uncheck", {{QStringLiteral("title"), QStringLiteral("Devoir")}}));
}

// Drags the tile's text block sideways by `dx` with the left button held.
void swipe(PlannerTaskTile& tile, int dx) {
    QWidget* body = tile.body();
    const QPoint from = body->rect().center();
    QTest::mousePress(body, Qt::LeftButton, {}, from);
    // Multiplying before dividing makes the last step land on `dx` exactly: 300 gives 75, 150, 225
    // and 300. The moves carry the left button as held; without it they would be plain hovering
    // and no drag.
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + QPoint(dx * step / 4, 0);
        QMouseEvent move(QEvent::MouseMove, at, body->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(body, &move);
    }
    QTest::mouseRelease(body, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

TEST(PlannerTaskTileTest, SwipingTowardTheEndEditsAndTowardTheStartAsksFirst) {
    InstantMotion motion;
    int edits = 0, asked = 0, deleted = 0;
    PlannerTaskTileActions actions;
    actions.onEdit = [&] { ++edits; };
    actions.onConfirmDelete = [&]() -> QCoro::Task<bool> {
        ++asked;
        co_return false;
    };
    actions.onDelete = [&] { ++deleted; };
    QWidget window;
    // Set explicitly because the sides depend on it: left to right, a positive drag goes toward
    // the end and a negative one toward the start.
    window.setLayoutDirection(Qt::LeftToRight);
    auto* tile =
        new PlannerTaskTile(tileTask(false, ReminderLead::none), actions, false, false, &window);
    tile->setGeometry(0, 0, 400, tile->heightForWidth(400));
    window.resize(400, 300);
    window.show();
    swipe(*tile, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(edits, 1);
    EXPECT_FALSE(tile->swipeRow()->isDismissed());
    EXPECT_EQ(tile->swipeRow()->offset(), 0);
    swipe(*tile, -300);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(tile->isVisibleTo(&window));
    EXPECT_EQ(tile->swipeRow()->offset(), 0);
    EXPECT_EQ(edits, 1) << "a drag is no tap";
}

JournalEvent journalEvent(const char* id, JournalEventType type, int minute) {
    JournalEvent e;
    e.id = QString::fromLatin1(id);
    e.type = type;
    e.at = wall(3, 6, 10, minute);
    return e;
}

TEST(JournalTimelineTest, GroupsRunsAndTellsTheDetails) {
    QList<JournalEvent> quizzes;
    for (int i = 0; i < 3; ++i) {
        JournalEvent e = journalEvent("q", JournalEventType::quiz, 30 - i);
        e.refId = 4;
        e.title = QStringLiteral("Ohm");
        quizzes << e;
    }
    const auto grouped = groupJournal(quizzes);
    ASSERT_EQ(grouped.size(), 1);
    EXPECT_EQ(grouped[0].first, 3);
    EXPECT_EQ(grouped[0].second.at, wall(3, 6, 10, 30));
    JournalEvent lesson = journalEvent("l", JournalEventType::lessonStudied, 5);
    lesson.refId = 1;
    // The first and last events are the same lesson, yet a quiz stands between them. Grouping
    // joins neighbours alone, so three groups come out and the order of the day is kept.
    EXPECT_EQ(groupJournal({lesson, quizzes[0], lesson}).size(), 3);

    const providers::PlannerText en(QStringLiteral("en"));
    const auto details = [&](JournalEvent e) { return journalDetails(e, en).join(" | "); };
    JournalEvent lab = journalEvent("r", JournalEventType::labRun, 0);
    // Lab time is told in minutes: 59 seconds is less than one and says nothing, while 90 seconds,
    // a minute and a half, is told as 2.
    lab.seconds = 59;
    EXPECT_EQ(details(lab), "");
    lab.seconds = 90;
    EXPECT_EQ(details(lab), Tr::trCount(u"en", u"minutes", 2));
    for (double pct : {0.0, 100.0}) {
        lesson.percent = pct;
        EXPECT_EQ(details(lesson), "");
    }
    lesson.percent = 40;
    EXPECT_EQ(details(lesson), "Progress \u2066"
                               "40%\u2069");
    // With a top score of 0 there is no score to tell, so the percentage stands alone. A quiz's 0%
    // is shown, unlike a lesson's.
    JournalEvent quiz = quizzes[0];
    quiz.score = 0;
    quiz.maxScore = 0;
    quiz.percent = 0;
    EXPECT_EQ(details(quiz), "\u2066"
                             "0%\u2069");
    quiz.subtitle = quiz.title;
    EXPECT_EQ(details(quiz), "\u2066"
                             "0%\u2069")
        << "a subtitle equal to the title is said once";
    JournalEvent daily = journalEvent("d", JournalEventType::dailyChallenge, 0);
    daily.title = QStringLiteral("Défi 12");
    EXPECT_EQ(journalTitle(daily, en), en.eventTitle(JournalEventType::dailyChallenge));
    EXPECT_EQ(journalTitle(quiz, en), "Ohm");

    JournalTimeline timeline(quizzes + QList<JournalEvent>{lesson});
    EXPECT_EQ(timeline.cards().size(), 2);
    EXPECT_NE(timeline.findChild<QWidget*>(QStringLiteral("planner.event.repeat")), nullptr);
}

// The icon keeps its inset from the start side and the label follows it, in both directions:
// right to left the row is the left-to-right one mirrored, so nothing overlaps the icon.
TEST(PlannerIconLabelTest, TheIconSitsAtTheStartSideAndTheLabelAfterIt) {
    struct Case {
        Qt::LayoutDirection direction;
        QSizeF row, text;
        qreal pad, icon, gap;
        QRectF iconBox;
        QPointF textAt;
    };
    // Left to right in the first row, the icon is at the pad, 16, and (48 - 18) / 2 = 15 down; the
    // label is at 16 + 18 + 6 = 40 and (48 - 20) / 2 = 14 down. Mirrored, the icon is at 200 - 16
    // - 18 = 166 and the label at 200 - 40 - 60 = 100: a place is a left edge, so the item's own
    // width is taken off too.
    const Case cases[] = {
        {Qt::LeftToRight, {200, 48}, {60, 20}, 16, 18, 6, {16, 15, 18, 18}, {40, 14}},
        {Qt::RightToLeft, {200, 48}, {60, 20}, 16, 18, 6, {166, 15, 18, 18}, {100, 14}},
        {Qt::LeftToRight, {120, 36}, {30, 16}, 12, 22, 12, {12, 7, 22, 22}, {46, 10}},
        {Qt::RightToLeft, {120, 36}, {30, 16}, 12, 22, 12, {86, 7, 22, 22}, {44, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction == Qt::RightToLeft ? "rtl" : "ltr");
        const IconLabelPlace at = placeIconLabel(c.row, c.pad, c.icon, c.gap, c.text, c.direction);
        EXPECT_EQ(at.icon, c.iconBox);
        EXPECT_EQ(at.textAt, c.textAt);
        const QRectF label(at.textAt, c.text);
        EXPECT_FALSE(label.intersects(at.icon));
    }
}

} // namespace
} // namespace orva::features::planner
