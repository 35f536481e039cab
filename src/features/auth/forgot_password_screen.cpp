/*
 * Takes an address, has a reset code sent to it and then opens the reset screen, or opens that
 * screen directly for someone who has a code. The handlers change m_error and m_sending and then
 * call render, which derives the banner and the enabled state of the controls from those two. A
 * failure kept in m_error doubles as the cooldown: while it carries a wait, sending is refused,
 * until the banner reports the end and the error is dropped.
 */
#include "features/auth/forgot_password_screen.h"

#include "features/auth/auth_ui_state.h"
#include "features/auth/widgets/auth_bar_page.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_page.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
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
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace orva::features::auth {

using l10n::Tr;

ForgotPasswordScreen::ForgotPasswordScreen(ui::ScreenContext& context,
                                           const std::optional<QString>& email, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* message = new ui::KitText(ui::LiveText("auth.forgot.message"), [](const ui::AppTheme& t) {
        return t.text.bodyLarge.withColor(t.scheme.onSurfaceVariant);
    });
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(new AuthIntro(ui::MaterialIcon{QStringLiteral("lock_reset")}, message, body));
    column->addWidget(ui::verticalGap(ui::AppSpacing::xxl, body));

    m_banner = new ui::AuthErrorBanner(*context.container.read(providers::clockProvider), body);
    // Dropping the error is what enables sending again, since coolingDown looks at m_error and at
    // no clock of its own.
    m_banner->setOnCooldownEnd([this] {
        m_error = nullptr;
        render();
    });
    column->addWidget(m_banner);
    m_bannerGap = ui::verticalGap(ui::AppSpacing::lg, body);
    column->addWidget(m_bannerGap);

    const QString initial = email.value_or(QString()).trimmed();
    ui::TextFieldOptions field;
    field.onSubmitted = [this](const QString&) { send(); };
    m_email = makeEmailField(std::move(field), body);
    m_email->edit()->setText(initial);
    // A given address is there to be sent, not edited.
    m_focusOnShow = initial.isEmpty();
    column->addWidget(m_email);
    column->addWidget(ui::verticalGap(ui::AppSpacing::xxl, body));

    m_send = new ui::PrimaryButton(
        QString(), [this] { send(); }, ui::MaterialIcon{QStringLiteral("send")}, body);
    ui::onLanguageChange(m_send, [this] { m_send->setLabel(Tr::tr(u"auth.forgot.submit")); });
    column->addWidget(m_send);
    column->addWidget(ui::verticalGap(ui::AppSpacing::sm, body));
    m_haveCode = new ui::KitButton(ui::ButtonKind::text, body);
    ui::onLanguageChange(m_haveCode,
                         [this] { m_haveCode->setLabel(Tr::tr(u"auth.forgot.have_code")); });
    connect(m_haveCode, &QAbstractButton::clicked, this, [this] { haveCode(); });
    column->addWidget(m_haveCode, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AuthBarPage(ui::LiveText("auth.forgot.title"), body, this));
    // Sets the first state: with no error yet, the banner and its gap start hidden.
    render();
}

ForgotPasswordScreen::~ForgotPasswordScreen() = default;

void ForgotPasswordScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page is built before it joins the window, where the focus can be given.
    if (std::exchange(m_focusOnShow, false))
        m_email->edit()->setFocus();
}

bool ForgotPasswordScreen::coolingDown() const {
    return ui::cooldownOf(m_error).has_value();
}

std::optional<QString> ForgotPasswordScreen::validEmail() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!m_email->validate())
        return std::nullopt;
    return m_email->edit()->text().trimmed();
}

void ForgotPasswordScreen::haveCode() {
    // A running request opens the reset screen itself when it succeeds, so going on from here as
    // well could open it twice. A cooldown is no obstacle, because no new code is asked for.
    if (m_sending)
        return;
    if (const auto email = validEmail())
        openReset(*email);
}

void ForgotPasswordScreen::send() {
    // The field stays enabled during a cooldown and Enter in it calls this method, so the disabled
    // button alone would not hold back another request.
    if (m_sending || coolingDown())
        return;
    const auto email = validEmail();
    if (!email)
        return;
    // The note may outlive this screen: the reset screen opens over it at once.
    QPointer<ui::SnackBarHost> notes = ui::SnackBarHost::of(this);
    m_sending = true;
    // Cleared before the render, so the banner of the last attempt is gone while the new one runs.
    m_error = nullptr;
    render();
    m_lifetime.track(
        requestResetCode(m_context.container, *email),
        [this, notes, email = *email](std::chrono::seconds) {
            m_sending = false;
            render();
            // The QPointer becomes null if the host is destroyed while the request runs; the note
            // is then left out and the reset screen still opens.
            if (notes)
                notes->show(Tr::tr(u"auth.forgot.sent"));
            openReset(email);
        },
        [this](std::exception_ptr error) {
            m_sending = false;
            // Kept after the render too: if it carries a wait, coolingDown now holds and the
            // button stays disabled although m_sending is false again.
            m_error = std::move(error);
            render();
        });
}

void ForgotPasswordScreen::openReset(const QString& email) {
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::resetPassword(email)); },
                     [](const QVariant&) {});
}

void ForgotPasswordScreen::render() {
    // The gap follows the banner, otherwise an empty strip would remain above the field.
    m_bannerGap->setVisible(bool(m_error));
    m_banner->setVisible(bool(m_error));
    if (m_error)
        m_banner->setError(m_error);
    m_email->setEnabled(!m_sending);
    m_send->setBusy(m_sending);
    // Sending disables all the inputs, a cooldown just this button: the address can still be
    // edited and a code already received can still be used.
    m_send->setEnabled(!m_sending && !coolingDown());
    m_haveCode->setEnabled(!m_sending);
}

} // namespace orva::features::auth
