/*
 * Shows the ways to sign in and keeps them in step with the configuration, the saved accounts and
 * the Google status. Subscriptions and button handlers store what changed and then call render,
 * the one place that sets visibility, enabled state and the banner. Email and device sign-in go
 * through the auth notifier, and their handlers return early while busy() holds. A device sign-in
 * refused for want of a name leads to the profile sheet; its other failures go to the banner.
 */
#include "features/auth/login_screen.h"

#include "core/network/api_exception.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_form_frame.h"
#include "features/auth/widgets/auth_page.h"
#include "features/auth/widgets/device_accounts_section.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "features/auth/widgets/google_auth_section.h"
#include "l10n/tr.h"
#include "l10n/validators.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "providers/device_accounts_notifier.h"
#include "state/follow.h"
#include "state/provider.h"
#include "state/provider_container.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QDebug>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orva::features::auth {

using l10n::Tr;

namespace {

// What the form offers besides Google: the sign-in ways the configuration allows (each counts
// as on until a configuration says otherwise) and the accounts saved on this computer.
struct LoginChoices {
    bool emailOn = true;
    bool deviceOn = true;
    QList<core::DeviceAccount> accounts;

    bool operator==(const LoginChoices&) const = default;
};

const state::Provider<LoginChoices> loginChoicesProvider(state::autoDispose, [](state::Ref& ref) {
    LoginChoices choices;
    const auto config = ref.watch(providers::appConfigProvider);
    // Two tests, because valueOrNull gives a pointer to an optional: the first fails while there
    // is no value, the second when the value is empty. Either way both switches stay true.
    if (const auto* data = config.valueOrNull(); data && *data) {
        choices.emailOn = (*data)->features.emailLogin;
        choices.deviceOn = (*data)->features.deviceLogin;
    }
    choices.accounts = ref.watch(providers::deviceAccountsProvider);
    return choices;
});

} // namespace

LoginScreen::LoginScreen(ui::ScreenContext& context, std::exception_ptr reason, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_reason(std::move(reason))
    , m_frame(
          *this, context, "auth.login.welcome", "auth.login.subtitle", [this] { render(); },
          [this](std::exception_ptr error) { showError(std::move(error)); }) {
    m_accounts =
        new DeviceAccountsSection([this](const auto& a) { pickAccount(a); },
                                  [this](const auto& a) { removeAccount(a); }, m_frame.content());
    m_frame.column().addWidget(m_accounts);
    m_accountsGap = m_frame.addGap(ui::AppSpacing::xl);
    // Only sets the flag; the reason leaves the banner at the next render.
    m_frame.addGoogle([this] { m_reasonDismissed = true; });
    m_deviceGap = m_frame.addGap(ui::AppSpacing::md);
    m_frame.column().addWidget(buildDeviceBlock());
    m_frame.addDivider();
    m_frame.column().addWidget(buildEmailForm());
    m_frame.addUnavailable()->setContentsMargins(ui::AppSpacing::symmetric(0, ui::AppSpacing::lg));
    m_frame.place({});
    // Comes after the widgets have been built, because the callback registered here calls render,
    // which uses nearly all of them.
    followSettings();
    render();
}

// Button and hint share one parent widget, so render can show or hide the pair with a single call.
QWidget* LoginScreen::buildDeviceBlock() {
    m_deviceBlock = new QWidget(m_frame.content());
    auto* device = new QVBoxLayout(m_deviceBlock);
    device->setContentsMargins(0, 0, 0, 0);
    device->setSpacing(ui::AppSpacing::xs);
    m_deviceButton = new ui::KitButton(ui::ButtonKind::outlined, m_deviceBlock);
    m_deviceButton->setObjectName(QStringLiteral("login.device"));
    m_deviceButton->setContent({{}, ui::MaterialIcon{QStringLiteral("smartphone")}, false});
    ui::onLanguageChange(m_deviceButton,
                         [this] { m_deviceButton->setLabel(Tr::tr(u"auth.device_login.button")); });
    m_deviceButton->setMinimumHeight(52);
    connect(m_deviceButton, &QAbstractButton::clicked, this, [this] { deviceLogin(); });
    device->addWidget(m_deviceButton);
    auto* hint = new ui::KitText(
        ui::LiveText("auth.device_login.hint"),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textTertiary); },
        m_deviceBlock);
    hint->setAlignment(Qt::AlignHCenter);
    device->addWidget(hint);
    return m_deviceBlock;
}

