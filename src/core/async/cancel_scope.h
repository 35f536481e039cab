#pragma once
// Ending suspended work with its owner. Work started while a scope is current belongs to it:
// the toolkit's awaiters (delay, SharedFuture, withTimeout, queued resumes) join the current
// scope when they suspend and make it current again when they resume, so a coroutine stays in
// the scope it was started in. Cancelling the scope wakes each of them with CancelledError, so
// the frames unwind and free instead of waiting forever for a timer or an answer that will
// never come. Everything runs on one thread.
//
//     m_scope.run([&] { return api.unit(id); });  // awaits inside belong to m_scope
//     m_scope.cancel();                            // ... and end here

#include <QtGlobal>

#include <functional>
#include <memory>
#include <stdexcept>

namespace orva::core {

// The failure a cancelled awaiter resumes with.
class CancelledError : public std::runtime_error {
public:
    CancelledError()
        : std::runtime_error("cancelled") {}
};

class CancelScope {
public:
    using HookId = quint64;
    struct State; // opaque

    // A new scope that is not cancelled.
    CancelScope();
    // Copies share one scope.
    CancelScope(const CancelScope&) = default;
    CancelScope& operator=(const CancelScope&) = default;

    // Wakes every awaiter suspended under the scope, oldest first; awaits that start later
    // under it fail at once. Later calls do nothing.
    void cancel() const;
    bool isCancelled() const;
    // Awaiters suspended under the scope now.
    int pending() const;

    // The scope of the work running now; an empty one (false) outside any scope.
    static CancelScope current();
    explicit operator bool() const { return m_state != nullptr; }

    // Makes a scope (or none, when empty) current until it goes.
    class Enter {
    public:
        explicit Enter(const CancelScope& scope);
        ~Enter();
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        std::shared_ptr<State> m_previous;
    };

    // Runs `start` with this scope current and gives what it returns (a started task).
    template <class F> decltype(auto) run(F&& start) const {
        const Enter entered(*this);
        return std::forward<F>(start)();
    }

    // For awaiters: `wake` runs once when the scope is cancelled, unless unhooked first. 0 on
    // an empty scope.
    HookId hook(std::function<void()> wake) const;
    void unhook(HookId id) const;

private:
    friend class CancelHook;
    struct Empty {};
    explicit CancelScope(Empty) {}
    std::shared_ptr<State> m_state;
};

// An awaiter's membership of the scope current when it suspended, and of its owner's scope
// when one is given: on cancellation of either, `wake` runs (once); a normal resumption makes
// the current scope current again around handle.resume().
class CancelHook {
public:
    CancelHook() = default;
    explicit CancelHook(CancelScope owner)
        : m_owner(std::move(owner)) {}
    ~CancelHook() { release(); }
    // Movable until joined (awaiters are moved into the frame before they suspend).
    CancelHook(CancelHook&& other) noexcept
        : m_scope(other.m_scope)
        , m_owner(other.m_owner)
        , m_cancelled(other.m_cancelled) {
        Q_ASSERT(other.m_id == 0 && other.m_ownerId == 0);
    }
    CancelHook& operator=(CancelHook&&) = delete;

    // Joins the scopes. False when one of them has already been cancelled (nothing joined).
    bool join(std::function<void()> wake);
    // Leaves the scopes; a later cancellation no longer wakes.
    void release();
    const CancelScope& scope() const { return m_scope; }
    bool cancelled() const { return m_cancelled; }

private:
    void fire();

    CancelScope m_scope = CancelScope::current();
    CancelScope m_owner = CancelScope::current(); // the same unless given
    CancelScope::HookId m_id = 0;
    CancelScope::HookId m_ownerId = 0;
    std::function<void()> m_wake;
    bool m_cancelled = false;
};

} // namespace orva::core
