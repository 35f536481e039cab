/*
 * Leads from an e-mailed code to a new password: a complete code is verified, a verified code
 * opens the password section, and submit() sends both. m_checking, m_verified, m_rejected and
 * m_error hold the progress, and render() sets the widgets from them. Changing the boxes runs
 * onCodeChanged(), also when the code here empties them, so state that must survive has to be set
 * after that. A check or a reset that finds the code rejected returns the user to empty boxes.
 * Resending replaces the countdown and starts over with a new code.
 */
#include "features/auth/reset_password_screen.h"

#include "core/async/post_frame.h"
#include "core/network/api_exception.h"
#include "features/auth/auth_ui_state.h"
#include "features/auth/widgets/auth_bar_page.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_page.h"
#include "features/auth/widgets/emphasis_text.h"
#include "features/auth/widgets/otp_boxes.h"
#include "features/auth/widgets/resend_countdown.h"
#include "features/auth/widgets/reset_code_status.h"
#include "l10n/tr.h"
#include "l10n/validators.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/section_header.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/size_reveal.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace orva::features::auth {

using l10n::Tr;

namespace {

// The service rejected a reset code as wrong or expired.
bool isRejectedCode(const std::exception_ptr& error) {
    const auto e = ui::apiErrorOf(error);
    return e && (e->code() == core::ApiErrorCode::otpInvalid ||
                 e->code() == core::ApiErrorCode::otpExpired);
}
// Reaching this length starts a check without a button; shorter input only updates the page.
constexpr int kResetCodeLength = 6;

// The instructions with the address isolated left to right, so that it reads the right way
// inside Arabic text, and set in bold; re-read in each language.
AuthEmphasisText* resetInstructions(const QString& email) {
    auto* instructions = new AuthEmphasisText(
        [](const ui::AppTheme& t) { return t.text.bodyLarge.withColor(t.scheme.onSurfaceVariant); },
        [](const ui::AppTheme& t) {
            return t.text.bodyLarge.withWeight(700).withColor(t.scheme.onSurface);
        });
    ui::onLanguageChange(instructions, [instructions, email] {
        const QChar slot(0xE000); // a private-use mark where the address goes
        // The text is translated with the mark in place of the address, so the position can be
        // found wherever a language puts it.
        QString text =
            Tr::tr(u"auth.reset.instructions", {{QStringLiteral("email"), QString(slot)}});
        const QString address = QChar(0x2066) + email + QChar(0x2069);
        const auto at = text.indexOf(slot);
        if (at >= 0)
            text.replace(at, 1, address);
        // A translation without the placeholder is shown unchanged, with an empty bold range.
        instructions->setText(text, static_cast<int>(at), at >= 0 ? address.size() : 0);
    });
    return instructions;
}

// Decides whether a validation answer can be shown by the two password fields alone; any other
// field name brings up the banner as well.
bool resetFormKnows(const QString& field) {
    return field == u"password" || field == u"password_confirmation";
}
} // namespace

