#pragma once
// A result that any number of coroutines can co_await. A QCoro::Task can be awaited only once;
// a SharedFuture is a copyable handle to one outcome (a value or a failure) that every awaiter
// receives: a copy of the value, or the same exception rethrown.
//
// Everything runs on one thread: awaiters are resumed inline, in the order they arrived, by
// whoever settles the promise.

#include "core/async/cancel_scope.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace orva::core {

namespace detail {

template <class T> using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

struct Waiter {
    std::coroutine_handle<> handle;
    CancelHook* hook; // in the waiter's frame
};

template <class T> struct SharedState {
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    std::vector<Waiter> waiters;

    bool settled() const { return value.has_value() || error; }

    void resumeWaiters() {
        // One at a time from the front: a resumed waiter may cancel a scope that wakes a later
        // one (which then leaves the list), or await this state again (settled: no queueing).
        while (!waiters.empty()) {
            const Waiter next = waiters.front();
            waiters.erase(waiters.begin());
            next.hook->release();
            const CancelScope::Enter in(next.hook->scope());
            next.handle.resume();
        }
    }
    void drop(std::coroutine_handle<> handle) {
        std::erase_if(waiters, [handle](const Waiter& w) { return w.handle == handle; });
    }
};

} // namespace detail

template <class T> class SharedFuture;

// The writing side of a SharedFuture. Only the first outcome counts.
template <class T> class SharedPromise {
public:
    SharedPromise()
        : m_state(std::make_shared<detail::SharedState<T>>()) {}

    SharedFuture<T> future() const { return SharedFuture<T>(m_state); }
    bool isSettled() const { return m_state->settled(); }

    // Returns false (and changes nothing) when an outcome is already set.
    template <class... V> bool setValue(V&&... value) {
        if (m_state->settled())
            return false;
        if constexpr (std::is_void_v<T>)
            m_state->value.emplace();
        else
            m_state->value.emplace(std::forward<V>(value)...);
        auto keep = m_state;
        keep->resumeWaiters();
        return true;
    }

    bool setError(std::exception_ptr error) {
        if (m_state->settled())
            return false;
        m_state->error = error ? error : std::make_exception_ptr(std::logic_error("empty failure"));
        auto keep = m_state;
        keep->resumeWaiters();
        return true;
    }

private:
    std::shared_ptr<detail::SharedState<T>> m_state;
};

template <class T> class SharedFuture {
public:
    using value_type = T;

    // A future of nothing: awaiting it fails. Use SharedPromise or the factories.
    SharedFuture() = default;

    // Shares the outcome of `task` (which QCoro has already started).
    static SharedFuture fromTask(QCoro::Task<T> task) {
        SharedPromise<T> promise;
        settleFrom(promise, std::move(task));
        return promise.future();
    }
    static SharedFuture failed(std::exception_ptr error) {
        SharedPromise<T> promise;
        promise.setError(error);
        return promise.future();
    }
    template <class... V> static SharedFuture ready(V&&... value) {
        SharedPromise<T> promise;
        promise.setValue(std::forward<V>(value)...);
        return promise.future();
    }

    bool isValid() const { return m_state != nullptr; }
    bool isReady() const { return m_state && m_state->settled(); }
    bool hasError() const { return m_state && m_state->error; }

    // Awaiting gives a copy of the value, or rethrows the failure; CancelledError once the
    // scope it was awaited in is cancelled.
    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::SharedState<T>> state;
            CancelHook hook{};
            bool await_ready() const noexcept { return !state || state->settled(); }
            bool await_suspend(std::coroutine_handle<> handle) {
                const bool joined = hook.join([this, handle] {
                    state->drop(handle);
                    const CancelScope::Enter in(hook.scope());
                    handle.resume();
                });
                if (!joined)
                    return false;
                state->waiters.push_back({handle, &hook});
                return true;
            }
            T await_resume() const {
                if (hook.cancelled())
                    throw CancelledError();
                if (!state)
                    throw std::logic_error("awaiting an empty SharedFuture");
                if (state->error)
                    std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>)
                    return *state->value;
            }
        };
        return Awaiter{m_state};
    }

    // The same outcome as a task (for APIs that take a QCoro::Task).
    QCoro::Task<T> task() const {
        const SharedFuture self = *this;
        co_return co_await self;
    }

private:
    friend class SharedPromise<T>;
    explicit SharedFuture(std::shared_ptr<detail::SharedState<T>> state)
        : m_state(std::move(state)) {}

    static QCoro::Task<void> settleFrom(SharedPromise<T> promise, QCoro::Task<T> task) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                promise.setValue();
            } else {
                promise.setValue(co_await task);
            }
        } catch (...) {
            promise.setError(std::current_exception());
        }
    }

    std::shared_ptr<detail::SharedState<T>> m_state;
};

} // namespace orva::core
