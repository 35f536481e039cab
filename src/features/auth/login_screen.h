#pragma once
// What the auth gate shows while nobody is signed in: remembered accounts, Google, a device
// profile and e-mail with password, each switched by the app configuration. It never
// navigates on success: the new session state replaces it.

#include "core/async/lifetime.h"
#include "core/device/device_accounts.h"
#include "features/auth/auth_ui_state.h"

#include <QWidget>

#include <exception>
#include <optional>

namespace orva::ui {
class AppTextField;
class AuthErrorBanner;
class KitButton;
class KitText;
class PrimaryButton;
struct ScreenContext;
} // namespace orva::ui
namespace orva::models {
struct AppConfigData;
}

namespace orva::features::auth {

class DeviceAccountsSection;
class GoogleAuthSection;
class OrDivider;
class PasswordField;

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    // `reason`: why the last session ended, or null.
    LoginScreen(ui::ScreenContext& context, std::exception_ptr reason = nullptr,
                QWidget* parent = nullptr);
    ~LoginScreen() override;
    // A new reason object from the gate is shown again.
    void setReason(std::exception_ptr reason);

    ui::AppTextField* emailField() const { return m_email; }
    PasswordField* passwordField() const { return m_password; }
    ui::PrimaryButton* submitButton() const { return m_submit; }
    ui::KitButton* deviceButton() const { return m_deviceButton; }
    ui::KitButton* forgotButton() const { return m_forgot; }
    ui::KitButton* registerButton() const { return m_register; }
    ui::AuthErrorBanner* banner() const { return m_banner; }
    DeviceAccountsSection* accountsSection() const { return m_accounts; }
    GoogleAuthSection* googleSection() const { return m_google; }
    OrDivider* divider() const { return m_divider; }
    ui::KitText* unavailableNote() const { return m_unavailable; }
    QWidget* content() const { return m_content; }

    void submit();
    void deviceLogin();

private:
    QWidget* buildDeviceBlock();
    QWidget* buildEmailForm();
    void followSettings();
    bool busy() const { return m_signingIn || m_googleBusy || m_deviceBusy; }
    bool coolingDown() const;
    void showError(std::exception_ptr error);
    void clearError();
    void pickAccount(const core::DeviceAccount& account);
    void removeAccount(const core::DeviceAccount& account);
    void openForgot();
    void openRegister();
    void render();

    ui::ScreenContext& m_context;
    QWidget* m_content;
    ui::AuthErrorBanner* m_banner;
    QWidget* m_bannerGap;
    DeviceAccountsSection* m_accounts;
    QWidget* m_accountsGap;
    GoogleAuthSection* m_google;
    QWidget* m_deviceGap;
    QWidget* m_deviceBlock;
    ui::KitButton* m_deviceButton;
    OrDivider* m_divider;
    QWidget* m_form;
    ui::AppTextField* m_email;
    PasswordField* m_password;
    ui::KitButton* m_forgot;
    ui::PrimaryButton* m_submit;
    ui::KitButton* m_register;
    ui::KitText* m_unavailable;

    std::exception_ptr m_reason, m_error;
    bool m_reasonDismissed = false;
    bool m_signingIn = false, m_googleBusy = false, m_deviceBusy = false;
    bool m_emailOn = true, m_deviceOn = true;
    std::optional<GoogleSignInStatus> m_googleStatus; // none while loading or failed
    QList<core::DeviceAccount> m_accountList;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::auth
