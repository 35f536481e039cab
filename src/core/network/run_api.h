#pragma once
// The wrapper around every service call: whatever fails leaves it as an ApiException.

#include "core/network/api_exception.h"

#include <qcoro/qcorotask.h>

#include <concepts>
#include <exception>
#include <type_traits>

namespace orva::core {

// The ApiException for any failure: an ApiException unchanged, a failure of the HTTP client
// through fromHttpError, anything else as unknown with the failure as its cause.
ApiException toApiException(std::exception_ptr error);

// Runs `call` (a callable giving a QCoro::Task) and gives its result.
template <class Call>
requires std::invocable<Call&>
auto runApi(Call call) -> std::invoke_result_t<Call&> {
    using Task = std::invoke_result_t<Call&>;
    using T = typename Task::value_type;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await call();
            co_return;
        } else {
            co_return co_await call();
        }
    } catch (const ApiException&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    throw toApiException(error);
}

// The same for a task already started.
template <class T> QCoro::Task<T> runApi(QCoro::Task<T> task) {
    return runApi([task = std::move(task)]() mutable { return std::move(task); });
}

} // namespace orva::core
