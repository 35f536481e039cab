#pragma once
// What the app shows once the start-up gate lets the pupil through: the splash while the
// sign-in state loads, the session error screen, sign-in, first-run onboarding, or the shell
// inside the session scope. A change between signed in and signed out resets the shell's tab,
// releases the bottom bar and closes every page pushed over the gates.

#include "core/async/lifetime.h"
#include "providers/auth_state.h"
#include "state/async_value.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace orva::ui {
class ErrorStateView;
struct ScreenContext;
} // namespace orva::ui

namespace orva::app {

class GateFrame;

class AuthGate : public QWidget {
    Q_OBJECT
public:
    explicit AuthGate(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~AuthGate() override;
    // A SplashScreen, SessionErrorScreen, LoginScreen, the onboarding page or a SessionScope.
    QWidget* current() const;

private:
    using Auth = state::AsyncValue<providers::AuthState>;
    void onAuth(const Auth* previous, const Auth& next);
    void rebuild();

    ui::ScreenContext& m_context;
    GateFrame* m_frame;
    Auth m_auth;
    bool m_needsOnboarding = false;
    core::Lifetime m_lifetime;
};

// The session state could not be built: a title, a hint and the error view with its retry.
class SessionErrorScreen : public QWidget {
    Q_OBJECT
public:
    SessionErrorScreen(std::exception_ptr error, std::function<void()> onRetry,
                       QWidget* parent = nullptr);
    ui::ErrorStateView* errorView() const { return m_view; }

private:
    ui::ErrorStateView* m_view;
};

} // namespace orva::app
