/*
 * Keeps a list of study events per user, newest first and limited in length. A new event is either
 * merged into one with the same key and local day or put in front; a merge that changes nothing
 * ends there, with no signal and no write. Lists are read from the store on first use and then
 * served from memory, which is updated before the store is. A failed write therefore does not undo
 * a recorded event.
 */
#include "data/activity_journal.h"

#include "core/json/json.h"
#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "core/util/local_day.h"

#include <algorithm>

namespace orva::data {

namespace {

using Type = JournalEventType;

bool isLesson(Type t) {
    return t == Type::lessonStudied || t == Type::lessonCompleted;
}

bool isExercise(Type t) {
    return t == Type::exerciseSolved || t == Type::exerciseAttempted;
}

std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString t = text->trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

// The old event merged with a newer one of the same key and day; none when nothing changes.
std::optional<JournalEvent> combine(const JournalEvent& old, const JournalEvent& next) {
    JournalEvent out = old;
    // The earlier title stays; a newer one only fills a gap.
    out.title = old.title ? old.title : next.title;
    out.subtitle = old.subtitle ? old.subtitle : next.subtitle;
    const bool gainsTitle = !old.title && next.title;

    if (isLesson(next.type)) {
        const bool completed =
            old.type == Type::lessonCompleted || next.type == Type::lessonCompleted;
        const bool newlyCompleted = completed && old.type != Type::lessonCompleted;
        const double oldPercent = old.percent.value_or(0);
        // The larger value wins, so progress never goes down when a lesson is reopened.
        const double percent = std::max(oldPercent, next.percent.value_or(0));
        // From 40, 49 is too small a step and 50 is enough; from 95, reaching 100 counts although
        // it is only 5 more.
        const bool progressed = percent - oldPercent >= 10 || (percent >= 100 && oldPercent < 100);
        if (!newlyCompleted && !progressed && !gainsTitle)
            return std::nullopt;
        out.type = completed ? Type::lessonCompleted : Type::lessonStudied;
        out.percent = percent;
        // The time moves only on first completion; mere progress leaves the event where it was in
        // the list.
        if (newlyCompleted)
            out.at = next.at;
        return out;
    }
    if (isExercise(next.type)) {
        // Repeating the same outcome on one day adds nothing, unless it brings a missing title.
        if (next.type == old.type && !gainsTitle)
            return std::nullopt;
        out.type = next.type;
        out.at = next.at;
        return out;
    }
    // Flashcards: every review counts.
    out.count = old.count + next.count;
    // An event recorded with an earlier time must not move the entry back.
    if (next.at > old.at)
        out.at = next.at;
    return out;
}

void finish(QList<JournalEvent>& events) {
    // Stable, so events that compare equal keep their order and a newly prepended one stays ahead.
    // Sorting comes before the cut, which then drops the oldest.
    std::stable_sort(events.begin(), events.end(),
                     [](const JournalEvent& a, const JournalEvent& b) {
                         return JournalEvent::newestFirst(a, b) < 0;
                     });
    if (events.size() > ActivityJournal::maxEvents)
        events.resize(ActivityJournal::maxEvents);
}

} // namespace

ActivityJournal::ActivityJournal(const core::Clock& clock, core::LocalStore& store,
                                 UserIdSource userId)
    : m_clock(clock)
    , m_store(store)
    , m_userId(std::move(userId)) {}

std::optional<qint64> ActivityJournal::userId() const {
    if (!m_userId)
        return std::nullopt;
    // A source that throws counts as no user, and add() then records nothing.
    try {
        return m_userId();
    } catch (...) {
        return std::nullopt;
    }
}

QList<JournalEvent> ActivityJournal::eventsOf(qint64 userId) {
    if (const auto it = m_events.constFind(userId); it != m_events.constEnd())
        return *it;
    QList<JournalEvent> events;
    const std::optional<Json> stored = m_store.getJson(keyOf(userId));
    if (stored && stored->is_array()) {
        // Elements that cannot be parsed are skipped, and the rest of the list is kept.
        for (const Json& element : *stored)
            if (auto event = JournalEvent::tryParse(element))
                events.append(std::move(*event));
        finish(events);
    }
    // An empty list is remembered too, so the store is read once per user.
    m_events.insert(userId, events);
    return events;
}

QCoro::Task<bool> ActivityJournal::record(JournalEventType type, Fields fields) {
    JournalEvent event;
    event.at = (fields.at ? *fields.at : m_clock.now()).toUTC();
    // The counter tells apart events of the same millisecond.
    event.id = QString::number(event.at.toMSecsSinceEpoch() * 1000, 36) + QLatin1Char('-') +
               QString::number(m_counter++, 36);
    event.type = type;
    event.refId = fields.refId;
    event.slug = std::move(fields.slug);
    event.title = trimmedOrNone(fields.title);
    event.subtitle = trimmedOrNone(fields.subtitle);
    event.percent = fields.percent;
    event.score = fields.score;
    event.maxScore = fields.maxScore;
    event.passed = fields.passed;
    event.finished = fields.finished;
    event.attemptId = fields.attemptId;
    event.seconds = fields.seconds;
    co_return co_await add(std::move(event));
}

QCoro::Task<bool> ActivityJournal::add(JournalEvent event) {
    const std::optional<qint64> user = userId();
    if (!user)
        co_return false;
    std::optional<QList<JournalEvent>> merged = merge(eventsOf(*user), event);
    if (!merged)
        co_return false;
    // Done before the write is awaited, so an event added meanwhile builds on this list and not on
    // the old one.
    m_events.insert(*user, *merged);
    Q_EMIT changed();

    Json array = Json::array();
    for (const JournalEvent& e : *merged)
        array.push_back(e.toJson());
    try {
        co_await m_store.setJson(keyOf(*user), std::move(array));
    } catch (...) {
        // The event stays in memory; the next change stores the whole list again.
    }
    co_return true;
}

std::optional<QList<JournalEvent>> ActivityJournal::merge(const QList<JournalEvent>& events,
                                                          const JournalEvent& event) {
    QList<JournalEvent> out = events;
    // An event without a key is never merged and always becomes an entry of its own.
    if (const std::optional<QString> key = event.coalesceKey()) {
        const QString day = core::LocalTime::localDateOf(event.at);
        for (qsizetype i = 0; i < events.size(); ++i) {
            const JournalEvent& old = events[i];
            // Days are local: events at 22:50 and 23:10 UTC fall on different days and stay
            // separate.
            if (old.coalesceKey() != key || core::LocalTime::localDateOf(old.at) != day)
                continue;
            std::optional<JournalEvent> combined = combine(old, event);
            if (!combined)
                return std::nullopt;
            out[i] = std::move(*combined);
            // The merged event may have a new time, so its place has to be found again.
            finish(out);
            return out;
        }
    }
    out.prepend(event);
    finish(out);
    return out;
}

QString ActivityJournal::keyOf(qint64 userId) {
    return QStringLiteral("planner.journal.") + QString::number(userId);
}

} // namespace orva::data
