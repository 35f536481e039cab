#pragma once
// The local per-pupil log of study activity: events kept newest first, repeated activity on
// one item on one local day merged into one event, at most maxEvents per user, stored as one
// JSON array per user in the preference store. Failures of the store are ignored.

#include "data/journal_event.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orva::core {
class Clock;
class LocalStore;
} // namespace orva::core

namespace orva::data {

// What a caller knows of a new event; `at` defaults to the clock's instant.
struct JournalEventFields {
    std::optional<QDateTime> at{};
    std::optional<qint64> refId{};
    std::optional<QString> slug{};
    std::optional<QString> title{};
    std::optional<QString> subtitle{};
    std::optional<double> percent{};
    std::optional<double> score{};
    std::optional<double> maxScore{};
    std::optional<bool> passed{};
    std::optional<bool> finished{};
    std::optional<qint64> attemptId{};
    std::optional<qint64> seconds{};
};

class ActivityJournal : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEvents = 1000;
    using UserIdSource = std::function<std::optional<qint64>()>;

    using Fields = JournalEventFields;

    // `clock` and `store` must outlive the journal.
    ActivityJournal(const core::Clock& clock, core::LocalStore& store, UserIdSource userId);

    // The signed-in pupil, or none (also when the source throws).
    std::optional<qint64> userId() const;
    // Newest first; loaded from the store on first use and cached.
    QList<JournalEvent> eventsOf(qint64 userId);

    // Builds an event and adds it; true when the journal changed.
    QCoro::Task<bool> record(JournalEventType type, Fields fields = {});
    // Merges the event into the signed-in user's journal, tells the listeners, then stores the
    // whole list; true when the journal changed.
    QCoro::Task<bool> add(JournalEvent event);

    // The list with the event merged in, or none when the event changes nothing.
    static std::optional<QList<JournalEvent>> merge(const QList<JournalEvent>& events,
                                                    const JournalEvent& event);
    // "planner.journal.<user id>"
    static QString keyOf(qint64 userId);

Q_SIGNALS:
    // After every change, before it is stored.
    void changed();

private:
    const core::Clock& m_clock;
    core::LocalStore& m_store;
    UserIdSource m_userId;
    QHash<qint64, QList<JournalEvent>> m_events;
    qint64 m_counter = 0;
};

} // namespace orva::data
