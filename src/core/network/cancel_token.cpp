/*
 * Cancelling flips a flag shared by all copies of a token and then notifies the listeners; an
 * action registered after that runs on the spot.
 */
#include "core/network/cancel_token.h"

#include "core/async/listeners.h"

namespace orva::core {

struct CancelToken::State {
    bool cancelled = false;
    Listeners<> listeners;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>()) {}

void CancelToken::cancel() {
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // An action may drop the last token, so this copy keeps the listeners alive while they run.
    const auto keep = m_state;
    keep->listeners.notify();
}

bool CancelToken::isCancelled() const {
    return m_state->cancelled;
}

Subscription CancelToken::onCancel(std::function<void()> action) const {
    if (m_state->cancelled) {
        action();
        return {};
    }
    return m_state->listeners.add([action = std::move(action)] { action(); });
}

} // namespace orva::core
