#pragma once
// The lifetime of an owner (a widget, a controller, a provider's build): subscriptions added
// to it end when it ends, newest first, and callbacks bound to it never run afterwards, also
// when an asynchronous task completes late.
//
// Work started through the lifetime (track with a starter, or run) is cancelled when it ends:
// its waits on timers and shared futures wake with CancelledError, so nothing is left
// suspended once the owner has gone.
//
//     m_lifetime.add(container.listen(...));
//     m_lifetime.track([&] { return api.unit(id); }, [this](const UnitDetail& u) { show(u); });
//     auto guard = m_lifetime.guard();   // in a coroutine: if (!guard) co_return;

#include "core/async/cancel_scope.h"
#include "core/async/subscription.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orva::core {

// Tells whether a lifetime is still running. Copyable; cheap.
class LifetimeGuard {
public:
    LifetimeGuard() = default;
    bool alive() const { return !m_token.expired(); }
    explicit operator bool() const { return alive(); }

private:
    friend class Lifetime;
    explicit LifetimeGuard(std::weak_ptr<const int> token)
        : m_token(std::move(token)) {}
    std::weak_ptr<const int> m_token;
};

class Lifetime {
public:
    Lifetime()
        : m_token(std::make_shared<const int>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { end(); }

    void add(Subscription subscription);
    void add(std::function<void()> teardown) { add(Subscription(std::move(teardown))); }

    // Ends every subscription, newest first, after marking the lifetime ended (so nothing bound
    // to it runs during the teardown), then cancels the work started under it. The object can
    // be used again for a new lifetime.
    void end();

    // Runs `start` (which starts a task) under this lifetime's cancel scope and gives the task.
    template <class Start> auto run(Start start) const { return m_scope.run(std::move(start)); }
    const CancelScope& scope() const { return m_scope; }

    LifetimeGuard guard() const { return LifetimeGuard(m_token); }
    int size() const { return static_cast<int>(m_subscriptions.size()); }

    // `callback`, made to do nothing once this lifetime has ended.
    template <class F> auto bind(F callback) const {
        return [guard = guard(), callback = std::move(callback)](auto&&... args) mutable {
            if (guard)
                callback(std::forward<decltype(args)>(args)...);
        };
    }

    // Waits for a task and hands its value to `onValue`, or its failure to `onError` (an
    // std::exception_ptr), only while this lifetime runs. Without `onError` a failure is
    // logged with one "[async]" line, as is one that a callback throws. The task is either
    // started already, or started by `start` (a callable giving it) under this lifetime's
    // scope, so that its end cancels it; a cancelled task is neither reported nor retried.
    template <class Task, class OnValue> void track(Task task, OnValue onValue) {
        track(std::move(task), std::move(onValue), [](std::exception_ptr e) { logDropped(e); });
    }
    template <class T, class OnValue, class OnError>
    void track(QCoro::Task<T> task, OnValue onValue, OnError onError) {
        const CancelScope::Enter in(m_scope);
        runTracked(guard(), std::move(task), std::move(onValue), std::move(onError));
    }
    template <class Start, class OnValue, class OnError>
    requires std::is_invocable_v<Start&>
    void track(Start start, OnValue onValue, OnError onError) {
        const CancelScope::Enter in(m_scope);
        runTracked(guard(), start(), std::move(onValue), std::move(onError));
    }

private:
    static void logDropped(std::exception_ptr error);
    static bool isCancellation(std::exception_ptr error);

    template <class T, class OnValue, class OnError>
    static QCoro::Task<void> runTracked(LifetimeGuard guard, QCoro::Task<T> task, OnValue onValue,
                                        OnError onError) {
        // Nothing here may throw out: this coroutine runs detached, and a detached task loses
        // its exception.
        std::exception_ptr failure;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                value.emplace(true);
            } else {
                value.emplace(co_await task);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard || (failure && isCancellation(failure)))
            co_return;
        try {
            if (failure)
                onError(failure);
            else if constexpr (std::is_void_v<T>)
                onValue();
            else
                onValue(std::move(*value));
        } catch (...) {
            logDropped(std::current_exception());
        }
    }

    std::shared_ptr<const int> m_token;
    std::vector<Subscription> m_subscriptions;
    CancelScope m_scope;
};

} // namespace orva::core
