/*
 * Chooses the one screen that fits the sign-in state and the onboarding flag. Two followed
 * providers fill m_auth and m_needsOnboarding, and each delivery runs rebuild(), which tests the
 * cases in a fixed order: loading, error, signed out, onboarding needed, session. Each case gives
 * GateFrame a key and a factory; the gate relies on the present widget being kept while the key
 * stays the same, so that an update of the user does not rebuild the shell.
 */
#include "app/auth_gate.h"

#include "app/app_seams.h"
#include "app/gate_host.h"
#include "app/session_scope.h"
#include "app/splash_screen.h"
#include "core/async/post_frame.h"
#include "features/auth/login_screen.h"
#include "l10n/tr.h"
#include "providers/auth_notifier.h"
#include "providers/curriculum_providers.h"
#include "state/follow.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QVBoxLayout>

namespace orva::app {

using l10n::Tr;

namespace {
// A null result means that the pupil is signed out without an error to explain.
std::exception_ptr reasonOf(const providers::AuthSignedOut& out) {
    return out.reason ? std::make_exception_ptr(*out.reason) : nullptr;
}
} // namespace

AuthGate::AuthGate(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_frame(new GateFrame(this)) {
    setObjectName(QStringLiteral("AuthGate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    auto& container = context.container;
    // Followed before the onboarding flag, because the second callback also runs rebuild(), which
    // reads m_auth.
    state::follow(m_lifetime, container, providers::authProvider,
                  [this](const Auth* previous, const Auth& next) { onAuth(previous, next); });
    state::follow(m_lifetime, container, providers::needsOnboardingProvider,
                  [this](const state::AsyncValue<bool>& v) {
                      // While the provider has no value the flag counts as false, so a signed-in
                      // pupil goes on to the session and not to onboarding.
                      m_needsOnboarding = v.valueOr(false);
                      rebuild();
                  });
}

AuthGate::~AuthGate() = default;

QWidget* AuthGate::current() const {
    return m_frame->current();
}

void AuthGate::onAuth(const Auth* previous, const Auth& next) {
    m_auth = next;
    const providers::AuthState* before = previous ? previous->valueOrNull() : nullptr;
    const providers::AuthState* after = next.valueOrNull();
    // True only when both states are known and exactly one of them is signed in. Signed out to
    // signed in resets the navigation; a changed user within one session does not, nor does the
    // first delivery, where previous is null.
    if (before && after &&
        (providers::signedIn(*before) != nullptr) != (providers::signedIn(*after) != nullptr)) {
        // The new session starts on the home tab with the bar shown and no page of the old one.
        m_context.container.invalidate(ui::tabIndexProvider);
        m_context.container.invalidate(ui::navBarHoldsProvider);
        // The pop waits until the frame is over, while rebuild() below swaps the gate's screen
        // now. The navigator is looked up inside the callback because it may be missing by then,
        // and the callback captures nothing, so it does not depend on this gate still existing.
        m_context.frames.addPostFrameCallback([] {
            if (auto* root = ui::rootNavigatorKey().navigator())
                root->popToFirst();
        });
    }
    rebuild();
}

void AuthGate::rebuild() {
    if (m_auth.isLoading()) {
        m_frame->show(QStringLiteral("splash"), [] { return new SplashScreen; });
        return;
    }
    if (m_auth.hasError()) {
        // The error is copied into the factory. Retrying invalidates the auth provider, and its
        // new state comes back through onAuth().
        m_frame->show(QStringLiteral("error"), [this, error = m_auth.error()] {
            return new SessionErrorScreen(
                error, [this] { m_context.container.invalidate(providers::authProvider); });
        });
        return;
    }
    // Loading and error have returned above, so a value is present and can be dereferenced.
    const providers::AuthState& state = *m_auth.valueOrNull();
    if (const auto* out = std::get_if<providers::AuthSignedOut>(&state)) {
        // The factory captures a pointer into m_auth, so it is valid only until onAuth() assigns
        // the next state.
        m_frame->show(QStringLiteral("login"), [this, out] {
            return new features::auth::LoginScreen(m_context, reasonOf(*out));
        });
        // When the login screen is already showing, the factory is not needed and the reason would
        // stay the old one, so it is set here as well, a null one included.
        if (auto* login = qobject_cast<features::auth::LoginScreen*>(m_frame->current()))
            login->setReason(reasonOf(*out));
        return;
    }
    // Reached only when signed in; for a signed-out pupil the flag has no effect.
    if (m_needsOnboarding) {
        m_frame->show(QStringLiteral("onboarding"),
                      [this] { return makeOnboarding(m_context, nullptr); });
        return;
    }
    // Kept while signed in, across user updates.
    m_frame->show(QStringLiteral("session"),
                  [this] { return new SessionScope(m_context, makeShell(m_context, nullptr)); });
}

SessionErrorScreen::SessionErrorScreen(std::exception_ptr error, std::function<void()> onRetry,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SessionErrorScreen"));
    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::section,
                                     ui::AppSpacing::lg, 0);
    headerColumn->setSpacing(0);
    // The text goes in as a key and the style as a function of the theme, not as a fixed string
    // and font, so both can be worked out again when the language or theme changes.
    auto* title = new ui::KitText(
        "session.gate.error_title",
        [](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(700); }, header);
    title->setAlignment(Qt::AlignHCenter);
    title->setRole(ui::TextRole::header);
    headerColumn->addWidget(title);
    headerColumn->addSpacing(ui::AppSpacing::sm);
    auto* hint = new ui::KitText(
        "session.gate.error_hint",
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textTertiary); },
        header);
    hint->setAlignment(Qt::AlignHCenter);
    headerColumn->addWidget(hint);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    m_view = new ui::ErrorStateView(std::move(error), std::move(onRetry), this);
    // The stretch gives the error view all the height that the header leaves.
    column->addWidget(m_view, 1);
}

} // namespace orva::app
