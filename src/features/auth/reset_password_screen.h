#pragma once
// The second step of a forgotten password: the six-digit code, checked by the service as soon
// as it is complete, then the new password. A resend asks for another code, held back by a
// countdown per address that outlives the screen.

#include "core/async/lifetime.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <exception>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
class AuthErrorBanner;
class PrimaryButton;
class SizeReveal;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::auth {

class AuthEmphasisText;
class OtpBoxes;
class PasswordField;
class ResendCountdown;
class ResetCodeStatus;

class ResetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    ResetPasswordScreen(ui::ScreenContext& context, const QString& email,
                        QWidget* parent = nullptr);
    ~ResetPasswordScreen() override;

    const QString& email() const { return m_address; }
    AuthEmphasisText* instructions() const { return m_instructions; }
    OtpBoxes* codeBoxes() const { return m_code; }
    ResetCodeStatus* codeStatus() const { return m_status; }
    ui::AuthErrorBanner* banner() const { return m_banner; }
    ResendCountdown* countdown() const { return m_countdown; }
    ui::SizeReveal* passwordSection() const { return m_section; }
    PasswordField* newPasswordField() const { return m_newPassword; }
    PasswordField* confirmationField() const { return m_confirmation; }
    ui::PrimaryButton* submitButton() const { return m_submit; }
    const std::optional<QString>& verifiedCode() const { return m_verified; }
    bool codeRejected() const { return m_rejected; }

    void submit();
    void resend();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool coolingDown() const;
    void onCodeChanged(const QString& code);
    void verify(const QString& code);
    void rejectCode();
    void restartCountdown(std::chrono::milliseconds cooldown);
    void render();

    ui::ScreenContext& m_context;
    QString m_address;
    AuthEmphasisText* m_instructions;
    OtpBoxes* m_code;
    ResetCodeStatus* m_status;
    ui::AuthErrorBanner* m_banner;
    QWidget* m_bannerGap;
    QVBoxLayout* m_countdownSlot;
    ResendCountdown* m_countdown = nullptr;
    ui::SizeReveal* m_section;
    PasswordField* m_newPassword;
    PasswordField* m_confirmation;
    ui::PrimaryButton* m_submit;

    std::optional<QString> m_verified;
    // The code whose check runs: only an answer for the code on screen counts.
    std::optional<QString> m_checking;
    bool m_rejected = false, m_submitting = false, m_resending = false;
    std::exception_ptr m_error;
    QHash<QString, QStringList> m_fieldErrors;
    bool m_focusOnShow = true;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::auth
