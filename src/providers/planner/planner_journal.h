#pragma once
// What the pupil did, day by day: the local activity journal merged with the service's library
// overview (work done on other devices) without showing one piece of work twice; and the two
// task counts the home screen shows.

#include "data/journal_event.h"
#include "models/library.h"
#include "providers/planner/planner_task.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace orva::data {
class ActivityJournal;
}

namespace orva::providers {

// `local` newest first; without library data the answer is `local` itself.
QList<data::JournalEvent> mergeJournal(const QList<data::JournalEvent>& local,
                                       const models::LibraryData* library);

struct PlannerJournal {
    QList<data::JournalEvent> events; // newest first
    // The library overview as its provider last held it.
    state::AsyncValue<models::LibraryData> library;
    QSet<QString> days; // day texts of the events

    // The events of one day text, in the order of `events`.
    QList<data::JournalEvent> on(const QString& day) const;
};

struct PlannerSummary {
    int dueToday = 0; // not done, due today
    int upcoming = 0; // not done, due after today
    bool operator==(const PlannerSummary&) const = default;
};

// Earlier undone tasks count in neither.
PlannerSummary summarizePlanner(const QList<data::JournalEvent>& events, const QDateTime& now,
                                const QList<PlannerTask>& tasks);

// The journal of the active backend's decorator, or one of its own. Kept for the run.
extern const state::Provider<std::shared_ptr<data::ActivityJournal>> activityJournalProvider;
// The signed-in pupil's local events, newest first; empty when signed out. Kept for the run.
extern const state::Provider<QList<data::JournalEvent>> journalEventsProvider;
// Disposed when no screen listens.
extern const state::Provider<PlannerJournal> plannerJournalProvider;
// Kept for the run; computed anew when the tasks or the local journal change.
extern const state::Provider<PlannerSummary> plannerSummaryProvider;

} // namespace orva::providers
