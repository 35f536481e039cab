/*
 * Runs a Google sign-in from a tap and hands busy changes and failures to the owner's callbacks.
 * The followed status decides whether a tap starts the sign-in or is answered at once with an
 * error. While a sign-in runs, m_busy holds back a second one, and both endings of the tracked
 * task clear it.
 */
#include "features/auth/widgets/google_auth_section.h"

#include "core/network/api_exception.h"
#include "features/auth/widgets/google_sign_in_button.h"
#include "l10n/tr.h"
#include "providers/auth_notifier.h"
#include "state/follow.h"
#include "ui/widgets/snack_bar_host.h"

#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::auth {

namespace {
// Capture-less: the handles keep the notifiers alive across the wait. A refusal because the
// service has no Google sign-in switches it off for the run, also when the section is gone.
QCoro::Task<bool> runGoogleSignIn(state::NotifierHandle<providers::AuthNotifier> auth,
                                  state::NotifierHandle<state::StateController<bool>> suppressed) {
    try {
        co_return co_await auth->signInWithGoogle();
    } catch (const core::ApiException& e) {
        if (e.code() == core::ApiErrorCode::googleNotConfigured && suppressed.mounted())
            suppressed->set(true);
        // Rethrown unchanged, so the error handler in onTap still reports it.
        throw;
    }
}
} // namespace

GoogleAuthSection::GoogleAuthSection(state::ProviderContainer& container,
                                     std::function<void(bool)> onBusy,
                                     std::function<void(std::exception_ptr)> onError,
                                     QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_onBusy(std::move(onBusy))
    , m_onError(std::move(onError))
    , m_button(new GoogleSignInButton(ui::LiveText("auth.google.continue"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    state::follow(m_lifetime, container, googleSignInStatusProvider,
                  [this](const state::AsyncValue<GoogleSignInStatus>& v) {
                      const auto* status = v.valueOrNull();
                      // A status that is still loading or has failed counts as available, so a tap
                      // then asks the service itself. m_status is read only on a tap, which is why
                      // no refresh follows.
                      m_status = status && !v.hasError() ? *status : GoogleSignInStatus::available;
                  });
    refresh();
}

void GoogleAuthSection::setSectionEnabled(bool enabled) {
    m_enabled = enabled;
    refresh();
}

void GoogleAuthSection::refresh() {
    m_button->setBusy(m_busy);
    // A null action is what disables the button. Being busy does not remove the action; the button
    // blocks presses by its own busy flag.
    m_button->setOnPressed(m_enabled ? std::function<void()>([this] { onTap(); }) : nullptr);
}

void GoogleAuthSection::setBusy(bool busy) {
    m_busy = busy;
    refresh();
    if (m_onBusy)
        m_onBusy(busy);
}

void GoogleAuthSection::onTap() {
    // start() comes here without passing through the button, so its checks are repeated.
    if (m_busy || !m_enabled)
        return;
    if (m_status == GoogleSignInStatus::notConfigured) {
        if (m_onError)
            m_onError(std::make_exception_ptr(
                core::ApiException(core::ApiErrorCode::googleNotConfigured)));
        return;
    }
    // Looked up before the wait: the page may be gone when the answer comes.
    QPointer<ui::SnackBarHost> snacks = ui::SnackBarHost::existing(this);
    const QString linked = l10n::Tr::tr(u"auth.google.linked");
    // Raised before the task starts, so that its end, however early, is what lowers it.
    setBusy(true);
    m_lifetime.track(
        runGoogleSignIn(m_container.notifierHandle(providers::authProvider),
                        m_container.notifierHandle(googleSignInSuppressedProvider)),
        [this, snacks, linked](bool signedIn) {
            const auto auth = m_container.notifierHandle(providers::authProvider);
            // A result of false shows no message and reports no error; only the busy state ends.
            if (signedIn && auth->lastResult() && auth->lastResult()->linked && snacks)
                snacks->show(linked);
            setBusy(false);
        },
        [this](std::exception_ptr error) {
            // The owner hears of the error while isBusy() is still true, and of the end of busy
            // after it.
            if (m_onError)
                m_onError(error);
            setBusy(false);
        });
}

} // namespace orva::features::auth
