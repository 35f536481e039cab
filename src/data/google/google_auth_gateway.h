#pragma once
// The seam between the sign-in logic and the platform's Google sign-in component.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orva::data {

// The result of a successful interactive Google sign-in.
struct GoogleCredential {
    QString idToken;
    bool operator==(const GoogleCredential&) const = default;
};

class GoogleAuthGateway {
public:
    virtual ~GoogleAuthGateway() = default;
    // Runs the interactive sign-in: none when the pupil cancelled, an error when it failed.
    virtual QCoro::Task<std::optional<GoogleCredential>> signIn() = 0;
    // Whether Google sign-in can be offered.
    virtual QCoro::Task<bool> isAvailable() = 0;
    // Never fail.
    virtual QCoro::Task<void> signOut() = 0;
    virtual QCoro::Task<void> disconnect() = 0;
};

} // namespace orva::data
