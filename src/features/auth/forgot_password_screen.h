#pragma once
// The first step of a forgotten password: the pupil's address, a request for a six-digit
// code mailed to it, then the reset screen for that address. A pupil who holds a code already
// goes straight on without a request.

#include "core/async/lifetime.h"

#include <QWidget>

#include <exception>
#include <optional>

namespace orva::ui {
class AppTextField;
class AuthErrorBanner;
class KitButton;
class PrimaryButton;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::auth {

class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    // `email`: the address typed on the sign-in screen, if any.
    ForgotPasswordScreen(ui::ScreenContext& context, const std::optional<QString>& email,
                         QWidget* parent = nullptr);
    ~ForgotPasswordScreen() override;

    ui::AppTextField* emailField() const { return m_email; }
    ui::PrimaryButton* sendButton() const { return m_send; }
    ui::KitButton* haveCodeButton() const { return m_haveCode; }
    ui::AuthErrorBanner* banner() const { return m_banner; }

    void send();
    void haveCode();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool coolingDown() const;
    // The trimmed address when the field is valid; the field shows its message otherwise.
    std::optional<QString> validEmail();
    void openReset(const QString& email);
    void render();

    ui::ScreenContext& m_context;
    ui::AuthErrorBanner* m_banner;
    QWidget* m_bannerGap;
    ui::AppTextField* m_email;
    ui::PrimaryButton* m_send;
    ui::KitButton* m_haveCode;
    std::exception_ptr m_error;
    bool m_sending = false;
    bool m_focusOnShow = true;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::auth