ResetPasswordScreen::ResetPasswordScreen(ui::ScreenContext& context, const QString& email,
                                         QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_address(email) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_instructions = resetInstructions(email);
    column->addWidget(
        new AuthIntro(ui::MaterialIcon{QStringLiteral("mark_email_read")}, m_instructions, body));
    column->addWidget(ui::verticalGap(ui::AppSpacing::xxl, body));
    m_code = new OtpBoxes(
        ui::LiveText("auth.reset.code_semantics"),
        [this](const QString& code) { onCodeChanged(code); }, body);
    column->addWidget(m_code);
    column->addWidget(ui::verticalGap(ui::AppSpacing::md, body));
    m_status = new ResetCodeStatus(body);
    column->addWidget(m_status);

    m_bannerGap = ui::verticalGap(ui::AppSpacing::md, body);
    column->addWidget(m_bannerGap);
    m_banner = new ui::AuthErrorBanner(*context.container.read(providers::clockProvider), body);
    // coolingDown() is derived from m_error, so dropping the error both hides the banner and ends
    // the block on submitting.
    m_banner->setOnCooldownEnd([this] {
        m_error = nullptr;
        render();
    });
    column->addWidget(m_banner);
    column->addWidget(ui::verticalGap(ui::AppSpacing::sm, body));
    // Keeps the countdown's place in the column, because restartCountdown() replaces the widget
    // each time.
    m_countdownSlot = new QVBoxLayout;
    m_countdownSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_countdownSlot);

    // The password section, open only while a code is verified.
    auto* section = new QWidget;
    auto* fields = new QVBoxLayout(section);
    fields->setContentsMargins(0, ui::AppSpacing::xl, 0, 0);
    fields->setSpacing(0);
    ui::TextFieldOptions password;
    password.caption = Tr::tr(u"auth.register.password_helper");
    password.autofillHints = {QStringLiteral("newPassword")};
    password.validator = l10n::Validators::field(core::Validators::password);
    password.onSubmitted = [this](const QString&) { m_confirmation->edit()->setFocus(); };
    m_newPassword = new PasswordField(std::move(password), section);
    ui::onLanguageChange(m_newPassword, [this] {
        m_newPassword->field()->setLabel(Tr::tr(u"auth.reset.new_password"));
        m_newPassword->field()->setCaption(Tr::tr(u"auth.register.password_helper"));
    });
    fields->addWidget(m_newPassword);
    fields->addWidget(ui::verticalGap(ui::AppSpacing::lg, section));
    ui::TextFieldOptions confirmation;
    confirmation.autofillHints = {QStringLiteral("newPassword")};
    // The password is read when the validator runs, so the comparison uses its current text and
    // not the one from when the form was built.
    confirmation.validator = l10n::Validators::field(
        core::Validators::matches([this] { return m_newPassword->edit()->text(); }));
    // Enter reaches submit() without going through the button, so the button's disabled state is
    // no protection here and submit() checks its own conditions.
    confirmation.onSubmitted = [this](const QString&) { submit(); };
    m_confirmation = new PasswordField(std::move(confirmation), section);
    ui::onLanguageChange(m_confirmation, [this] {
        m_confirmation->field()->setLabel(Tr::tr(u"auth.reset.confirm"));
    });
    fields->addWidget(m_confirmation);
    fields->addWidget(ui::verticalGap(ui::AppSpacing::xxl, section));
    m_submit = new ui::PrimaryButton(
        QString(), [this] { submit(); }, ui::MaterialIcon{QStringLiteral("login")}, section);
    ui::onLanguageChange(m_submit, [this] { m_submit->setLabel(Tr::tr(u"auth.reset.submit")); });
    fields->addWidget(m_submit);
    m_section = new ui::SizeReveal(section, body);
    m_section->setDuration(ui::AppMotion::transition);
    column->addWidget(m_section);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AuthBarPage(ui::LiveText("auth.reset.title"), body, this));

    auto cooldowns = context.container.notifierHandle(resetCodeCooldownsProvider);
    // Has to come before render(), which uses m_countdown without a null check. The first wait is
    // what the provider still holds for this address.
    restartCountdown(cooldowns->remaining(m_address));
    render();
}

ResetPasswordScreen::~ResetPasswordScreen() = default;

void ResetPasswordScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page is built before it joins the window, where the focus can be given.
    if (std::exchange(m_focusOnShow, false))
        m_code->edit()->setFocus();
}

bool ResetPasswordScreen::coolingDown() const {
    return ui::cooldownOf(m_error).has_value();
}

// Builds a fresh countdown, which knows nothing of the busy and enabled states. Callers therefore
// run render() afterwards to apply them.
void ResetPasswordScreen::restartCountdown(std::chrono::milliseconds cooldown) {
    delete m_countdown;
    m_countdown = new ResendCountdown(
        *m_context.container.read(providers::clockProvider), cooldown, [this] { resend(); }, this);
    m_countdownSlot->addWidget(m_countdown);
}

