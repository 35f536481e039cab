#pragma once
// The one way a widget or another long-lived object subscribes to a provider (or to a value
// outside the graph that tells its own listeners, below):
//
//     state::follow(m_lifetime, container, unitProvider(unitId),
//                   [this](const AsyncValue<UnitDetail>& v) { render(v); });
//
// The callback runs at once with the current value and then on every change; the provider
// stays alive while `lifetime` runs, and the subscription ends with it (nothing runs during or
// after its teardown). A callback taking `const AsyncValue<T>&` for a synchronous provider
// also hears of a build that threw (see ProviderContainer::listen).

#include "core/async/lifetime.h"
#include "state/provider_container.h"

#include <concepts>
#include <memory>
#include <utility>

namespace orva::state {

namespace detail {
// `callback`, silenced once its lifetime ends; callable exactly as `callback` is, so that
// listen still tells (next), (previous, next) and AsyncValue listeners apart.
template <class F> struct GuardedListener {
    core::LifetimeGuard guard;
    F callback;
    template <class... Args>
    requires std::invocable<F&, Args...>
    void operator()(Args&&... args) {
        if (guard)
            callback(std::forward<Args>(args)...);
    }
};
} // namespace detail

template <class P, class F>
void follow(core::Lifetime& lifetime, ProviderContainer& container, const P& provider, F callback) {
    lifetime.add(container.listen(provider,
                                  detail::GuardedListener<F>{lifetime.guard(), std::move(callback)},
                                  ListenFlag::fireImmediately));
}

// A value kept outside the container that tells its own listeners (a lab controller's ticks
// and events): `value()` now, and `listen(callback)` for each change until the Subscription
// it gives ends.
template <class S>
concept SelfNotifying = requires(S& source) {
    source.value();
    {
        source.listen([](const auto&) {})
        } -> std::same_as<core::Subscription>;
};

// Follows such a value the way a provider is followed: at once with its current value, then
// on every change, until `lifetime` ends (and not during its teardown). One `callback` object
// takes every call, so it may keep state of its own.
template <SelfNotifying S, class F> void follow(core::Lifetime& lifetime, S& source, F callback) {
    auto listener = std::make_shared<detail::GuardedListener<F>>(
        detail::GuardedListener<F>{lifetime.guard(), std::move(callback)});
    lifetime.add(source.listen([listener](const auto& value) { (*listener)(value); }));
    (*listener)(source.value());
}

} // namespace orva::state
