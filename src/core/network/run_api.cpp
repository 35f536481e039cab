/*
 * Turns a captured exception into an ApiException by rethrowing it and letting the handlers sort
 * it by type; the pointer must not be null.
 */
#include "core/network/run_api.h"

#include "core/network/http_types.h"

namespace orva::core {

ApiException toApiException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e;
    } catch (const HttpFailure& failure) {
        return ApiException::fromHttpError(failure);
    } catch (...) {
        return ApiException::of(ApiErrorCode::unknown, std::nullopt, std::current_exception());
    }
}

} // namespace orva::core