// Runs on each change of the boxes, including setCode(). If "123456" was verified and a digit is
// deleted, m_verified is reset and the password section closes until a complete code is verified
// again.
void ResetPasswordScreen::onCodeChanged(const QString& code) {
    m_rejected = false;
    if (m_verified && *m_verified != code)
        m_verified.reset();
    // Only the message about a wrong or expired code goes away with an edit; other errors stay in
    // the banner at this point.
    if (isRejectedCode(m_error))
        m_error = nullptr;
    render();
    // An empty optional differs from any string, so with nothing verified a complete code always
    // goes on to the check.
    if (code.size() == kResetCodeLength && code != m_verified)
        verify(code);
}

void ResetPasswordScreen::verify(const QString& code) {
    // A code completed meanwhile is checked when this check ends.
    if (m_checking)
        return;
    // Doubles as the guard against a second check and as the progress state that render() shows.
    m_checking = code;
    m_error = nullptr;
    render();
    // Serves both outcomes: success calls it with a null error, failure with the exception.
    const auto done = [this, code](std::exception_ptr error) {
        m_checking.reset();
        bool refocus = false;
        // An answer for a code no longer on screen changes nothing, success or failure.
        if (m_code->code() == code) {
            if (!error) {
                m_verified = code;
                // The password section opens only in the render() below, so the focus waits until
                // after the frame. The user may edit the code in between, hence the second look at
                // m_verified.
                m_context.frames.addPostFrameCallback(m_lifetime.bind([this] {
                    if (m_verified)
                        m_newPassword->edit()->setFocus();
                }));
            } else if (isRejectedCode(error)) {
                rejectCode();
                // Stored after rejectCode(), because emptying the boxes runs onCodeChanged(),
                // which would drop a rejected-code error set earlier.
                m_error = error;
                refocus = true;
            } else {
                m_error = error;
            }
        }
        render();
        if (refocus)
            m_code->edit()->setFocus();
        // If "111111" is being checked and the boxes change to "222222", the first answer is
        // ignored and the second code is checked now. The same code is not sent again by itself,
        // so a failed connection does not loop; the status offers a retry instead.
        const QString now = m_code->code();
        if (now.size() == kResetCodeLength && now != m_verified && now != code)
            verify(now);
    };
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    m_lifetime.track(
        auth->verifyResetCode(m_address, code), [done] { done(nullptr); }, done);
}

void ResetPasswordScreen::rejectCode() {
    // Emptying the boxes runs onCodeChanged, which clears the looks; the rejection comes after.
    m_code->setCode(QString());
    // Without a verified code the next render() closes the password section.
    m_verified.reset();
    m_rejected = true;
}

void ResetPasswordScreen::submit() {
    // The verified code is dereferenced further down, so this check must stay ahead of the
    // request.
    if (!m_verified || m_submitting || coolingDown())
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_fieldErrors.clear();
    render();
    // Both validators run before the results are combined, so each field can show its own message.
    const bool passwordOk = m_newPassword->field()->validate();
    const bool confirmationOk = m_confirmation->field()->validate();
    if (!passwordOk || !confirmationOk)
        return;
    m_submitting = true;
    m_error = nullptr;
    render();
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    m_lifetime.track(
        auth->resetPassword(m_address, *m_verified, m_newPassword->edit()->text(),
                            m_confirmation->edit()->text()),
        [this] {
            // Success only ends the busy state; nothing here navigates.
            m_submitting = false;
            render();
        },
        [this](std::exception_ptr error) {
            m_submitting = false;
            const auto api = ui::apiErrorOf(error);
            // A code can pass the check and still be refused here, for instance when it expires
            // while the password is typed. The page then goes back to empty boxes with the error
            // in the banner.
            if (isRejectedCode(error)) {
                rejectCode();
                m_error = std::move(error);
                render();
                m_code->edit()->setFocus();
                return;
            }
            if (api && api->code() == core::ApiErrorCode::validationFailed &&
                !api->fieldErrors().isEmpty()) {
                m_fieldErrors.clear();
                bool onlyKnown = true;
                for (const auto& [field, messages] : api->fieldErrors()) {
                    m_fieldErrors.insert(field, messages);
                    onlyKnown = onlyKnown && resetFormKnows(field);
                }
                // An answer naming only password needs no banner. One that also names another
                // field keeps the banner, since no field here could show that message.
                m_error = onlyKnown ? nullptr : std::move(error);
            } else {
                m_error = std::move(error);
            }
            render();
        });
}

