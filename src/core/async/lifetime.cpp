#include "core/async/lifetime.h"

#include <QDebug>

#include <stdexcept>
#include <utility>

namespace orva::core {

void Lifetime::add(Subscription subscription) {
    if (subscription.isActive())
        m_subscriptions.push_back(std::move(subscription));
}

void Lifetime::end() {
    m_token = std::make_shared<const int>(0); // earlier guards now report the end
    while (!m_subscriptions.empty()) {
        Subscription last = std::move(m_subscriptions.back());
        m_subscriptions.pop_back();
        last.cancel(); // may add to this lifetime: the loop ends those too
    }
    // A new scope first: what the woken work starts while it unwinds belongs to the next run.
    const CancelScope ended = std::exchange(m_scope, CancelScope());
    ended.cancel();
}

bool Lifetime::isCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void Lifetime::logDropped(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qDebug().noquote() << "[async] dropped failure:" << e.what();
    } catch (...) {
        qDebug().noquote() << "[async] dropped failure";
    }
}

} // namespace orva::core
