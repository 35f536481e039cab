/*
 * Makes two signed-out states equal when neither has a reason or when both reasons match; a reason
 * on one side alone differs.
 */
#include "providers/auth_state.h"

namespace orva::providers {

bool AuthSignedOut::operator==(const AuthSignedOut& other) const {
    if (reason.has_value() != other.reason.has_value())
        return false;
    return !reason ||
           (reason->code() == other.reason->code() && reason->status() == other.reason->status() &&
            reason->message() == other.reason->message());
}

} // namespace orva::providers
