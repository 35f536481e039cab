#pragma once
// Virtual time for tests: timers fire only when the test advances the clock.

#include "core/time/clock.h"

#include <map>
#include <optional>

namespace orva::core {

class ManualClock final : public TimeSource {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));

    QDateTime now() const override { return m_now; }
    TimerId startTimer(Millis delay, std::function<void()> action) override;
    void cancelTimer(TimerId id) override;

    void setNow(const QDateTime& instant) { m_now = instant.toUTC(); }
    // Moves time forward, firing due timers in order of due time (then of creation),
    // each with the clock set to its due instant; timers started meanwhile fire too when due.
    void advance(Millis duration);
    // Fires the timers due now without moving the clock.
    void flush() { advance(Millis(0)); }
    // Fires the earliest pending timer alone, moving the clock to its due instant when that is
    // later; false when none is pending.
    bool fireNext();
    int pendingTimers() const { return static_cast<int>(m_timers.size()); }
    // When the earliest pending timer is due; none without one.
    std::optional<QDateTime> nextDue() const;

private:
    struct Key {
        qint64 dueMs;
        TimerId id;
        bool operator<(const Key& o) const {
            return dueMs != o.dueMs ? dueMs < o.dueMs : id < o.id;
        }
    };
    QDateTime m_now;
    TimerId m_nextId = 1;
    std::map<Key, std::function<void()>> m_timers;
};

} // namespace orva::core
