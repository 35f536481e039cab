#pragma once
// Time as a service: logic never reads the wall clock or starts a QTimer itself. Production
// code uses SystemClock; tests use ManualClock and advance virtual time.

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace orva::core {

using Millis = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    // The current instant, in UTC.
    virtual QDateTime now() const = 0;
};

// One-shot timers on the UI thread's event loop.
class TimerSource {
public:
    using TimerId = quint64;
    virtual ~TimerSource() = default;
    // Runs `action` once after `delay` (0 = on the next turn of the loop). Never 0 as an id.
    virtual TimerId startTimer(Millis delay, std::function<void()> action) = 0;
    // Cancels a pending timer; nothing happens for a fired or unknown id.
    virtual void cancelTimer(TimerId id) = 0;
};

// A clock with timers: the usual thing a service takes.
class TimeSource : public Clock, public TimerSource {};

// The real clock and Qt timers. Process-wide; lives on the UI thread.
class SystemClock final : public TimeSource {
public:
    static SystemClock& instance();
    QDateTime now() const override;
    TimerId startTimer(Millis delay, std::function<void()> action) override;
    void cancelTimer(TimerId id) override;

    SystemClock();
    ~SystemClock() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// An owned one-shot timer: at most one pending action, cancelled when the owner goes.
class Timer {
public:
    explicit Timer(TimerSource& source)
        : m_source(&source) {}
    ~Timer() { cancel(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Replaces any pending action.
    void start(Millis delay, std::function<void()> action);
    void cancel();
    bool isActive() const { return m_id != 0; }

private:
    TimerSource* m_source;
    TimerSource::TimerId m_id = 0;
};

} // namespace orva::core
