/*
 * Builds the day-by-day journal from local events and the library overview, and counts the open
 * tasks by due day. activityJournalProvider supplies the journal object, journalEventsProvider
 * reads the signed-in user's events from it and is invalidated by its changed signal, and
 * plannerJournalProvider merges those events with the library and collects their day texts.
 * plannerSummaryProvider runs beside that chain, on the task list and the clock. Days are compared
 * as the texts that LocalTime::localDateOf returns.
 */
#include "providers/planner/planner_journal.h"

#include "core/time/clock.h"
#include "core/util/local_day.h"
#include "data/activity_journal.h"
#include "data/journaling_physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/library_providers.h"
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "providers/session_providers.h"

#include <QHash>
#include <QObject>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace orva::providers {

using data::JournalEvent;
using data::JournalEventType;

namespace {

// The window reaches ten minutes to either side, ends included: a local run at 10:00:00 matches a
// library run at 10:10:00 but not one at 10:10:01.
constexpr qint64 kLabRunWindowSeconds = 600;

// The local lab runs by experiment, to compare a library run with its own slug's only.
QHash<QString, QList<QDateTime>> localLabRuns(const QList<JournalEvent>& local) {
    QHash<QString, QList<QDateTime>> runs;
    for (const JournalEvent& e : local)
        if (e.type == JournalEventType::labRun && e.slug)
            runs[*e.slug].append(e.at);
    return runs;
}

// Needs run.createdAt to be set, since it is dereferenced without a test; mergeJournal checks it
// first. A slug with no local run never matches.
bool localLabRunNear(const QHash<QString, QList<QDateTime>>& runs,
                     const models::LabRunSummary& run) {
    const auto found = runs.constFind(run.slug);
    if (found == runs.constEnd())
        return false;
    return std::any_of(found->begin(), found->end(), [&](const QDateTime& at) {
        return std::llabs(at.secsTo(*run.createdAt)) <= kLabRunWindowSeconds;
    });
}

// "<lesson id>|<day text>" of each local lesson event.
QSet<QString> localLessonDays(const QList<JournalEvent>& local) {
    // Studied and completed events give the same key, so either one is enough to hold back the
    // library's entry for that lesson on that day.
    QSet<QString> days;
    for (const JournalEvent& e : local)
        if ((e.type == JournalEventType::lessonStudied ||
             e.type == JournalEventType::lessonCompleted) &&
            e.refId)
            days.insert(QString::number(*e.refId) + u'|' + core::LocalTime::localDateOf(e.at));
    return days;
}

} // namespace

// Each library source has its own test for work already recorded locally: quiz attempts by attempt
// id, lab runs by slug and nearness in time, lessons by lesson id and day. What passes becomes an
// event whose id starts with a prefix of its source, so that an attempt, a run and a lesson with
// the same number stay distinct. Without a library the local list is returned as it came, not
// sorted again.
QList<JournalEvent> mergeJournal(const QList<JournalEvent>& local,
                                 const models::LibraryData* library) {
    if (!library)
        return local;
    QList<JournalEvent> merged = local;
    QSet<qint64> attempts;
    for (const JournalEvent& e : local)
        if (e.attemptId)
            attempts.insert(*e.attemptId);

    for (const models::QuizAttemptSummary& attempt : library->recentAttempts) {
        // An attempt with an invalid submission time, or one of exactly the epoch, has no
        // meaningful day to stand under and is left out.
        if (attempts.contains(attempt.id) || !attempt.submittedAt.isValid() ||
            attempt.submittedAt.toMSecsSinceEpoch() == 0)
            continue;
        JournalEvent e;
        // A source other than "daily" or "mistakes" falls through to a plain quiz, the one type
        // that takes over the attempt's title below.
        e.type = attempt.source == u"daily"      ? JournalEventType::dailyChallenge
                 : attempt.source == u"mistakes" ? JournalEventType::mistakes
                                                 : JournalEventType::quiz;
        e.id = QStringLiteral("library-attempt-") + QString::number(attempt.id);
        e.at = attempt.submittedAt.toUTC();
        e.refId = attempt.quizId;
        if (e.type == JournalEventType::quiz)
            e.title = attempt.title;
        e.percent = attempt.percent;
        e.score = attempt.score;
        e.maxScore = attempt.maxScore;
        e.passed = attempt.passed;
        e.attemptId = attempt.id;
        e.seconds = attempt.durationSeconds;
        merged.append(std::move(e));
    }

    // The lookup holds local runs only, so two library runs of one experiment a minute apart do
    // not hide each other.
    const auto labRuns = localLabRuns(local);
    for (const models::LabRunSummary& run : library->labRuns) {
        // The test for a missing time must stay on the left, because localLabRunNear dereferences
        // it.
        if (!run.createdAt || localLabRunNear(labRuns, run))
            continue;
        JournalEvent e;
        e.id = QStringLiteral("library-run-") + QString::number(run.id);
        e.type = JournalEventType::labRun;
        e.at = run.createdAt->toUTC();
        e.slug = run.slug;
        e.title = run.title;
        e.finished = run.finished;
        e.seconds = run.durationSeconds;
        merged.append(std::move(e));
    }

    const QSet<QString> lessonDays = localLessonDays(local);
    for (const models::ContinueLearning& lesson : library->continueLearning) {
        // A local event for the lesson on another day does not hide this entry: studied locally on
        // Monday and last opened on Tuesday gives an event for each day.
        if (!lesson.lastOpenedAt ||
            lessonDays.contains(QString::number(lesson.lessonId) + u'|' +
                                core::LocalTime::localDateOf(*lesson.lastOpenedAt)))
            continue;
        JournalEvent e;
        e.id = QStringLiteral("library-lesson-") + QString::number(lesson.lessonId);
        e.type = JournalEventType::lessonStudied;
        e.at = lesson.lastOpenedAt->toUTC();
        e.refId = lesson.lessonId;
        e.title = lesson.title;
        e.subtitle = lesson.unitTitle;
        e.percent = double(lesson.progressPercent);
        merged.append(std::move(e));
    }

    // Newest first, equal instants by id from the greatest: the instants read once each.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(std::size_t(merged.size()));
    for (qsizetype i = 0; i < merged.size(); ++i)
        order.emplace_back(merged[i].at.toMSecsSinceEpoch(), i);
    // Sorting pairs of instant and index leaves the events in place, so the comparator can still
    // look up ids in merged when two instants are equal.
    std::sort(order.begin(), order.end(), [&merged](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        return merged[a.second].id > merged[b.second].id;
    });
    QList<JournalEvent> sorted;
    sorted.reserve(merged.size());
    // Events are moved out only now that the comparator no longer needs their ids; each index
    // occurs once in order, so no event is read after its move.
    for (const auto& [at, i] : order)
        sorted.append(std::move(merged[i]));
    return sorted;
}

