#pragma once
// A backend that hands every operation to the wrapped backend and gives back its task as it
// is. Decorators derive from it and override only the operations they change.

#include "data/physics_api.h"
#include "data/physics_api_operations.h"

#include <memory>

namespace orva::data {

class ForwardingPhysicsApi : public PhysicsApi {
public:
    explicit ForwardingPhysicsApi(std::shared_ptr<PhysicsApi> wrapped);

    const std::shared_ptr<PhysicsApi> inner;

    ORVA_PHYSICS_API_OPERATIONS(ORVA_PHYSICS_API_OVERRIDE)
};

} // namespace orva::data