QWidget* LoginScreen::buildEmailForm() {
    m_form = new QWidget(m_frame.content());
    QVBoxLayout* form = authColumn(m_form);
    ui::TextFieldOptions email;
    // m_password is read when Enter is pressed, not here, so it does no harm that the field is
    // created further down.
    email.onSubmitted = [this](const QString&) { m_password->edit()->setFocus(); };
    m_email = makeEmailField(std::move(email), m_form);
    form->addWidget(m_email);
    form->addWidget(ui::verticalGap(ui::AppSpacing::lg, m_form));
    ui::TextFieldOptions password;
    password.autofillHints = {QStringLiteral("password")};
    // Only emptiness is refused: spaces are a password like any other here.
    password.validator =
        l10n::Validators::field([](const QString& v) -> std::optional<core::ValidationError> {
            if (v.isEmpty())
                return core::ValidationError::required;
            return std::nullopt;
        });
    password.onSubmitted = [this](const QString&) { submit(); };
    m_password = new PasswordField(std::move(password), m_form);
    ui::onLanguageChange(m_password,
                         [this] { m_password->field()->setLabel(Tr::tr(u"auth.field.password")); });
    form->addWidget(m_password);
    m_forgot = new ui::KitButton(ui::ButtonKind::text, m_form);
    ui::onLanguageChange(m_forgot, [this] { m_forgot->setLabel(Tr::tr(u"auth.login.forgot")); });
    connect(m_forgot, &QAbstractButton::clicked, this, [this] { openForgot(); });
    form->addWidget(m_forgot, 0, Qt::AlignTrailing);
    form->addWidget(ui::verticalGap(ui::AppSpacing::xs, m_form));
    m_submit = addAuthSubmit(
        *form, u"auth.login.submit", [this] { submit(); }, m_form);
    form->addWidget(ui::verticalGap(ui::AppSpacing::lg, m_form));
    m_register =
        addAuthSwitchRow(*form, "auth.login.no_account", "auth.login.create_account", m_form);
    connect(m_register, &QAbstractButton::clicked, this, [this] { openRegister(); });
    return m_form;
}

void LoginScreen::followSettings() {
    // The three members are replaced together before a single render, so the form is not drawn
    // from a mix of old and new settings.
    state::follow(m_lifetime, m_context.container, loginChoicesProvider,
                  [this](const LoginChoices& choices) {
                      m_emailOn = choices.emailOn;
                      m_deviceOn = choices.deviceOn;
                      m_accountList = choices.accounts;
                      render();
                  });
    m_frame.followGoogleStatus(m_lifetime);
}

LoginScreen::~LoginScreen() = default;

// Only a different, non-null reason undoes a dismissal. Exception pointers are equal when they
// refer to the same exception object, so handing in the same one again leaves a dismissed banner
// closed. Null removes the reason and leaves the flag as it is.
void LoginScreen::setReason(std::exception_ptr reason) {
    if (reason && reason != m_reason)
        m_reasonDismissed = false;
    m_reason = std::move(reason);
    render();
}

void LoginScreen::showError(std::exception_ptr error) {
    m_frame.setError(std::move(error));
    render();
}

// Does not render: the callers here change their own state around it and call render right
// afterwards. Setting the flag keeps the older reason from reappearing once the error is gone.
void LoginScreen::clearError() {
    m_frame.setError(nullptr);
    m_reasonDismissed = true;
}

void LoginScreen::render() {
    const std::exception_ptr error = m_frame.error();
    // The error of an attempt goes before the reason the screen was opened with, which shows only
    // while there is no error and it has not been dismissed.
    m_frame.showBanner(error ? error : (m_reasonDismissed ? nullptr : m_reason));

    const bool googleShown = m_frame.googleShown();
    // A saved account needs the email form or Google to be of use, so with device sign-in alone
    // the list stays hidden even when it has entries.
    const bool accountsShown = !m_accountList.isEmpty() && (m_emailOn || googleShown);
    m_accounts->setAccounts(m_accountList);
    m_accounts->setVisible(accountsShown);
    m_accountsGap->setVisible(accountsShown);
    m_accounts->setSectionEnabled(!busy());

    m_frame.google()->setVisible(googleShown);
    // Goes by the two flags of this screen's own attempts, where the other controls go by busy().
    m_frame.google()->setSectionEnabled(!m_signingIn && !m_deviceBusy);

    // Separates Google from the device block, so it is needed only when both are there.
    m_deviceGap->setVisible(m_deviceOn && googleShown);
    m_deviceBlock->setVisible(m_deviceOn);
    m_deviceButton->setBusy(m_deviceBusy);
    m_deviceButton->setEnabled(!busy() && !m_frame.coolingDown());

    // Needs something on either side: with Google hidden but device and email on it shows, with
    // email alone it does not.
    m_frame.divider()->setVisible((googleShown || m_deviceOn) && m_emailOn);
    m_form->setVisible(m_emailOn);
    m_email->setEnabled(!busy());
    m_password->setFieldEnabled(!busy());
    m_forgot->setEnabled(!busy());
    m_register->setEnabled(!busy());
    m_submit->setBusy(m_signingIn);
    m_submit->setEnabled(!busy() && !m_frame.coolingDown());

    // Said only once the Google status is known.
    m_frame.unavailable()->setVisible(!m_emailOn && !m_deviceOn && !googleShown &&
                                      m_frame.googleStatus());
}

