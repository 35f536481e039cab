#pragma once
// Lets a caller cancel a request it started: copies share one state, so the caller keeps one
// copy and hands another to the request.

#include "core/async/subscription.h"

#include <functional>
#include <memory>

namespace orva::core {

class CancelToken {
public:
    CancelToken();

    // Runs the registered actions once; later calls do nothing.
    void cancel();
    bool isCancelled() const;
    // Runs `action` on cancellation, at once when already cancelled. The registration ends
    // with the returned subscription.
    Subscription onCancel(std::function<void()> action) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace orva::core
