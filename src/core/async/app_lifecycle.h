#pragma once
// The application lifecycle as the usage tracker and the session scope see it: resumed
// (shown and focused), inactive (shown, not focused), hidden (every window minimised or
// hidden), paused (suspended by the system) and detached (no window any more, or quitting).
// The Qt-backed source lives in the platform layer; tests use ManualAppLifecycle.

#include "core/async/listeners.h"

#include <QString>
#include <Qt>

#include <optional>

namespace orva::core {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

QString lifecycleStateName(AppLifecycleState state);

// What the windows of the application look like at one moment.
struct WindowPresence {
    bool anyShown = false;  // a top-level window is visible and not minimised
    bool anyExists = false; // a top-level window exists (shown, minimised or hidden)
    bool everShown = false; // a top-level window has been shown since start
    bool quitting = false;  // the application is shutting down
};

// The lifecycle state for Qt's application state and the windows; none while no window has
// been shown yet (the start, before the first frame).
std::optional<AppLifecycleState> lifecycleStateFor(Qt::ApplicationState state,
                                                   const WindowPresence& windows);

// A source of the current lifecycle state and of its changes.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;

    // None until the state is first known.
    std::optional<AppLifecycleState> state() const { return m_state; }
    // Called with every change (never with the state already in effect).
    Subscription listen(std::function<void(AppLifecycleState)> onChange) {
        return m_listeners.add([cb = std::move(onChange)](const AppLifecycleState& s) { cb(s); });
    }

protected:
    void publish(AppLifecycleState state);

private:
    std::optional<AppLifecycleState> m_state;
    Listeners<AppLifecycleState> m_listeners;
};

// For tests and for runs without windows: the state changes when told.
class ManualAppLifecycle final : public AppLifecycle {
public:
    ManualAppLifecycle() = default;
    explicit ManualAppLifecycle(AppLifecycleState initial) { publish(initial); }
    void set(AppLifecycleState state) { publish(state); }
};

} // namespace orva::core
