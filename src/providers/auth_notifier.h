#pragma once
// The sign-in state machine: restores the stored session at start, checks it in the
// background, runs every way of signing in, and ends the session locally with one fixed
// clean-up of local data (sign-out, account deletion, or the service saying it is over).

#include "core/async/generation.h"
#include "core/async/single_flight.h"
#include "providers/auth_state.h"
#include "state/notifier_provider.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orva::data {
class GoogleAuthGateway;
class PhysicsApi;
} // namespace orva::data

namespace orva::providers {

class AuthNotifier : public state::AsyncNotifier<AuthState> {
public:
    // Sign-in operations: on success the state is signed in with the answer; on failure it
    // is signed out (no reason) and the failure is passed on.
    QCoro::Task<void> login(QString email, QString password);
    // Virtual so that screen tests can script the answers.
    virtual QCoro::Task<void> registerAccount(models::RegisterRequest request);
    QCoro::Task<void> loginWithDevice(models::DeviceLoginRequest request = {});
    // False when the pupil cancelled (the state stays).
    QCoro::Task<bool> signInWithGoogle();
    QCoro::Task<void> signInWithGoogleIdToken(QString idToken);
    virtual QCoro::Task<std::chrono::seconds> requestPasswordReset(QString email);
    virtual QCoro::Task<void> verifyResetCode(QString email, QString code);
    virtual QCoro::Task<void> resetPassword(QString email, QString code, QString password,
                                            QString confirmation);

    // Profile: the new user record keeps `isNewUser`.
    QCoro::Task<void> changePassword(std::optional<QString> currentPassword, QString password,
                                     QString confirmation);
    // Sends nothing when no field is given and clearStream is false.
    QCoro::Task<void> updateProfile(models::UpdateMeRequest change);
    // ApiException failures are swallowed.
    QCoro::Task<void> refreshUser();
    // The background check, waited for; nothing when signed out.
    QCoro::Task<void> recheck();

    // Never fails on the service's account: the local session end always runs.
    QCoro::Task<void> signOut(bool everywhere = false);
    // A failure of the service leaves everything as it was.
    QCoro::Task<void> deleteAccount(std::optional<QString> password);

    // The local session end with the error that ended it (the API client's session-ended
    // callback), or without one. Concurrent ends share one clean-up and keep the first reason.
    QCoro::Task<void> endSession(const core::ApiException& reason);
    QCoro::Task<void> endSession();

    // The answer of the last successful sign-in; none after a session end.
    const std::optional<models::AuthResult>& lastResult() const { return m_lastResult; }

protected:
    QCoro::Task<AuthState> build(state::Ref& ref) override;

private:
    using Action = std::function<QCoro::Task<models::AuthResult>(data::PhysicsApi&)>;

    QCoro::Task<void> signIn(Action action, bool google = false);
    QCoro::Task<void> setUser(models::AppUser user);
    QCoro::Task<void> revalidate(core::Generation::Token generation, models::AppUser user);
    void revalidateInBackground(core::Generation::Token generation, models::AppUser user);
    QCoro::Task<void> endSessionWith(std::optional<core::ApiException> reason);
    QCoro::Task<void> cleanup(std::optional<core::ApiException> reason);
    QCoro::Task<void> forgetUnsentWork();
    QCoro::Task<AuthState> laterState();

    std::shared_ptr<data::PhysicsApi> api();
    std::shared_ptr<data::GoogleAuthGateway> googleGateway();
    // The current state when it is known.
    const AuthState* current() const;
    void publish(AuthState next);

    core::Generation m_generation;
    core::SingleFlight<void> m_pendingEnd;
    std::optional<models::AuthResult> m_lastResult;
};

extern const state::NotifierProvider<AuthNotifier> authProvider;

// The Google sign-in gateway, readied with the server client id of the app configuration.
extern const state::Provider<std::shared_ptr<data::GoogleAuthGateway>> googleAuthGatewayProvider;

// Where the session end has the saved-documents list reload itself once everything is
// cleared. The downloads providers fill this in.
void reloadSavedDocumentsAfterSessionEnd(state::Ref& ref);

} // namespace orva::providers
