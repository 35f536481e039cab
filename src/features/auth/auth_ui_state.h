#pragma once
// What the sign-in forms share beyond one screen: whether Google sign-in is offered, and the
// wait per address before another password-reset code may be asked for.

#include "state/future_provider.h"
#include "state/notifier_provider.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace orva::core {
class Clock;
}
namespace orva::state {
class ProviderContainer;
}
namespace orva::models {
struct AppConfigData;
}

namespace orva::features::auth {

enum class GoogleSignInStatus { switchedOff, notConfigured, available, unavailable };

// The configuration is present and names a Google server client id.
bool googleClientIdConfigured(const std::optional<models::AppConfigData>& config);

// Whether this platform has a Google sign-in component at all: not on this desktop.
extern const state::Provider<bool> googleSignInPlatformProvider;
// Set once the service said Google sign-in is not set up; stays for the run.
extern const state::StateProvider<bool> googleSignInSuppressedProvider;
extern const state::FutureProvider<GoogleSignInStatus> googleSignInStatusProvider;

// Normalised address (trimmed, lower case) -> the instant another code may be asked for.
class ResetCodeCooldowns : public state::Notifier<QHash<QString, QDateTime>> {
public:
    void start(const QString& email, std::chrono::milliseconds delay);
    std::chrono::milliseconds remaining(const QString& email) const;

protected:
    QHash<QString, QDateTime> build(state::Ref& ref) override;

private:
    const core::Clock* m_clock = nullptr;
};

extern const state::NotifierProvider<ResetCodeCooldowns> resetCodeCooldownsProvider;

// Asks the service to mail a reset code and records the wait before the next one for the
// address, also when it refuses with a rate limit (then the failure is passed on). The wait is
// recorded even when the asking screen has gone meanwhile.
QCoro::Task<std::chrono::seconds> requestResetCode(state::ProviderContainer& container,
                                                   const QString& email);

} // namespace orva::features::auth
