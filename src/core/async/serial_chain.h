#pragma once
// Runs queued steps one at a time: a step starts only after the step queued before it has
// ended, whether that one succeeded or failed. Each step's result or failure goes to its own
// caller only.

#include "core/async/shared_future.h"

#include <type_traits>

namespace orva::core {

class SerialChain {
public:
    // Queues `step` (a callable giving a QCoro::Task) and gives its outcome.
    template <class Step> auto run(Step step) -> std::invoke_result_t<Step&> {
        const SharedFuture<void> previous = m_last;
        const Release release;
        m_last = release.promise.future();
        try {
            co_await previous;
        } catch (const CancelledError&) {
            throw; // ended with its owner: the step never starts
        } catch (...) {
            // The previous step's failure belongs to its caller.
        }
        if constexpr (std::is_void_v<typename std::invoke_result_t<Step&>::value_type>)
            co_await step();
        else
            co_return co_await step();
    }

    // Whether a queued step has not ended yet.
    bool isBusy() const { return !m_last.isReady(); }

private:
    // Lets the next step start however this one ends.
    struct Release {
        SharedPromise<void> promise;
        ~Release() { promise.setValue(); }
    };
    SharedFuture<void> m_last = SharedFuture<void>::ready();
};

} // namespace orva::core
