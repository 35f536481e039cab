#pragma once
// Whether a pupil is signed in, and as whom.

#include "core/network/api_exception.h"
#include "models/user.h"

#include <optional>
#include <variant>

namespace orva::providers {

struct AuthSignedIn {
    models::AppUser user;
    // From the sign-in answer; false for a session restored at start.
    bool isNewUser = false;
    // The last background check could not reach the service.
    bool offline = false;

    bool operator==(const AuthSignedIn&) const = default;
};

struct AuthSignedOut {
    // The error that ended the session; none after a plain sign-out or a failed sign-in.
    std::optional<core::ApiException> reason;

    // Reasons compare by code, status and message.
    bool operator==(const AuthSignedOut& other) const;
};

using AuthState = std::variant<AuthSignedIn, AuthSignedOut>;

// The signed-in state, or null.
inline const AuthSignedIn* signedIn(const AuthState& state) {
    return std::get_if<AuthSignedIn>(&state);
}

// The codes with which the service says the session is over.
inline bool endsSession(core::ApiErrorCode code) {
    return code == core::ApiErrorCode::unauthenticated ||
           code == core::ApiErrorCode::accountDisabled ||
           code == core::ApiErrorCode::deviceMismatch;
}

} // namespace orva::providers
