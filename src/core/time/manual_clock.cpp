/*
 * Keeps virtual time that moves only through advance and fireNext, which run due actions inside
 * the call itself. The first entry of m_timers is taken as the next one due.
 */
#include "core/time/manual_clock.h"

namespace orva::core {

ManualClock::ManualClock(QDateTime start)
    : m_now(start.toUTC()) {}

TimerSource::TimerId ManualClock::startTimer(Millis delay, std::function<void()> action) {
    const TimerId id = m_nextId++;
    const qint64 due = m_now.toMSecsSinceEpoch() + std::max<Millis::rep>(0, delay.count());
    m_timers.emplace(Key{due, id}, std::move(action));
    return id;
}

void ManualClock::cancelTimer(TimerId id) {
    // The map is keyed by due time as well as id, so finding an id alone needs a scan.
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->first.id == id) {
            m_timers.erase(it);
            return;
        }
    }
}

std::optional<QDateTime> ManualClock::nextDue() const {
    if (m_timers.empty())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(m_timers.begin()->first.dueMs, Qt::UTC);
}

void ManualClock::advance(Millis duration) {
    const qint64 target = m_now.toMSecsSinceEpoch() + std::max<Millis::rep>(0, duration.count());
    // The first entry is looked up anew each round, so timers started by an action count too: one
    // restarting itself every 30 ms fires at 30, 60 and 90 during advance(100).
    while (!m_timers.empty() && m_timers.begin()->first.dueMs <= target) {
        auto node = m_timers.extract(m_timers.begin());
        m_now = QDateTime::fromMSecsSinceEpoch(node.key().dueMs, Qt::UTC);
        node.mapped()();
    }
    m_now = QDateTime::fromMSecsSinceEpoch(target, Qt::UTC);
}

bool ManualClock::fireNext() {
    if (m_timers.empty())
        return false;
    // Taken out before it runs, so the action may change m_timers freely.
    auto node = m_timers.extract(m_timers.begin());
    m_now = std::max(m_now, QDateTime::fromMSecsSinceEpoch(node.key().dueMs, Qt::UTC));
    node.mapped()();
    return true;
}

} // namespace orva::core
