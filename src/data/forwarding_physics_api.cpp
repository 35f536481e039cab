/*
 * Defines, from the shared operation list, one method per operation that calls the same method on
 * the wrapped backend and returns its task unawaited.
 */
#include "data/forwarding_physics_api.h"

#include <type_traits>

namespace orva::data {

static_assert(!std::is_abstract_v<ForwardingPhysicsApi>, "an operation is missing from the list");

namespace {

// Calls `op` on `api` with each argument moved on.
template <class Op> auto movingInto(PhysicsApi& api, Op op) {
    // Named parameters are lvalues, so without std::move each by-value argument would be copied
    // again on its way to the wrapped backend.
    return [&api, op](auto&... args) { return (api.*op)(std::move(args)...); };
}

} // namespace

ForwardingPhysicsApi::ForwardingPhysicsApi(std::shared_ptr<PhysicsApi> wrapped)
    : inner(std::move(wrapped)) {}

#define ORVA_FORWARD(Result, name, params, args)                                                   \
    Task<Result> ForwardingPhysicsApi::name params {                                               \
        return movingInto(*inner, &PhysicsApi::name) args;                                         \
    }
ORVA_PHYSICS_API_OPERATIONS(ORVA_FORWARD)
#undef ORVA_FORWARD

} // namespace orva::data
