#pragma once
// The Google sign-in control of the sign-in and registration screens: runs the sign-in,
// reports busy and failures to the screen, and once the service says Google sign-in is not
// set up, stops offering it for the rest of the run.

#include "core/async/lifetime.h"
#include "features/auth/auth_ui_state.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::auth {

class GoogleSignInButton;

class GoogleAuthSection : public QWidget {
    Q_OBJECT
public:
    GoogleAuthSection(state::ProviderContainer& container, std::function<void(bool)> onBusy,
                      std::function<void(std::exception_ptr)> onError, QWidget* parent = nullptr);
    void setSectionEnabled(bool enabled);
    bool isBusy() const { return m_busy; }
    // A remembered Google account was picked.
    void start() { onTap(); }
    GoogleSignInButton* button() const { return m_button; }

private:
    void onTap();
    void setBusy(bool busy);
    void refresh();

    state::ProviderContainer& m_container;
    std::function<void(bool)> m_onBusy;
    std::function<void(std::exception_ptr)> m_onError;
    GoogleSignInButton* m_button;
    GoogleSignInStatus m_status = GoogleSignInStatus::available;
    bool m_enabled = true, m_busy = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::auth