// A scan over the whole list that keeps its order; a day without events gives an empty list.
QList<JournalEvent> PlannerJournal::on(const QString& day) const {
    QList<JournalEvent> out;
    for (const JournalEvent& e : events)
        if (core::LocalTime::localDateOf(e.at) == day)
            out.append(e);
    return out;
}

// Both sides are zero-padded day texts, so string order is date order: with today "2024-03-02", an
// undone task of "2024-03-03" is upcoming.
PlannerSummary summarizePlanner(const QList<JournalEvent>&, const QDateTime& now,
                                const QList<PlannerTask>& tasks) {
    const QString today = PlannerTime::ymd(PlannerTime::dayOf(now));
    PlannerSummary summary;
    for (const PlannerTask& task : tasks) {
        if (task.done)
            continue;
        const QString day = core::LocalTime::localDateOf(task.dueAt);
        if (day == today)
            ++summary.dueToday;
        else if (day > today)
            ++summary.upcoming;
    }
    return summary;
}

// Reuses the backend's own journal when it has one, so that readers listen to the same object the
// backend holds. Otherwise it makes a journal and returns an aliasing pointer, which points at the
// journal but owns the pair of journal and store; returning the plain journal pointer would drop
// the hold on the store.
const state::Provider<std::shared_ptr<data::ActivityJournal>>
    activityJournalProvider([](state::Ref& ref) -> std::shared_ptr<data::ActivityJournal> {
        const auto backend = ref.watch(physicsApiProvider);
        if (const auto journaling = std::dynamic_pointer_cast<data::JournalingPhysicsApi>(backend))
            return journaling->journal;
        core::TimeSource* clock = ref.watch(clockProvider);
        auto store = ref.watch(localStoreProvider);
        // The user callback may outlive this provider. It shares the flag, and once disposal
        // clears it the callback answers "no user" instead of reading the container.
        auto alive = std::make_shared<bool>(true);
        ref.onDispose([alive] { *alive = false; });
        const state::ContainerHandle container = ref.container().handle();
        auto journal = std::make_shared<data::ActivityJournal>(
            *clock, *store, [container, alive]() -> std::optional<qint64> {
                state::ProviderContainer* graph = container.get();
                // The user is looked up at each call, not captured, so the journal follows a
                // sign-in or sign-out without being rebuilt. The flag and the container are tested
                // before the read.
                return *alive && graph ? graph->read(sessionUserIdProvider) : std::nullopt;
            });
        // The store lives as long as the journal that writes to it.
        return std::shared_ptr<data::ActivityJournal>(
            std::make_shared<std::pair<std::shared_ptr<data::ActivityJournal>,
                                       std::shared_ptr<core::LocalStore>>>(journal, store),
            journal.get());
    });

const state::Provider<QList<JournalEvent>> journalEventsProvider([](state::Ref& ref) {
    const auto journal = ref.watch(activityJournalProvider);
    const std::optional<qint64> user = ref.watch(sessionUserIdProvider);
    // The signal handler keeps a bare pointer to the ref, which is valid only as long as the ref
    // is; the disconnect on disposal stops a later signal from using it.
    auto* self = &ref;
    const auto connection = QObject::connect(journal.get(), &data::ActivityJournal::changed,
                                             [self] { self->invalidateSelf(); });
    ref.onDispose([connection] { QObject::disconnect(connection); });
    if (!user)
        return QList<JournalEvent>{};
    return journal->eventsOf(*user);
});

// While the library has no value, valueOrNull gives null and the journal shows the local events
// alone. The async value is kept beside them so that a reader can still tell its state.
const state::Provider<PlannerJournal>
    plannerJournalProvider(state::autoDispose, [](state::Ref& ref) {
        PlannerJournal journal;
        journal.library = ref.watch(libraryProvider);
        const QList<JournalEvent> local = ref.watch(journalEventsProvider);
        journal.events = mergeJournal(local, journal.library.valueOrNull());
        for (const JournalEvent& e : journal.events)
            journal.days.insert(core::LocalTime::localDateOf(e.at));
        return journal;
    });

// The time is read once per computation. Watching the journal events means that a change there
// also brings the notion of today up to date.
const state::Provider<PlannerSummary> plannerSummaryProvider([](state::Ref& ref) {
    const QList<PlannerTask>& tasks = ref.watch(plannerTasksProvider);
    const QList<JournalEvent> events = ref.watch(journalEventsProvider);
    core::TimeSource* clock = ref.watch(clockProvider);
    return summarizePlanner(events, clock->now(), tasks);
});

} // namespace orva::providers