// Requests a new code and, on success, clears the old one. A rate-limit answer is not stored in
// m_error, so it restarts the countdown without showing a banner or blocking submit().
void ResetPasswordScreen::resend() {
    if (m_resending)
        return;
    // The snack bar host may be destroyed before the answer arrives; the QPointer then becomes
    // null and the note is skipped.
    QPointer<ui::SnackBarHost> notes = ui::SnackBarHost::of(this);
    m_resending = true;
    m_error = nullptr;
    render();
    m_lifetime.track(
        requestResetCode(m_context.container, m_address),
        [this, notes](std::chrono::seconds delay) {
            m_resending = false;
            restartCountdown(delay);
            // Emptied before the two resets below, because this call runs onCodeChanged().
            m_code->setCode(QString());
            m_verified.reset();
            m_rejected = false;
            render();
            if (notes)
                notes->show(Tr::tr(u"auth.reset.resent"));
            m_code->edit()->setFocus();
        },
        [this](std::exception_ptr error) {
            m_resending = false;
            // A rate limit only restarts the countdown from its wait.
            if (const auto wait = ui::cooldownOf(error))
                restartCountdown(*wait);
            else
                m_error = std::move(error);
            render();
        });
}

// Sets the page from the current state. It relies on m_countdown being present, so replacing the
// countdown must never leave it null.
void ResetPasswordScreen::render() {
    const QString code = m_code->code();
    m_code->setLooks(m_rejected, m_verified.has_value());
    m_code->setInputEnabled(!m_submitting);
    ResetCodeStatusInput status;
    status.verifying = m_checking.has_value();
    status.verified = m_verified.has_value();
    // Retry is for a complete code whose check failed for another reason, such as a lost
    // connection. After a rejection the boxes are empty, so none is offered, and during a cooldown
    // it is withheld.
    if (!m_checking && !m_verified && code.size() == kResetCodeLength && m_error && !coolingDown())
        status.retry = [this] { verify(m_code->code()); };
    m_status->setInput(std::move(status));

    m_bannerGap->setVisible(bool(m_error));
    m_banner->setVisible(bool(m_error));
    if (m_error)
        m_banner->setError(m_error);
    m_countdown->setBusy(m_resending);
    m_countdown->setActionEnabled(!m_submitting);

    // Follows m_verified directly, so dropping the verified code is all it takes to close the
    // section.
    m_section->setOpen(m_verified.has_value(), true);
    const auto firstOf = [this](const char16_t* field) {
        return m_fieldErrors.value(QString::fromUtf16(field)).value(0);
    };
    m_newPassword->field()->setFieldError(firstOf(u"password"));
    m_confirmation->field()->setFieldError(firstOf(u"password_confirmation"));
    m_newPassword->setFieldEnabled(!m_submitting);
    m_confirmation->setFieldEnabled(!m_submitting);
    m_submit->setBusy(m_submitting);
    // Does not test m_verified, as the button sits in the section that is open only with a
    // verified code; submit() tests it again.
    m_submit->setEnabled(!m_submitting && !coolingDown());
}

} // namespace orva::features::auth
