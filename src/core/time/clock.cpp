/*
 * Runs one-shot actions on Qt timers, tracked by id until they fire or are cancelled. Timer adds
 * ownership of a single id and clears it on either event.
 */
#include "core/time/clock.h"

#include <QHash>
#include <QObject>
#include <QTimer>

namespace orva::core {

struct SystemClock::Impl {
    QObject context;
    QHash<TimerId, QTimer*> timers;
    // Ids start at 1 because Timer uses 0 for "nothing pending".
    TimerId nextId = 1;
};

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

SystemClock::SystemClock()
    : d(std::make_unique<Impl>()) {}

SystemClock::~SystemClock() = default;

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

TimerSource::TimerId SystemClock::startTimer(Millis delay, std::function<void()> action) {
    const TimerId id = d->nextId++;
    auto* timer = new QTimer(&d->context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &d->context,
                     [this, id, timer, action = std::move(action)]() {
                         // Forgotten before the action runs, so cancelling this id from inside it
                         // does nothing. deleteLater is needed because the timer is still emitting
                         // its signal.
                         d->timers.remove(id);
                         timer->deleteLater();
                         action();
                     });
    d->timers.insert(id, timer);
    timer->start(static_cast<int>(std::max<Millis::rep>(0, delay.count())));
    return id;
}

void SystemClock::cancelTimer(TimerId id) {
    if (QTimer* timer = d->timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

void Timer::start(Millis delay, std::function<void()> action) {
    cancel();
    m_id = m_source->startTimer(delay, [this, action = std::move(action)]() {
        // Cleared first, so the action sees an inactive timer and may start it again.
        m_id = 0;
        action();
    });
}

void Timer::cancel() {
    if (m_id != 0) {
        m_source->cancelTimer(m_id);
        m_id = 0;
    }
}

} // namespace orva::core
