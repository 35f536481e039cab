#include "providers/session_providers.h"

#include "core/network/api_exception.h"
#include "models/user.h"
#include "providers/auth_notifier.h"

#include <tuple>

namespace orva::providers {

// None while the first state loads and after a failed build.
const state::Provider<std::optional<models::AppUser>>
    currentUserProvider([](state::Ref& ref) -> std::optional<models::AppUser> {
        const auto auth = ref.watch(authProvider);
        if (auth.hasError())
            return std::nullopt;
        const AuthState* state = auth.valueOrNull();
        const AuthSignedIn* in = state ? signedIn(*state) : nullptr;
        return in ? std::optional<models::AppUser>(in->user) : std::nullopt;
    });

const state::Provider<std::optional<qint64>>
    sessionUserIdProvider([](state::Ref& ref) -> std::optional<qint64> {
        const auto user = ref.watch(currentUserProvider);
        return user ? std::optional<qint64>(user->id) : std::nullopt;
    });

const state::Provider<std::optional<qint64>>
    myYearIdProvider([](state::Ref& ref) -> std::optional<qint64> {
        const auto user = ref.watch(currentUserProvider);
        return user ? user->schoolYearId : std::nullopt;
    });

const state::Provider<std::optional<qint64>>
    myStreamIdProvider([](state::Ref& ref) -> std::optional<qint64> {
        const auto user = ref.watch(currentUserProvider);
        return user ? user->streamId : std::nullopt;
    });

const state::StateProvider<int> sessionEpochProvider(0);

namespace {

using ProfileYear = std::tuple<std::optional<qint64>, std::optional<qint64>, QString>;

const state::Provider<ProfileYear> profileYearProvider([](state::Ref& ref) {
    const auto user = ref.watch(currentUserProvider);
    if (!user)
        return ProfileYear{};
    return ProfileYear{user->schoolYearId, user->streamId, QString()};
});

const state::Provider<ProfileYear> profileYearNameProvider([](state::Ref& ref) {
    const auto user = ref.watch(currentUserProvider);
    if (!user)
        return ProfileYear{};
    return ProfileYear{user->schoolYearId, user->streamId, user->firstName()};
});

} // namespace

std::optional<qint64> watchSession(state::Ref& ref) {
    ref.watch(sessionEpochProvider);
    return ref.watch(sessionUserIdProvider);
}

qint64 requireSession(state::Ref& ref) {
    const auto id = watchSession(ref);
    if (!id)
        throw core::ApiException(core::ApiErrorCode::unauthenticated);
    return *id;
}

void watchProfileYear(state::Ref& ref, bool withName) {
    ref.watch(withName ? profileYearNameProvider : profileYearProvider);
}

} // namespace orva::providers
