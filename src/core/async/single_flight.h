#pragma once
// One run of an operation shared by every caller: callers that arrive while it runs join it
// and receive the same value or the same failure; a call after it has finished starts a new
// run. Used for the token read, the session end, the outbox flush and the like.

#include "core/async/shared_future.h"

#include <exception>
#include <optional>
#include <utility>

namespace orva::core {

template <class T = void> class SingleFlight {
public:
    // Joins the running operation, or starts `operation()` (a callable returning
    // QCoro::Task<T>) when none runs. The SingleFlight may be destroyed while callers wait:
    // they still receive the outcome.
    template <class Operation> QCoro::Task<T> run(Operation&& operation) {
        const SharedFuture<T> shared = join(std::forward<Operation>(operation));
        co_return co_await shared;
    }

    // The running (or last) operation as a future, starting one when none runs.
    template <class Operation> SharedFuture<T> join(Operation&& operation) {
        if (!isRunning()) {
            try {
                m_current = SharedFuture<T>::fromTask(std::forward<Operation>(operation)());
            } catch (...) {
                m_current = SharedFuture<T>::failed(std::current_exception());
            }
        }
        return m_current;
    }

    bool isRunning() const { return m_current.isValid() && !m_current.isReady(); }
    // The running operation, without starting one.
    std::optional<SharedFuture<T>> running() const {
        return isRunning() ? std::optional(m_current) : std::nullopt;
    }

private:
    SharedFuture<T> m_current;
};

} // namespace orva::core