void LoginScreen::submit() {
    if (busy() || m_frame.coolingDown())
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Both checks run before either result is used, so an empty form marks both fields at once;
    // joining the calls with && would skip the password when the address fails.
    const bool emailOk = m_email->validate();
    const bool passwordOk = m_password->field()->validate();
    if (!emailOk || !passwordOk)
        return;
    // Set before the render, so the button already shows as busy when the request starts. The same
    // flag is handed to the frame together with the task.
    m_signingIn = true;
    clearError();
    render();
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    // The password goes exactly as typed.
    m_frame.track(m_lifetime,
                  auth->login(m_email->edit()->text().trimmed(), m_password->edit()->text()),
                  m_signingIn);
}

// Tries an empty request first and asks for details only when the service wants them. A validation
// failure on the name field opens the profile sheet; the other failures end in the banner.
void LoginScreen::deviceLogin() {
    if (busy())
        return;
    m_deviceBusy = true;
    clearError();
    render();
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    m_lifetime.track(
        auth->loginWithDevice(models::DeviceLoginRequest{}),
        [this] {
            m_deviceBusy = false;
            render();
        },
        [this](std::exception_ptr error) {
            bool needsProfile = false;
            try {
                // Rethrowing is the way to see the type behind an exception_ptr. It doesn't use
                // the pointer up: error still holds the exception and can go to showError below.
                std::rethrow_exception(error);
            } catch (const core::ApiException& e) {
                // Both parts count: a validation failure on some other field is shown as an
                // ordinary error, since the sheet is opened for a missing name.
                needsProfile = e.code() == core::ApiErrorCode::validationFailed &&
                               e.fieldError(u"name").has_value();
            } catch (const std::exception& e) {
                qDebug() << "[auth] device sign-in failed:" << e.what();
            } catch (...) {
                qDebug() << "[auth] device sign-in failed";
            }
            // Cleared before the paths part, because showError renders at once and the other path
            // renders before the sheet opens.
            m_deviceBusy = false;
            if (!needsProfile) {
                showError(std::move(error));
                return;
            }
            render();
            // The value the sheet returns is not used: with true or false alike the form is simply
            // made ready again.
            m_lifetime.track([&] { return showDeviceProfileSheet(this, m_context.container); },
                             [this](bool) {
                                 m_deviceBusy = false;
                                 render();
                             });
        });
}

// Chooses between Google and the email form. With Google shown, a Google account starts it, and so
// does any account when email is off. A Google account with Google hidden and email on falls
// through to the form. With neither way on offer nothing happens.
void LoginScreen::pickAccount(const core::DeviceAccount& account) {
    if (busy())
        return;
    if (m_frame.googleShown() && (account.google || !m_emailOn)) {
        m_frame.google()->start();
        return;
    }
    if (!m_emailOn)
        return;
    m_email->edit()->setText(account.email);
    // What was typed before belonged to another address, so it must not stay beside the new one.
    m_password->edit()->clear();
    clearError();
    render();
    m_password->edit()->setFocus();
}

// The row is not taken out here: the list on screen comes from the accounts provider through
// followSettings, which renders again when it changes.
void LoginScreen::removeAccount(const core::DeviceAccount& account) {
    auto accounts = m_context.container.notifierHandle(providers::deviceAccountsProvider);
    m_lifetime.track(accounts->remove(account.email), [] {});
}

void LoginScreen::openForgot() {
    // The address goes along unchecked, since the next screen validates it before sending. Blank
    // input is passed as no address at all, not as an empty string.
    const QString email = m_email->edit()->text().trimmed();
    m_lifetime.track(
        [&] {
            return ui::AppNav::open(
                *this,
                ui::Routes::forgotPassword(email.isEmpty() ? std::nullopt : std::optional(email)));
        },
        [](const QVariant&) {});
}

void LoginScreen::openRegister() {
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::registration()); },
                     [](const QVariant&) {});
}

} // namespace orva::features::auth
