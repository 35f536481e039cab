#pragma once
// Who is signed in, and the links that tie data providers to the session.

#include "state/notifier_provider.h"
#include "state/provider.h"

#include <QtGlobal>

#include <optional>

namespace orva::models {
struct AppUser;
} // namespace orva::models

namespace orva::providers {

extern const state::Provider<std::optional<models::AppUser>> currentUserProvider;
// Dependents re-run only when the id changes, not when other fields of the user do.
extern const state::Provider<std::optional<qint64>> sessionUserIdProvider;
extern const state::Provider<std::optional<qint64>> myYearIdProvider;
extern const state::Provider<std::optional<qint64>> myStreamIdProvider;
// Raised by one to make every session-bound provider load again.
extern const state::StateProvider<int> sessionEpochProvider;

// Watches the signed-in user id and the session epoch.
std::optional<qint64> watchSession(state::Ref& ref);
// watchSession, failing with an `unauthenticated` ApiException when nobody is signed in.
qint64 requireSession(state::Ref& ref);
// Watches the user's (school year, stream), and with `withName` the first name too.
void watchProfileYear(state::Ref& ref, bool withName = false);

} // namespace orva::providers
