/*
 * Fills the catalogue with the sign-in, registration and password-reset views, each in a state
 * that would otherwise need typing or a server's answer. signedOut() supplies the shared setup: a
 * replacement auth notifier with fixed answers, a running cooldown for the reset code and, on
 * request, two remembered accounts. The opening functions then operate the widgets as a pupil
 * would, filling fields, clicking and submitting. They call settleEvents() between steps where a
 * later step depends on queued work.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/network/api_exception.h"
#include "features/auth/auth_ui_state.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "features/auth/widgets/google_sign_in_button.h"
#include "features/auth/widgets/otp_boxes.h"
#include "features/auth/widgets/resend_countdown.h"
#include "providers/auth_notifier.h"
#include "providers/device_accounts_notifier.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/time_picker.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_sheet.h"

#include "ui/kit/kit_check_box.h"
#include <QLineEdit>
#include <QVBoxLayout>

namespace orva::app {

using namespace features::auth;

namespace {

// Shared by the cooldown in signedOut() and by the forgotten-password and reset pages. The
// cooldown is started for this address, so the pages have to use the same one to be in step with
// it.
const QString kEmail = QStringLiteral("sara.amrani@example.com");

// Answers at once: the code "246810" is right, every other one wrong; a registration is
// refused for an address already taken and a field the form does not have.
class CatalogueAuthNotifier : public providers::AuthNotifier {
public:
    QCoro::Task<void> registerAccount(models::RegisterRequest) override {
        // The two field errors produce both looks of a failed form at once: "email" can stand
        // under its field, while "school" has no field on the form and leaves its message to the
        // banner. The request itself is not looked at.
        return refuse(core::ApiException(
            core::ApiErrorCode::validationFailed,
            {.message = QStringLiteral("The given data was invalid."),
             .fieldErrors = {
                 {QStringLiteral("email"), {QStringLiteral("This email is already taken.")}},
                 {QStringLiteral("school"), {QStringLiteral("Unknown school.")}}}}));
    }
    QCoro::Task<void> verifyResetCode(QString, QString code) override {
        // Compared as a whole, so a part of the right code such as "246" is refused like any wrong
        // one if it is ever sent.
        if (code == u"246810")
            return nothing();
        return refuse(core::ApiException(core::ApiErrorCode::otpInvalid));
    }

protected:
    // Finishes at signed out without consulting a store or a server, so the screens do not wait
    // for a session.
    QCoro::Task<providers::AuthState> build(state::Ref&) override {
        co_return providers::AuthSignedOut{};
    }

private:
    static QCoro::Task<void> nothing() { co_return; }
    // Takes the error by value, so that it lives in the coroutine's own frame.
    static QCoro::Task<void> refuse(core::ApiException error) {
        // Makes this function a coroutine. The exception is then kept in the task and appears
        // where the caller awaits it, as a failed request would; without a co_await the throw
        // would leave refuse() at the call itself.
        co_await nothing();
        throw error;
    }
};

// Signed out, with e-mail and device sign-in on and Google off (as on this desktop).
CatalogueSetup signedOut(bool accounts = false) {
    CatalogueSetup s;
    s.config.links.terms = QStringLiteral("https://example.com/terms");
    s.config.links.privacy = QStringLiteral("https://example.com/privacy");
    // A function and not a finished list, so the overrides are made when the graph asks for them,
    // and the inner factory creates the notifier for the container that uses it.
    s.extra = [] {
        return QList<state::Override>{providers::authProvider.overrideWith(
            [] { return std::make_unique<CatalogueAuthNotifier>(); })};
    };
    // Copies the accounts flag, since this runs after signedOut() has returned.
    s.prepare = [accounts](CatalogueGraph& g) {
        // Started in every setup of this section, so a page that shows the cooldown finds 42
        // seconds to run.
        g.container()
            .notifierHandle(resetCodeCooldownsProvider)
            ->start(kEmail, std::chrono::seconds(42));
        // Without the flag no account is recorded, and the login page shows its form without the
        // remembered ones.
        if (!accounts)
            return;
        auto notifier = g.container().notifierHandle(providers::deviceAccountsProvider);
        models::AppUser google;
        google.id = 1;
        google.name = QStringLiteral("Sara Amrani");
        google.email = kEmail;
        // Has no name, so the list has only the address to show for it; the other account has
        // both.
        models::AppUser plain;
        plain.id = 2;
        plain.email = QStringLiteral("yacine.b@example.com");
        // record() returns a task. Both are tracked on the graph, and settleEvents() below lets
        // them proceed before the preparation ends.
        g.lifetime().track(notifier->record(plain, false), [] {});
        g.lifetime().track(notifier->record(google, true), [] {});
        settleEvents();
    };
    return s;
}

// The small sign-in pieces together, as the sign-in pages show them.
QWidget* authPieces(core::ManualClock& clock) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    l->setSpacing(ui::AppSpacing::cozy);
    // Three digits leave the row partly filled, which is the look while a code is being typed.
    auto* typing = new OtpBoxes(ui::LiveText::literal(QStringLiteral("code")), {});
    typing->setCode(QStringLiteral("123"));
    l->addWidget(typing);
    auto* wrong = new OtpBoxes(ui::LiveText::literal(QStringLiteral("code")), {});
    wrong->setCode(QStringLiteral("123456"));
    // Sets the look directly; no code is checked here, so the digits above could be any.
    wrong->setLooks(true, false);
    l->addWidget(wrong);
    // Counts by the clock passed in, which is moved by hand, so the remaining time does not run
    // down while the catalogue is looked at.
    l->addWidget(new ResendCountdown(clock, std::chrono::seconds(42), [] {}));
    auto* google = new GoogleSignInButton(ui::LiveText("auth.google.continue"));
    // An empty handler: the button has something to call, but pressing it starts no sign-in.
    google->setOnPressed([] {});
    l->addWidget(google);
    auto* busy = new GoogleSignInButton(ui::LiveText("auth.google.continue"));
    busy->setBusy(true);
    l->addWidget(busy);
    // Takes up the spare height, so the pieces keep their own heights at the top.
    l->addStretch(1);
    return box;
}

} // namespace

void addAuthScreens(QList<CatalogueScreen>& out) {
    const QSize phone(440, 1100), page(440, 900);
    out << CatalogueScreen{
        QStringLiteral("auth"), QStringLiteral("LoginScreen · remembered accounts"), phone,
        signedOut(true),
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, new LoginScreen(g.context())); }};
    out << CatalogueScreen{QStringLiteral("auth"), QStringLiteral("LoginScreen · banner"), phone,
                           signedOut(), [](CatalogueGraph& g, QWidget& w) {
                               // Passed to the constructor the way AuthGate passes the reason for
                               // a sign-out, so the banner is there from the start with a wait of
                               // 30 seconds.
                               const auto reason = std::make_exception_ptr(
                                   core::ApiException(core::ApiErrorCode::tooManyRequests,
                                                      {.retryAfter = std::chrono::seconds(30)}));
                               fillWindow(w, new LoginScreen(g.context(), reason));
                           }};
    out << CatalogueScreen{QStringLiteral("auth"), QStringLiteral("DeviceProfileSheet"),
                           QSize(440, 760), signedOut(), [](CatalogueGraph& g, QWidget& w) {
                               ui::openSheet(&w, new DeviceProfileSheet(g.container()), true);
                           }};
    // The kit's pickers, as the birth date and a reminder open them.
    out << CatalogueScreen{QStringLiteral("auth"), QStringLiteral("DatePickerCard · birth date"),
                           QSize(440, 640), signedOut(), [](CatalogueGraph&, QWidget& w) {
                               // The last selectable day lies one day before the current one, so
                               // today cannot be chosen as a birth date. All the dates are fixed,
                               // so the card looks the same whenever the catalogue is opened.
                               ui::openDatePicker(
                                   &w, {.initial = QDate(2008, 3, 9),
                                        .first = QDate(1940, 1, 1),
                                        .last = QDate(2026, 12, 14),
                                        .helpText = ui::LiveText("auth.device_login.birth_date"),
                                        .current = QDate(2026, 12, 15)});
                           }};
    out << CatalogueScreen{
        QStringLiteral("auth"), QStringLiteral("TimePickerCard"), QSize(440, 640), signedOut(),
        [](CatalogueGraph&, QWidget& w) { ui::openTimePicker(&w, {.initial = QTime(18, 30)}); }};
    out << CatalogueScreen{
        QStringLiteral("auth"), QStringLiteral("OtpBoxes · ResendCountdown · GoogleSignInButton"),
        QSize(440, 420), signedOut(),
        [](CatalogueGraph& g, QWidget& w) { fillWindow(w, authPieces(g.clock())); }};
    out << CatalogueScreen{QStringLiteral("auth-register"),
                           QStringLiteral("RegisterScreen · banner and field error"),
                           QSize(440, 1180), signedOut(), [](CatalogueGraph& g, QWidget& w) {
                               auto* screen = new RegisterScreen(g.context());
                               fillWindow(w, screen);
                               // Lets the page finish its queued start-up work before the fields
                               // are filled.
                               settleEvents();
                               screen->nameField()->edit()->setText(QStringLiteral("Sara Amrani"));
                               screen->emailField()->edit()->setText(kEmail);
                               screen->passwordField()->edit()->setText(QStringLiteral("orva2024"));
                               // Clicked like a pupil's tick, so the handlers of the box run too;
                               // the consent has to be given for the form to be complete.
                               screen->terms()->checkBox()->click();
                               // The form is filled in full, so that the errors shown come from
                               // registerAccount() above and not from an empty field.
                               screen->submit();
                           }};
    out << CatalogueScreen{QStringLiteral("auth-register"), QStringLiteral("ForgotPasswordScreen"),
                           page, signedOut(), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new ForgotPasswordScreen(g.context(), kEmail));
                           }};
    // Three runs of one screen, told apart only by the digits entered. "246" is incomplete and
    // stays as typed; "246810" is the code that verifyResetCode() accepts; "111111" has the full
    // length but is refused as an invalid code.
    const struct {
        const char* caption;
        const char* code;
    } resets[] = {
        {"ResetPasswordScreen · entering", "246"},
        {"ResetPasswordScreen · verified", "246810"},
        {"ResetPasswordScreen · rejected", "111111"},
    };
    // Each entry keeps its own QString of the code, because it is opened after this function has
    // returned and the loop variable is gone.
    for (const auto& reset : resets)
        out << CatalogueScreen{
            QStringLiteral("auth-register"), QString::fromUtf8(reset.caption), page, signedOut(),
            [code = QString::fromLatin1(reset.code)](CatalogueGraph& g, QWidget& w) {
                auto* screen = new ResetPasswordScreen(g.context(), kEmail);
                fillWindow(w, screen);
                settleEvents();
                // insert() adds the digits at the cursor as typing does, so the boxes react as
                // they would to a pupil.
                screen->codeBoxes()->edit()->insert(code);
                // Lets the check of a complete code run to its answer before the frame is drawn.
                settleEvents();
                // Frames are drawn by hand in the catalogue, so callbacks waiting for the end of a
                // frame run only with this call; it comes last to include those queued by the
                // answer.
                g.frames().drawFrame();
            }};
}

} // namespace orva::app
