#pragma once
// A backend whose every operation fails with the service's answer to a route it does not
// have (notFound, 404). A base for backends built area by area and for fakes: an operation
// nobody wrote yet fails cleanly, never a crash and never a made-up success.

#include "data/physics_api.h"
#include "data/physics_api_operations.h"

namespace orva::data {

class NotFoundPhysicsApi : public PhysicsApi {
public:
    ORVA_PHYSICS_API_OPERATIONS(ORVA_PHYSICS_API_OVERRIDE)
};

} // namespace orva::data
