#pragma once
// The controller's small observable values. They are followed like every other value of the
// app, for the follower's lifetime:
//
//     state::follow(m_lifetime, controller.uiTick, [this](int) { render(); });

#include "core/async/listeners.h"
#include "core/async/subscription.h"

#include <functional>
#include <utility>

namespace orva::features::lab {

template <class T> class LabValueNotifier {
public:
    explicit LabValueNotifier(T initial = {})
        : m_value(std::move(initial)) {}
    LabValueNotifier(const LabValueNotifier&) = delete;
    LabValueNotifier& operator=(const LabValueNotifier&) = delete;

    const T& value() const { return m_value; }
    // Listeners hear of a value that differs; `always` tells them of an equal one too.
    void set(T next, bool always = false) {
        if (!always && m_value == next)
            return;
        m_value = std::move(next);
        m_listeners.notify(m_value);
    }
    // Each new value until the subscription ends (state::follow keeps it in a lifetime).
    [[nodiscard]] core::Subscription listen(std::function<void(const T&)> callback) {
        return m_listeners.add(std::move(callback));
    }

private:
    T m_value;
    core::Listeners<T> m_listeners;
};

// A counter that listeners follow: each bump is a change.
class LabTickNotifier : public LabValueNotifier<int> {
public:
    void bump() { set(value() + 1); }
};

} // namespace orva::features::lab
