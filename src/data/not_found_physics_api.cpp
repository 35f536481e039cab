#include "data/not_found_physics_api.h"

#include "core/network/api_exception.h"

#include <type_traits>

namespace orva::data {

static_assert(!std::is_abstract_v<NotFoundPhysicsApi>, "an operation is missing from the list");

namespace {

core::ApiException routeNotFound() {
    return core::ApiException(core::ApiErrorCode::notFound, {.status = 404});
}

// Thrown inside the coroutine, so that it comes out of the task as the service's would.
template <class T> Task<T> notFoundTask() {
    throw routeNotFound();
    co_return T{};
}
template <> Task<void> notFoundTask<void>() {
    throw routeNotFound();
    co_return;
}

// Whatever the arguments.
template <class T, class... Arguments> Task<T> answerNotFound(const Arguments&...) {
    return notFoundTask<T>();
}

} // namespace

#define ORVA_NOT_FOUND(Result, name, params, args)                                                 \
    Task<Result> NotFoundPhysicsApi::name params {                                                 \
        return answerNotFound<Result> args;                                                        \
    }
ORVA_PHYSICS_API_OPERATIONS(ORVA_NOT_FOUND)
#undef ORVA_NOT_FOUND

} // namespace orva::data
