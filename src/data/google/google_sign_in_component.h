#pragma once
// The platform's Google sign-in component as the gateway drives it. Where no component exists
// (this desktop), UnavailableGoogleSignIn stands in: it never initialises.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orva::data {

class GoogleSignInComponent {
public:
    virtual ~GoogleSignInComponent() = default;
    // Readies the component for the service's server client id; fails when it cannot.
    virtual QCoro::Task<void> initialize(QString serverClientId) = 0;
    virtual bool supportsAuthenticate() const = 0;
    // The interactive sign-in: the account's id token, or none when the pupil cancelled.
    virtual QCoro::Task<std::optional<QString>> authenticate() = 0;
    virtual QCoro::Task<void> signOut() = 0;
    virtual QCoro::Task<void> disconnect() = 0;
};

class UnavailableGoogleSignIn final : public GoogleSignInComponent {
public:
    QCoro::Task<void> initialize(QString serverClientId) override;
    bool supportsAuthenticate() const override { return false; }
    QCoro::Task<std::optional<QString>> authenticate() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<void> disconnect() override;
};

} // namespace orva::data
