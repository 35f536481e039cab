#pragma once
// The one way a widget or another long-lived object subscribes to a provider:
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

} // namespace orva::state
