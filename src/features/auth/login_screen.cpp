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
#include "ui/kit/auth_error_banner.h"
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

LoginScreen::LoginScreen(ui::ScreenContext& context, std::exception_ptr reason, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_reason(std::move(reason)) {
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AuthHeading heading = addAuthHeading(
        *column, "auth.login.welcome", "auth.login.subtitle", context.container,
        [this] {
            m_error = nullptr;
            render();
        },
        m_content);
    m_bannerGap = heading.bannerGap;
    m_banner = heading.banner;

    m_accounts = new DeviceAccountsSection([this](const auto& a) { pickAccount(a); },
                                           [this](const auto& a) { removeAccount(a); }, m_content);
    column->addWidget(m_accounts);
    m_accountsGap = ui::verticalGap(ui::AppSpacing::xl, m_content);
    column->addWidget(m_accountsGap);
    m_google = new GoogleAuthSection(
        context.container,
        [this](bool busy) {
            m_googleBusy = busy;
            if (busy) {
                m_error = nullptr;
                m_reasonDismissed = true;
            }
            render();
        },
        [this](std::exception_ptr error) { showError(std::move(error)); }, m_content);
    column->addWidget(m_google);
    m_deviceGap = ui::verticalGap(ui::AppSpacing::md, m_content);
    column->addWidget(m_deviceGap);
    column->addWidget(buildDeviceBlock());
    m_divider = new OrDivider(m_content);
    column->addWidget(m_divider);
    column->addWidget(buildEmailForm());
    m_unavailable = makeAuthUnavailable(m_content);
    m_unavailable->setContentsMargins(ui::AppSpacing::symmetric(0, ui::AppSpacing::lg));
    column->addWidget(m_unavailable);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AuthPage(m_content, false, {}, this));
    followSettings();
    render();
}

QWidget* LoginScreen::buildDeviceBlock() {
    m_deviceBlock = new QWidget(m_content);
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
    m_form = new QWidget(m_content);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    ui::TextFieldOptions email;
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
    m_submit = new ui::PrimaryButton(QString(), [this] { submit(); });
    m_submit->setParent(m_form);
    ui::onLanguageChange(m_submit, [this] { m_submit->setLabel(Tr::tr(u"auth.login.submit")); });
    form->addWidget(m_submit);
    form->addWidget(ui::verticalGap(ui::AppSpacing::lg, m_form));
    m_register =
        addAuthSwitchRow(*form, "auth.login.no_account", "auth.login.create_account", m_form);
    connect(m_register, &QAbstractButton::clicked, this, [this] { openRegister(); });
    return m_form;
}

void LoginScreen::followSettings() {
    auto& container = m_context.container;
    // Flags count as on until a configuration says otherwise.
    state::follow(m_lifetime, container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      const auto* config = v.valueOrNull();
                      const bool known = config && *config;
                      m_emailOn = !known || (*config)->features.emailLogin;
                      m_deviceOn = !known || (*config)->features.deviceLogin;
                      render();
                  });
    followGoogleStatus(m_lifetime, container, [this](std::optional<GoogleSignInStatus> status) {
        m_googleStatus = status;
        render();
    });
    state::follow(m_lifetime, container, providers::deviceAccountsProvider,
                  [this](const QList<core::DeviceAccount>& accounts) {
                      m_accountList = accounts;
                      render();
                  });
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::setReason(std::exception_ptr reason) {
    if (reason && reason != m_reason)
        m_reasonDismissed = false;
    m_reason = std::move(reason);
    render();
}

bool LoginScreen::coolingDown() const {
    return ui::cooldownOf(m_error).has_value();
}

void LoginScreen::showError(std::exception_ptr error) {
    m_error = std::move(error);
    render();
}

void LoginScreen::clearError() {
    m_error = nullptr;
    m_reasonDismissed = true;
}

void LoginScreen::render() {
    const std::exception_ptr shown = m_error ? m_error : (m_reasonDismissed ? nullptr : m_reason);
    m_bannerGap->setVisible(bool(shown));
    m_banner->setVisible(bool(shown));
    if (shown)
        m_banner->setError(shown);

    const bool googleShown = m_googleStatus && *m_googleStatus != GoogleSignInStatus::switchedOff;
    const bool accountsShown = !m_accountList.isEmpty() && (m_emailOn || googleShown);
    m_accounts->setAccounts(m_accountList);
    m_accounts->setVisible(accountsShown);
    m_accountsGap->setVisible(accountsShown);
    m_accounts->setSectionEnabled(!busy());

    m_google->setVisible(googleShown);
    m_google->setSectionEnabled(!m_signingIn && !m_deviceBusy);

    m_deviceGap->setVisible(m_deviceOn && googleShown);
    m_deviceBlock->setVisible(m_deviceOn);
    m_deviceButton->setBusy(m_deviceBusy);
    m_deviceButton->setEnabled(!busy() && !coolingDown());

    m_divider->setVisible((googleShown || m_deviceOn) && m_emailOn);
    m_form->setVisible(m_emailOn);
    m_email->setEnabled(!busy());
    m_password->setFieldEnabled(!busy());
    m_forgot->setEnabled(!busy());
    m_register->setEnabled(!busy());
    m_submit->setBusy(m_signingIn);
    m_submit->setEnabled(!busy() && !coolingDown());

    // Said only once the Google status is known.
    m_unavailable->setVisible(!m_emailOn && !m_deviceOn && !googleShown && m_googleStatus);
}

void LoginScreen::submit() {
    if (busy() || coolingDown())
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const bool emailOk = m_email->validate();
    const bool passwordOk = m_password->field()->validate();
    if (!emailOk || !passwordOk)
        return;
    m_signingIn = true;
    clearError();
    render();
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    // The password goes exactly as typed.
    m_lifetime.track(
        auth->login(m_email->edit()->text().trimmed(), m_password->edit()->text()),
        [this] {
            m_signingIn = false;
            render();
        },
        [this](std::exception_ptr error) {
            m_signingIn = false;
            showError(std::move(error));
        });
}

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
                std::rethrow_exception(error);
            } catch (const core::ApiException& e) {
                needsProfile = e.code() == core::ApiErrorCode::validationFailed &&
                               e.fieldError(u"name").has_value();
            } catch (const std::exception& e) {
                qDebug() << "[auth] device sign-in failed:" << e.what();
            } catch (...) {
                qDebug() << "[auth] device sign-in failed";
            }
            m_deviceBusy = false;
            if (!needsProfile) {
                showError(std::move(error));
                return;
            }
            render();
            m_lifetime.track([&] { return showDeviceProfileSheet(this, m_context.container); },
                             [this](bool) {
                                 m_deviceBusy = false;
                                 render();
                             });
        });
}

void LoginScreen::pickAccount(const core::DeviceAccount& account) {
    if (busy())
        return;
    const bool googleShown = m_googleStatus && *m_googleStatus != GoogleSignInStatus::switchedOff;
    if (googleShown && (account.google || !m_emailOn)) {
        m_google->start();
        return;
    }
    if (!m_emailOn)
        return;
    m_email->edit()->setText(account.email);
    m_password->edit()->clear();
    clearError();
    render();
    m_password->edit()->setFocus();
}

void LoginScreen::removeAccount(const core::DeviceAccount& account) {
    auto accounts = m_context.container.notifierHandle(providers::deviceAccountsProvider);
    m_lifetime.track(accounts->remove(account.email), [] {});
}

void LoginScreen::openForgot() {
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
