#pragma once
// What the auth gate shows while nobody is signed in: remembered accounts, Google, a device
// profile and e-mail with password, each switched by the app configuration. It never
// navigates on success: the new session state replaces it.

#include "core/async/lifetime.h"
#include "core/device/device_accounts.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_form_frame.h"

#include <QWidget>

#include <exception>

namespace orva::ui {
class PrimaryButton;
}

namespace orva::features::auth {

class DeviceAccountsSection;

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
    ui::AuthErrorBanner* banner() const { return m_frame.banner(); }
    DeviceAccountsSection* accountsSection() const { return m_accounts; }
    GoogleAuthSection* googleSection() const { return m_frame.google(); }
    OrDivider* divider() const { return m_frame.divider(); }
    ui::KitText* unavailableNote() const { return m_frame.unavailable(); }
    QWidget* content() const { return m_frame.content(); }

    void submit();
    void deviceLogin();

private:
    QWidget* buildDeviceBlock();
    QWidget* buildEmailForm();
    void followSettings();
    bool busy() const { return m_signingIn || m_frame.googleBusy() || m_deviceBusy; }
    void showError(std::exception_ptr error);
    void clearError();
    void pickAccount(const core::DeviceAccount& account);
    void removeAccount(const core::DeviceAccount& account);
    void openForgot();
    void openRegister();
    void render();

    ui::ScreenContext& m_context;
    std::exception_ptr m_reason;
    AuthFrame m_frame;
    DeviceAccountsSection* m_accounts;
    QWidget* m_accountsGap;
    QWidget* m_deviceGap;
    QWidget* m_deviceBlock;
    ui::KitButton* m_deviceButton;
    QWidget* m_form;
    ui::AppTextField* m_email;
    PasswordField* m_password;
    ui::KitButton* m_forgot;
    ui::PrimaryButton* m_submit;
    ui::KitButton* m_register;

    bool m_reasonDismissed = false;
    bool m_signingIn = false, m_deviceBusy = false;
    bool m_emailOn = true, m_deviceOn = true;
    QList<core::DeviceAccount> m_accountList;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::auth
