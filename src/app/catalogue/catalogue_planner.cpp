/*
 * Builds the planner entries of the catalogue around a clock pinned to one morning in March 2024.
 * Tasks and journal events are not overridden: the prepare step writes them through their own
 * providers, waiting for each write, and the only override is the library. The closures then mount
 * PlannerScreen, or open a sheet or dialog directly on the window. Error entries open the sheet
 * first and move the clock afterwards, so the order of those calls matters.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/network/api_exception.h"
#include "data/activity_journal.h"
#include "features/planner/planner_screen.h"
#include "features/planner/widgets/planner_task_sheet.h"
#include "providers/library_providers.h"
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_journal.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/modal_sheet.h"

#include <QLineEdit>

namespace orva::app {

namespace {

using features::planner::PlannerScreen;
using features::planner::PlannerTaskSheet;
using providers::PlannerTask;
using providers::PlannerTaskKind;
using providers::PlannerTime;
using providers::ReminderLead;

// Wednesday 6 March 2024, 09:30 on the planner's clock.
QDateTime plannerNow() {
    // Given in UTC, one hour behind the planner's clock, so 08:30 here is the 09:30 named above.
    return QDateTime(QDate(2024, 3, 6), QTime(8, 30), Qt::UTC);
}

// Takes the hour as the planner's clock reads it and leaves the conversion to PlannerTime. Do not
// mix it with UTC hours as in plannerNow(), or times shift by an hour.
QDateTime plannerAt(int day, int hour, int minute = 0) {
    return PlannerTime::at(PlannerTime::dayFromDate(QDate(2024, 3, day)), hour, minute);
}

// Adds a task through the notifier and blocks until the add has finished, so calls made in a row
// are stored in that order. The returned task carries the id that later changes need.
PlannerTask plannerAdd(CatalogueGraph& g, const char* title, PlannerTaskKind kind, QDateTime due,
                       ReminderLead reminder, const char* note = "") {
    auto tasks = g.container().notifierHandle(providers::plannerTasksProvider);
    // Designated initialisers must follow the order in which the members are declared.
    return QCoro::waitFor(tasks->add({.title = QString::fromUtf8(title),
                                      .kind = kind,
                                      .dueAt = due,
                                      .note = QString::fromUtf8(note),
                                      .reminder = reminder}));
}

// Stamps the event and waits until it is recorded. The fields are a copy, so the caller's struct
// stays as it was, and any time already set in it is replaced.
void plannerJournalEvent(CatalogueGraph& g, data::JournalEventType type, QDateTime at,
                         data::JournalEventFields fields) {
    // Has to come before the struct is moved into record() below.
    fields.at = at;
    const auto journal = g.container().read(providers::activityJournalProvider);
    QCoro::waitFor(journal->record(type, std::move(fields)));
}

// Content names stay Arabic in every interface language, as the service sends them.
void plannerWeek(CatalogueGraph& g) {
    // Pinned before the first write, so that anything reading the clock while storing sees the
    // same morning.
    g.clock().setNow(plannerNow());
    // Due on 4 March and never marked done, so by the pinned time of 6 March it is overdue.
    plannerAdd(g, "تمارين الدرس الثاني", PlannerTaskKind::task, plannerAt(4, 18),
               ReminderLead::none);
    // Due today at 16:00 with the reminder at 15:00, both still ahead. Three entries below look
    // this task up by its title, so a new wording must be copied to them.
    plannerAdd(g, "مراجعة الطاقة الحركية", PlannerTaskKind::test, plannerAt(6, 16),
               ReminderLead::oneHour, "الصفحات 40 إلى 52");
    // Due at 08:00, already past at 09:30, and marked done just below by the id that the add
    // returned.
    const PlannerTask done = plannerAdd(g, "حصة الدعم", PlannerTaskKind::session, plannerAt(6, 8),
                                        ReminderLead::tenMinutes);
    QCoro::waitFor(
        g.container().notifierHandle(providers::plannerTasksProvider)->setDone(done.id, true));
    // A one-day lead puts the reminder at 10:00 on 6 March, half an hour after the pinned time.
    plannerAdd(g, "فرض الفيزياء", PlannerTaskKind::test, plannerAt(7, 10), ReminderLead::oneDay);
    plannerAdd(g, "سلسلة التمارين 3", PlannerTaskKind::task, plannerAt(9, 14), ReminderLead::none);

    data::JournalEventFields lesson;
    lesson.refId = 12;
    lesson.title = QStringLiteral("الطاقة الحركية");
    lesson.subtitle = QStringLiteral("الوحدة 2: العمل والطاقة");
    lesson.percent = 45;
    plannerJournalEvent(g, data::JournalEventType::lessonStudied, plannerAt(6, 8, 45), lesson);
    data::JournalEventFields quiz;
    quiz.refId = 30;
    quiz.title = QStringLiteral("اختبار الطاقة");
    quiz.score = 8;
    quiz.maxScore = 10;
    // Stored next to the score and not computed from it, so keep them consistent: 8 of 10 is 80.
    quiz.percent = 80;
    quiz.passed = true;
    quiz.attemptId = 501;
    plannerJournalEvent(g, data::JournalEventType::quiz, plannerAt(6, 9, 5), quiz);
    data::JournalEventFields lab;
    lab.slug = QStringLiteral("rc-circuit");
    lab.title = QStringLiteral("شحن مكثفة");
    lab.finished = true;
    lab.seconds = 150;
    // The one event on 5 March, the day that the "another day" entry selects; no task falls on
    // that day.
    plannerJournalEvent(g, data::JournalEventType::labRun, plannerAt(5, 17, 20), lab);
}

// Resolves the library at once with a default, empty value, leaving the tasks and the journal as
// the source of content.
QList<state::Override> plannerLibrary() {
    return {providers::libraryProvider.overrideWithValue(models::LibraryData{})};
}

QList<state::Override> plannerLibraryOffline() {
    return {providers::libraryProvider.overrideWith(
        [](state::Ref&) -> QCoro::Task<models::LibraryData> {
            throw core::ApiException(core::ApiErrorCode::network);
            // Not reached, but it makes the lambda a coroutine, so the exception travels in the
            // task as a failed load.
            co_return models::LibraryData{};
        })};
}

// The two flags are independent: withData chooses what is written beforehand, offline only whether
// the library load fails.
CatalogueSetup plannerSetup(bool withData, bool offline = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(1, std::nullopt);
    s.subjects = catalogueSubjects();
    s.extra = offline ? plannerLibraryOffline : plannerLibrary;
    if (withData)
        s.prepare = plannerWeek;
    else
        s.prepare = [](CatalogueGraph& g) { g.clock().setNow(plannerNow()); };
    return s;
}

// Returns the first task with that title. If none matches, the result is a default PlannerTask, so
// a mistyped title gives a sheet about a blank task and no error.
PlannerTask plannerTaskNamed(CatalogueGraph& g, const char* title) {
    for (const PlannerTask& task : g.container().read(providers::plannerTasksProvider))
        if (task.title == QString::fromUtf8(title))
            return task;
    return {};
}

} // namespace

void addPlannerScreens(QList<CatalogueScreen>& out) {
    const QSize phone(440, 860);
    // Much taller than the phone size used by the other full screens, as this day holds two tasks
    // and two journal events.
    out << CatalogueScreen{QStringLiteral("planner"), QStringLiteral("PlannerScreen · today"),
                           QSize(440, 1500), plannerSetup(true), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new PlannerScreen(g.context()));
                           }};
    out << CatalogueScreen{QStringLiteral("planner"), QStringLiteral("PlannerScreen · another day"),
                           phone, plannerSetup(true), [](CatalogueGraph& g, QWidget& w) {
                               auto* screen = new PlannerScreen(g.context());
                               fillWindow(w, screen);
                               // Selected after mounting, so the screen first opens on its own
                               // choice of day and then switches.
                               screen->select(PlannerTime::dayFromDate(QDate(2024, 3, 5)));
                           }};
    out << CatalogueScreen{QStringLiteral("planner"), QStringLiteral("PlannerScreen · empty"),
                           phone, plannerSetup(false), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new PlannerScreen(g.context()));
                           }};
    // The failure comes from the library override alone; the journal provider is left as it is.
    out << CatalogueScreen{
        QStringLiteral("planner"), QStringLiteral("PlannerScreen · journal failed"), phone,
        plannerSetup(false, true),
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new PlannerScreen(g.context())); }};
    out << CatalogueScreen{QStringLiteral("planner"), QStringLiteral("PlannerTaskSheet · new"),
                           phone, plannerSetup(false), [](CatalogueGraph& g, QWidget& w) {
                               // No task is passed, which makes this the sheet for a new one on
                               // the pinned day. The sheet stands on the window without a planner
                               // screen behind it.
                               ui::openSheet(&w,
                                             new PlannerTaskSheet(g.container(), std::nullopt,
                                                                  PlannerTime::dayOf(plannerNow())),
                                             true);
                           }};
    out << CatalogueScreen{QStringLiteral("planner"),
                           QStringLiteral("PlannerTaskSheet · title and time errors"), phone,
                           plannerSetup(false), [](CatalogueGraph& g, QWidget& w) {
                               auto* sheet = new PlannerTaskSheet(g.container(), std::nullopt,
                                                                  PlannerTime::dayOf(plannerNow()));
                               // Opened while the clock still reads 09:30, so the proposed time is
                               // based on that; moving the clock first would move the proposal
                               // too.
                               ui::openSheet(&w, sheet, true);
                               // The sheet stays open past its proposed time.
                               g.clock().setNow(plannerNow().addSecs(3 * 3600));
                               // The title was never filled in and the clock now reads 12:30, so
                               // one save attempt brings up both errors.
                               sheet->save();
                           }};
    out << CatalogueScreen{QStringLiteral("planner"),
                           QStringLiteral("PlannerTaskSheet · reminder error"), phone,
                           plannerSetup(false), [](CatalogueGraph& g, QWidget& w) {
                               auto* sheet = new PlannerTaskSheet(g.container(), std::nullopt,
                                                                  PlannerTime::dayOf(plannerNow()));
                               ui::openSheet(&w, sheet, true);
                               // A title is set so that its error stays out of this picture.
                               sheet->titleField()->edit()->setText(QStringLiteral("قراءة الملخص"));
                               // One hour on, to 10:30, against three hours in the entry above.
                               // The size of the step decides which check fails, so it depends on
                               // the time the sheet proposes at 09:30.
                               g.clock().setNow(plannerNow().addSecs(60 * 60));
                               sheet->save();
                           }};
    out << CatalogueScreen{
        QStringLiteral("planner"), QStringLiteral("PlannerTaskSheet · edit"), phone,
        plannerSetup(true), [](CatalogueGraph& g, QWidget& w) {
            // Passing an existing task puts the sheet in edit mode, and the day comes from the
            // task's own due time, not from the pinned clock.
            const PlannerTask task = plannerTaskNamed(g, "مراجعة الطاقة الحركية");
            ui::openSheet(&w,
                          new PlannerTaskSheet(g.container(), task, PlannerTime::dayOf(task.dueAt)),
                          true);
        }};
    out << CatalogueScreen{QStringLiteral("planner"),
                           QStringLiteral("PlannerScreen · task options"), QSize(440, 640),
                           plannerSetup(true), [](CatalogueGraph& g, QWidget& w) {
                               // Needs the setup with data, since the task is found by title among
                               // those plannerWeek() has added.
                               ui::openSheet(&w,
                                             features::planner::makePlannerOptionsSheet(
                                                 plannerTaskNamed(g, "مراجعة الطاقة الحركية")),
                                             false);
                           }};
    out << CatalogueScreen{
        QStringLiteral("planner"), QStringLiteral("PlannerScreen · delete confirmation"),
        QSize(440, 640), plannerSetup(true), [](CatalogueGraph& g, QWidget& w) {
            // Only opens the dialog; nothing confirms it, so the task is still stored when the
            // closure ends.
            ui::openConfirmDialog(&w, features::planner::plannerDeleteDialog(
                                          plannerTaskNamed(g, "مراجعة الطاقة الحركية")));
        }};
}

} // namespace orva::app
