/*
 * Stands in for a missing sign-in component: readying it or authenticating fails, while signing
 * out and disconnecting finish at once.
 */
#include "data/google/google_sign_in_component.h"

#include <stdexcept>

namespace orva::data {

QCoro::Task<void> UnavailableGoogleSignIn::initialize(QString) {
    throw std::runtime_error("Google sign-in is not available on this system");
    // Makes this a coroutine, so the exception surfaces when the task is awaited.
    co_return;
}

QCoro::Task<std::optional<QString>> UnavailableGoogleSignIn::authenticate() {
    throw std::runtime_error("Google sign-in is not available on this system");
    co_return std::nullopt;
}

QCoro::Task<void> UnavailableGoogleSignIn::signOut() {
    co_return;
}
QCoro::Task<void> UnavailableGoogleSignIn::disconnect() {
    co_return;
}

} // namespace orva::data
