#pragma once
// Runs an action once after a quiet period: each run() replaces the pending action.

#include "core/time/clock.h"

#include <functional>

namespace orva::core {

class Debouncer {
public:
    Debouncer(TimerSource& timers, Millis delay)
        : m_timer(timers)
        , m_delay(delay) {}

    void run(std::function<void()> action) { m_timer.start(m_delay, std::move(action)); }
    void cancel() { m_timer.cancel(); }
    void dispose() { cancel(); }
    bool isPending() const { return m_timer.isActive(); }
    Millis delay() const { return m_delay; }

private:
    Timer m_timer;
    Millis m_delay;
};

} // namespace orva::core
