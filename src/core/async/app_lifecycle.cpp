/*
 * Reduces Qt's application state and a snapshot of the windows to one lifecycle state, and passes
 * a state on to listeners only when it differs from the last. The mapping's tests stand in order
 * of precedence: the first that matches decides.
 */
#include "core/async/app_lifecycle.h"

namespace orva::core {

QString lifecycleStateName(AppLifecycleState state) {
    switch (state) {
    case AppLifecycleState::resumed:
        return QStringLiteral("resumed");
    case AppLifecycleState::inactive:
        return QStringLiteral("inactive");
    case AppLifecycleState::hidden:
        return QStringLiteral("hidden");
    case AppLifecycleState::paused:
        return QStringLiteral("paused");
    case AppLifecycleState::detached:
        return QStringLiteral("detached");
    }
    return {};
}

std::optional<AppLifecycleState> lifecycleStateFor(Qt::ApplicationState state,
                                                   const WindowPresence& windows) {
    if (windows.quitting)
        return AppLifecycleState::detached;
    if (!windows.everShown)
        return std::nullopt;
    if (!windows.anyExists)
        return AppLifecycleState::detached;
    if (state == Qt::ApplicationSuspended)
        return AppLifecycleState::paused;
    // With Qt reporting active but every window minimised, anyShown is false and the result is
    // hidden, not resumed.
    if (state == Qt::ApplicationHidden || !windows.anyShown)
        return AppLifecycleState::hidden;
    // Desktop systems report "inactive" whenever another program has the focus: the window is
    // still on screen, so this stays distinct from hidden.
    return state == Qt::ApplicationActive ? AppLifecycleState::resumed
                                          : AppLifecycleState::inactive;
}

void AppLifecycle::publish(AppLifecycleState state) {
    if (m_state == state)
        return;
    // Stored before notifying, so a listener that reads state() sees the new value.
    m_state = state;
    m_listeners.notify(state);
}

} // namespace orva::core
