/*
 * Combines the shared authentication frame with a form of its own and holds the state from which
 * render() sets both. The accessors return the live widgets, while submit() and openLink() can
 * also be started from outside. Answers that arrive later are tied to m_lifetime, and busy() joins
 * this form's request with the Google sign-in so that submit() starts nothing while either runs.
 */
#pragma once
// Creating an account with name, e-mail and password once the terms are accepted, or through
// Google where it is offered. A success signs the pupil in, and the auth gate takes over: the
// screen itself never navigates after it.

#include "core/async/lifetime.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_form_frame.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
class PrimaryButton;
}

namespace orva::features::auth {

class RegisterScreen : public QWidget {
    Q_OBJECT
public:
    explicit RegisterScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~RegisterScreen() override;

    ui::AppTextField* nameField() const { return m_name; }
    ui::AppTextField* emailField() const { return m_email; }
    PasswordField* passwordField() const { return m_password; }
    // Do not keep this pointer: setLinks() deletes the checkbox and creates another when the links
    // change.
    TermsCheckbox* terms() const { return m_terms; }
    ui::PrimaryButton* submitButton() const { return m_submit; }
    ui::KitButton* signInButton() const { return m_signIn; }
    ui::KitText* intro() const { return m_frame.subtitle(); }
    ui::AuthErrorBanner* banner() const { return m_frame.banner(); }
    GoogleAuthSection* googleSection() const { return m_frame.google(); }
    OrDivider* divider() const { return m_frame.divider(); }
    QWidget* form() const { return m_form; }
    ui::KitText* unavailableNote() const { return m_frame.unavailable(); }

    void submit();
    void openLink(const QString& link);

private:
    QWidget* buildForm();
    void followSettings();
    bool busy() const { return m_submitting || m_frame.googleBusy(); }
    void showError(std::exception_ptr error);
    void clearFieldError(const QString& name);
    // Must run at least once before the form can be submitted, because it creates the checkbox.
    void setLinks(std::optional<QString> terms, std::optional<QString> privacy);
    void goBack();
    void render();

    // Held by reference, so the context has to outlive the screen.
    ui::ScreenContext& m_context;
    AuthFrame m_frame;
    QWidget* m_form;
    ui::AppTextField* m_name;
    ui::AppTextField* m_email;
    PasswordField* m_password;
    QVBoxLayout* m_termsSlot;
    // Null until the first setLinks(), which is why render() tests it.
    TermsCheckbox* m_terms = nullptr;
    ui::PrimaryButton* m_submit;
    QWidget* m_unavailableGap;
    ui::KitButton* m_signIn;

    std::optional<QString> m_termsLink, m_privacyLink;
    // Tells links that were set and are absent from links never set; both look like two empty
    // optionals.
    bool m_linksKnown = false;
    // Service messages by the service's field name, such as "email". The local validators do not
    // write here.
    QHash<QString, QStringList> m_fieldErrors;
    bool m_termsAccepted = false, m_submitting = false;
    bool m_emailOn = true;
    // Declared last and so destroyed first, before the fields that its callbacks use.
    core::Lifetime m_lifetime;
};

} // namespace orva::features::auth
