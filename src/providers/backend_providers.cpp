#include "providers/backend_providers.h"

#include "data/physics_api.h"

#include <stdexcept>

namespace orva::providers {

const state::Provider<std::shared_ptr<data::PhysicsApi>> physicsApiProvider(
    [](state::Ref&) -> std::shared_ptr<data::PhysicsApi> {
        throw std::runtime_error("No service address is set, and there is no offline backend");
    });

} // namespace orva::providers
