#include "core/async/lifetime.h"

#include <QDebug>

#include <stdexcept>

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
