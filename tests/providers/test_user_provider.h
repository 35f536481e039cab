#pragma once
// The signed-in user of the provider tests, changeable by the test; shared by the fixtures.

#include "models/user.h"
#include "state/notifier_provider.h"

#include <optional>

namespace orva::test {

inline const state::StateProvider<std::optional<models::AppUser>> testUserProvider(std::nullopt);

} // namespace orva::test
