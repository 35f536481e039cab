#pragma once
// Notifiers: objects that hold a state and publish a new immutable value on every change.
// The provider graph owns them (see notifier_provider.h): `build` computes the state on first
// use and again whenever something it watched changes or it is invalidated; the notifier
// object itself stays the same across rebuilds.
//
//     class NetworkStatusNotifier : public Notifier<NetworkState> {
//     public:
//         void report(bool online) { ... setState(next); }
//     protected:
//         NetworkState build(Ref& ref) override { m_clock = ...; return {}; }
//     };
//
// An operation that awaits keeps the notifier alive with `auto self = retain();` and checks
// `mounted()` after each co_await: once the provider is gone, setState does nothing. What it
// needs of the graph after a co_await goes through ref() (when mounted) or a ContainerHandle
// taken before, never a container reference kept across the wait.

#include "state/future_provider.h"
#include "state/notifier_base.h"

namespace orva::state {

// A notifier of a synchronous state S.
template <class S> class Notifier : public NotifierBase {
public:
    using StateType = S;
    static constexpr bool kAsync = false;

    // The current state. Throws ProviderDisposedError once the provider is gone.
    const S& state() const { return cast().value(); }

protected:
    virtual S build(Ref& ref) = 0;
    // Publishes `next` when it differs from the current state; nothing once unmounted.
    void setState(S next) {
        if (mounted())
            cast().publish(std::move(next));
    }

private:
    friend struct detail::NotifierAccess;
    detail::ValueElement<S>& cast() const {
        return static_cast<detail::ValueElement<S>&>(*element());
    }
};

// A notifier of an asynchronous state: the provider's value is AsyncValue<S>.
template <class S> class AsyncNotifier : public NotifierBase {
public:
    using StateType = S;
    static constexpr bool kAsync = true;

    const AsyncValue<S>& state() const { return cast().value(); }
    // The outcome of the current computation.
    core::SharedFuture<S> future() const { return cast().future(true); }

protected:
    virtual QCoro::Task<S> build(Ref& ref) = 0;
    // Publishes `next`; data or an error also completes a pending future().
    void setState(AsyncValue<S> next) {
        if (mounted())
            cast().publishFinal(std::move(next));
    }
    void setData(S value) { setState(AsyncValue<S>::data(std::move(value))); }

private:
    friend struct detail::NotifierAccess;
    detail::FutureElement<S>& cast() const {
        return static_cast<detail::FutureElement<S>&>(*element());
    }
};

// The notifier of a state provider: a value that callers set.
template <class T> class StateController final : public Notifier<T> {
public:
    explicit StateController(std::function<T(Ref&)> initial)
        : m_initial(std::move(initial)) {}
    void set(T value) { this->setState(std::move(value)); }
    template <class F> void update(F change) { set(change(this->state())); }

protected:
    T build(Ref& ref) override { return m_initial(ref); }

private:
    std::function<T(Ref&)> m_initial;
};

namespace detail {
struct NotifierAccess {
    template <class N> static auto build(N& notifier, Ref& ref) {
        using Base = std::conditional_t<N::kAsync, AsyncNotifier<typename N::StateType>,
                                        Notifier<typename N::StateType>>;
        return static_cast<Base&>(notifier).build(ref);
    }
    static void attach(NotifierBase& notifier, Element& element) { notifier.m_element = &element; }
};
} // namespace detail

} // namespace orva::state
