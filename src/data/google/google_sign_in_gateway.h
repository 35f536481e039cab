#pragma once
// GoogleAuthGateway over a Google sign-in component. The component is readied once, on first
// need, with the server client id of the service's app configuration; that answer is kept
// for the gateway's whole life.

#include "core/async/shared_future.h"
#include "data/google/google_auth_gateway.h"

#include <functional>
#include <memory>

namespace orva::data {

class GoogleSignInComponent;

class GoogleSignInGateway final : public GoogleAuthGateway {
public:
    // Gives the server client id, or none when there is no app configuration.
    using ServerClientIdSource = std::function<QCoro::Task<std::optional<QString>>()>;

    // Without a component, the platform's (none on this desktop).
    explicit GoogleSignInGateway(ServerClientIdSource serverClientId,
                                 std::shared_ptr<GoogleSignInComponent> component = nullptr);
    ~GoogleSignInGateway() override;

    QCoro::Task<std::optional<GoogleCredential>> signIn() override;
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<void> disconnect() override;

private:
    core::SharedFuture<bool> readiness();
    // True only when the readiness was computed already and is true; never starts it.
    bool knownReady() const;

    ServerClientIdSource m_serverClientId;
    std::shared_ptr<GoogleSignInComponent> m_component;
    std::optional<core::SharedFuture<bool>> m_readiness;
    // The settled readiness, shared with the computation (which may outlive the gateway).
    std::shared_ptr<std::optional<bool>> m_ready = std::make_shared<std::optional<bool>>();
};

} // namespace orva::data
