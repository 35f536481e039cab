/*
 * Collects callbacks and runs them later as one batch, either from a single low-priority Qt event
 * or when drawFrame is called.
 */
#include "core/async/post_frame.h"

#include <QCoreApplication>
#include <QEvent>

namespace orva::core {

namespace {
const QEvent::Type kRunPostFrame = static_cast<QEvent::Type>(QEvent::registerEventType());
}

void QtPostFrameScheduler::addPostFrameCallback(std::function<void()> callback) {
    const bool first = m_pending.empty();
    m_pending.push_back(std::move(callback));
    if (first)
        QCoreApplication::postEvent(this, new QEvent(kRunPostFrame), Qt::LowEventPriority);
}

bool QtPostFrameScheduler::event(QEvent* event) {
    if (event->type() != kRunPostFrame)
        return QObject::event(event);
    // Emptied before the loop, so a callback that adds another finds m_pending empty and posts a
    // new event for the next batch.
    auto batch = std::move(m_pending);
    m_pending.clear();
    for (auto& callback : batch)
        callback();
    return true;
}

void ManualPostFrameScheduler::drawFrame() {
    auto batch = std::move(m_pending);
    m_pending.clear();
    for (auto& callback : batch)
        callback();
}

} // namespace orva::core
