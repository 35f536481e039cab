#pragma once
// Waiting on a timer source: virtual time under ManualClock, Qt timers under SystemClock.

#include "core/async/cancel_scope.h"
#include "core/async/shared_future.h"
#include "core/time/clock.h"

#include <stdexcept>

namespace orva::core {

namespace detail {
struct DelayAwaiter {
    TimerSource& timers;
    Millis duration;
    CancelHook hook{};
    TimerSource::TimerId timer = 0;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        const bool joined = hook.join([this, handle] {
            timers.cancelTimer(timer);
            const CancelScope::Enter in(hook.scope());
            handle.resume();
        });
        if (!joined)
            return false; // the scope has ended: fail at once
        timer = timers.startTimer(duration, [this, handle] {
            hook.release();
            const CancelScope::Enter in(hook.scope());
            handle.resume();
        });
        return true;
    }
    void await_resume() const {
        if (hook.cancelled())
            throw CancelledError();
    }
};
} // namespace detail

// Completes `duration` after the call (0 = on the next turn of the timer source), or fails with
// CancelledError once the scope it was awaited in is cancelled. The timer source must outlive
// the wait.
inline detail::DelayAwaiter delay(TimerSource& timers, Millis duration) {
    return detail::DelayAwaiter{timers, duration};
}
// The same, also ended by `owner` (the scope of the object that waits, e.g. a service whose
// going must end its pauses).
inline detail::DelayAwaiter delay(TimerSource& timers, Millis duration, CancelScope owner) {
    return detail::DelayAwaiter{timers, duration, CancelHook(std::move(owner))};
}

// The failure of withTimeout when the time runs out first.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError()
        : std::runtime_error("timed out") {}
};

// The outcome of `task`, or TimeoutError when it has not finished `limit` after the call.
// The task itself keeps running; its late outcome is dropped. `timers` must outlive the wait.
template <class T>
QCoro::Task<T> withTimeout(TimerSource& timers, Millis limit, QCoro::Task<T> task) {
    SharedPromise<T> promise;
    const SharedFuture<T> outcome = promise.future();
    const auto timer = timers.startTimer(
        limit, [promise]() mutable { promise.setError(std::make_exception_ptr(TimeoutError())); });
    [](SharedPromise<T> target, QCoro::Task<T> running) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await running;
                target.setValue();
            } else {
                target.setValue(co_await running);
            }
        } catch (...) {
            target.setError(std::current_exception());
        }
    }(promise, std::move(task));
    if (!outcome.isReady()) {
        try {
            co_await outcome;
        } catch (const CancelledError&) {
            timers.cancelTimer(timer); // the waiting ended with its owner
            throw;
        } catch (...) {
        }
    }
    timers.cancelTimer(timer);
    co_return co_await outcome;
}

} // namespace orva::core
