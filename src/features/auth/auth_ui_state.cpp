/*
 * Works out whether Google sign-in can be offered, and keeps the waits between reset codes. The
 * status comes from the platform switch, the suppression flag, the configuration and the gateway,
 * checked in that order of cost with the gateway asked last. The waits are a map from address to
 * end time: a reset request writes to it on success and on a rate limit, and readers get the time
 * left, never below zero. Both live in providers, so screens share them.
 */
#include "features/auth/auth_ui_state.h"

#include "core/time/clock.h"
#include "data/google/google_auth_gateway.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/kit/auth_error_banner.h"

#include <QDebug>

namespace orva::features::auth {

bool googleClientIdConfigured(const std::optional<models::AppConfigData>& config) {
    return config && config->google.serverClientId && !config->google.serverClientId->isEmpty();
}

const state::Provider<bool> googleSignInPlatformProvider([](state::Ref&) { return false; });

const state::StateProvider<bool> googleSignInSuppressedProvider(false);

const state::FutureProvider<GoogleSignInStatus>
    googleSignInStatusProvider([](state::Ref& ref) -> QCoro::Task<GoogleSignInStatus> {
        if (!ref.watch(googleSignInPlatformProvider))
            co_return GoogleSignInStatus::switchedOff;
        // The remaining watches all come before the first co_await, so the dependencies are
        // registered before the coroutine can be suspended.
        const bool suppressed = ref.watch(googleSignInSuppressedProvider);
        const auto gateway = ref.watch(providers::googleAuthGatewayProvider);
        const std::optional<models::AppConfigData> config =
            co_await ref.watch(providers::appConfigProvider.future());
        // Tested first, so a configuration that turns Google off gives switchedOff even when the
        // suppression flag is set or the client id is empty.
        if (config && !config->features.googleLogin)
            co_return GoogleSignInStatus::switchedOff;
        if (suppressed || !googleClientIdConfigured(config))
            co_return GoogleSignInStatus::notConfigured;
        bool available = false;
        try {
            available = gateway && co_await gateway->isAvailable();
        } catch (const state::ProviderDisposedError&) {
            // Disposal of the provider is no result of the check, so it is passed on and not
            // turned into unavailable.
            throw;
        } catch (const std::exception& e) {
            qDebug() << "[auth] Google sign-in availability check failed:" << e.what();
            available = false;
        } catch (...) {
            qDebug() << "[auth] Google sign-in availability check failed";
            available = false;
        }
        co_return available ? GoogleSignInStatus::available : GoogleSignInStatus::unavailable;
    });

// Used for writing and for reading, so the same address in other letter case or with stray spaces
// finds the same entry.
static QString normalisedResetAddress(const QString& email) {
    return email.trimmed().toLower();
}

QHash<QString, QDateTime> ResetCodeCooldowns::build(state::Ref& ref) {
    m_clock = ref.read(providers::clockProvider);
    return {};
}

void ResetCodeCooldowns::start(const QString& email, std::chrono::milliseconds delay) {
    // Changes a copy and hands it over whole through setState. A second start for an address
    // replaces its end time, even by an earlier one.
    auto next = state();
    next.insert(normalisedResetAddress(email), m_clock->now().addMSecs(delay.count()));
    setState(std::move(next));
}

std::chrono::milliseconds ResetCodeCooldowns::remaining(const QString& email) const {
    const auto it = state().constFind(normalisedResetAddress(email));
    if (it == state().constEnd())
        return std::chrono::milliseconds(0);
    // With the end at 12:00:30, now at 12:00:10 gives 20000 ms; now at 12:01:00 gives -30000,
    // returned as 0.
    const qint64 left = m_clock->now().msecsTo(*it);
    return std::chrono::milliseconds(left > 0 ? left : 0);
}

const state::NotifierProvider<ResetCodeCooldowns> resetCodeCooldownsProvider;

// The handles and the address are taken by value because a coroutine keeps such parameters in its
// own frame, where they outlive the caller's.
static QCoro::Task<std::chrono::seconds>
requestResetCodeWith(state::NotifierHandle<providers::AuthNotifier> auth,
                     state::NotifierHandle<ResetCodeCooldowns> cooldowns, QString email) {
    std::chrono::seconds delay{0};
    try {
        delay = co_await auth->requestPasswordReset(email);
    } catch (...) {
        const auto wait = ui::cooldownOf(std::current_exception());
        // A failure without a cooldown leaves the map alone. The handle is tested after the await
        // because the notifier may have gone in the meantime.
        if (wait && cooldowns.mounted())
            cooldowns->start(email, *wait);
        throw;
    }
    if (cooldowns.mounted())
        cooldowns->start(email, delay);
    co_return delay;
}

QCoro::Task<std::chrono::seconds> requestResetCode(state::ProviderContainer& container,
                                                   const QString& email) {
    return requestResetCodeWith(container.notifierHandle(providers::authProvider),
                                container.notifierHandle(resetCodeCooldownsProvider), email);
}

} // namespace orva::features::auth
