/*
 * Offers Google sign-in only once its component has been initialised with a non-empty server
 * client id. Both isAvailable and signIn await one shared readiness computation, which the first
 * of them starts. That computation also writes its result into m_ready, which signOut and
 * disconnect read without waiting, so neither of them ever starts the component.
 */
#include "data/google/google_sign_in_gateway.h"

#include "core/network/api_exception.h"
#include "data/google/google_sign_in_component.h"

namespace orva::data {

using core::ApiErrorCode;
using core::ApiException;

GoogleSignInGateway::GoogleSignInGateway(ServerClientIdSource serverClientId,
                                         std::shared_ptr<GoogleSignInComponent> component)
    : m_serverClientId(std::move(serverClientId))
    , m_component(component ? std::move(component) : std::make_shared<UnavailableGoogleSignIn>()) {}

GoogleSignInGateway::~GoogleSignInGateway() = default;

core::SharedFuture<bool> GoogleSignInGateway::readiness() {
    if (!m_readiness) {
        // Everything the computation needs is captured by value: it may end after the gateway.
        auto compute = [](ServerClientIdSource source,
                          std::shared_ptr<GoogleSignInComponent> component,
                          std::shared_ptr<std::optional<bool>> ready) -> QCoro::Task<bool> {
            bool ok = false;
            try {
                const std::optional<QString> id = source ? co_await source() : std::nullopt;
                // An empty id counts as no configuration: the component is left alone and the
                // answer is false.
                if (id && !id->isEmpty()) {
                    co_await component->initialize(*id);
                    ok = true;
                }
            } catch (...) {
                ok = false;
            }
            *ready = ok;
            co_return ok;
        };
        // Callers that arrive while the computation runs join it. A false answer is kept too, so a
        // failed initialisation is not tried again.
        m_readiness =
            core::SharedFuture<bool>::fromTask(compute(m_serverClientId, m_component, m_ready));
    }
    return *m_readiness;
}

bool GoogleSignInGateway::knownReady() const {
    return m_ready->value_or(false);
}

QCoro::Task<bool> GoogleSignInGateway::isAvailable() {
    co_return co_await readiness();
}

QCoro::Task<std::optional<GoogleCredential>> GoogleSignInGateway::signIn() {
    // Copied before the first suspension, so that nothing after it needs the gateway's members.
    const auto component = m_component;
    const bool ready = co_await readiness();
    if (!ready || !component->supportsAuthenticate())
        throw ApiException(ApiErrorCode::googleConfig);
    const std::optional<QString> idToken = co_await component->authenticate();
    if (!idToken)
        co_return std::nullopt;
    co_return GoogleCredential{*idToken};
}

QCoro::Task<void> GoogleSignInGateway::signOut() {
    // Also returns here while the readiness is still being computed.
    if (!knownReady())
        co_return;
    const auto component = m_component;
    // The interface promises that this never fails, so a component's error ends here.
    try {
        co_await component->signOut();
    } catch (...) {
    }
}

QCoro::Task<void> GoogleSignInGateway::disconnect() {
    if (!knownReady())
        co_return;
    const auto component = m_component;
    try {
        co_await component->disconnect();
    } catch (...) {
    }
}

} // namespace orva::data
