/*
 * Counts foreground time for one tracked key and reports it in whole seconds. Starting opens a
 * segment and arms a repeating tick; each flush folds the segment into the pending milliseconds,
 * takes whole seconds out, awaits the report and puts them back when it fails without being
 * refused. The state is shared, so a report in flight can finish after the tracker is gone. An
 * epoch number, raised when the key changes or tracking ends, keeps a late result away from newer
 * counts.
 */
#include "core/usage/usage_tracker.h"

#include "core/network/api_exception.h"

#include <algorithm>

namespace orva::core {

namespace {

// Refused by the service: sending it again would be refused again.
bool isRefusal(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        // A status decides alone: 403 is a refusal, 429 and 503 are not. The error code matters
        // only when there is no status.
        if (const auto status = e.status())
            return *status >= 400 && *status <= 499 && *status != 429;
        switch (e.code()) {
        case ApiErrorCode::unauthenticated:
        case ApiErrorCode::forbidden:
        case ApiErrorCode::accountDisabled:
        case ApiErrorCode::deviceMismatch:
            return true;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

} // namespace

struct UsageTracker::State {
    State(TimeSource& c, ReportFunction r)
        : clock(c)
        , report(std::move(r))
        , timer(c) {}

    TimeSource& clock;
    ReportFunction report;
    std::optional<int> trackedKey;
    // Outlives a change to no key, so the same key coming back does not open a new session.
    std::optional<int> previousKey;
    bool newSession = true;
    qint64 pendingMs = 0;
    std::optional<QDateTime> segmentStart;
    Timer timer;
    bool foreground = true;
    std::optional<QDateTime> backgroundSince;
    quint64 epoch = 0;
    bool sending = false;
    bool flushAgain = false;
    bool disposed = false;
    // Weak, because the timer's closure is held by this state and a shared pointer there would
    // keep it alive for ever.
    std::weak_ptr<State> self;

    void start() {
        if (!trackedKey || !foreground || timer.isActive())
            return;
        segmentStart = clock.now();
        scheduleTick();
    }
    void scheduleTick() {
        timer.start(reportInterval, [weak = self] {
            if (auto state = weak.lock()) {
                // Rearmed before flushing, so ticking goes on whatever becomes of the report.
                state->scheduleTick();
                flushState(state);
            }
        });
    }
    void collect() {
        if (!segmentStart)
            return;
        const QDateTime now = clock.now();
        const qint64 elapsed = segmentStart->msecsTo(now);
        if (elapsed > 0)
            pendingMs += elapsed;
        // Also when the clock went back, so that no later time is lost.
        segmentStart = now;
    }
    // Drops the running segment; call collect() first when its time must count.
    void stop() {
        timer.cancel();
        segmentStart.reset();
    }
};

UsageTracker::UsageTracker(TimeSource& clock, std::optional<AppLifecycleState> lifecycleState,
                           ReportFunction report)
    : m_state(std::make_shared<State>(clock, std::move(report))) {
    m_state->self = m_state;
    if (lifecycleState && *lifecycleState != AppLifecycleState::resumed) {
        m_state->foreground = false;
        m_state->backgroundSince = clock.now();
    }
}

UsageTracker::~UsageTracker() {
    dispose();
}

void UsageTracker::track(std::optional<int> key) {
    State& s = *m_state;
    if (s.disposed || key == s.trackedKey)
        return;
    s.stop();
    ++s.epoch;
    s.pendingMs = 0;
    s.trackedKey = key;
    if (key && key != s.previousKey) {
        s.previousKey = key;
        s.newSession = true;
    }
    s.start();
}

QCoro::Task<void> UsageTracker::flush() {
    return flushState(m_state);
}

// Taken by value: the coroutine's own share keeps the state alive while it is suspended.
QCoro::Task<void> UsageTracker::flushState(std::shared_ptr<State> state) {
    State& s = *state;
    if (s.disposed || !s.trackedKey)
        co_return;
    // One report at a time; a flush asked for meanwhile is remembered and runs after a success.
    if (s.sending) {
        s.flushAgain = true;
        co_return;
    }
    s.collect();
    // 61 500 ms pending gives 61 s and leaves 500 ms; 1 000 000 ms gives 900 s and leaves 100 000
    // ms.
    const int seconds = static_cast<int>(std::min<qint64>(s.pendingMs / 1000, maxReportSeconds));
    if (seconds == 0)
        co_return;
    s.pendingMs -= qint64(seconds) * 1000;
    const bool taken = std::exchange(s.newSession, false);
    const quint64 epoch = s.epoch;
    s.sending = true;

    bool succeeded = true;
    try {
        co_await s.report(seconds, taken);
    } catch (...) {
        succeeded = false;
        // After a key change the seconds belong to the earlier key and must not be added to the
        // new count.
        if (s.epoch == epoch) {
            if (!isRefusal(std::current_exception()))
                s.pendingMs += qint64(seconds) * 1000;
            // Restored after a refusal too, so that the next slice sent carries the mark.
            if (taken)
                s.newSession = true;
        }
    }
    s.sending = false;
    if (s.flushAgain) {
        s.flushAgain = false;
        if (succeeded)
            co_await flushState(state);
    }
}

void UsageTracker::onLifecycleChanged(AppLifecycleState lifecycle) {
    State& s = *m_state;
    if (s.disposed)
        return;
    if (lifecycle != AppLifecycleState::resumed) {
        if (s.foreground) {
            // Before stop(), which would discard the segment.
            s.collect();
            s.stop();
            s.foreground = false;
            s.backgroundSince = s.clock.now();
        }
        // Going inactive only closes the segment; its time waits for a later flush.
        if (lifecycle != AppLifecycleState::inactive)
            flushState(m_state); // not awaited
        return;
    }
    if (s.foreground)
        return;
    s.foreground = true;
    if (s.backgroundSince && s.backgroundSince->msecsTo(s.clock.now()) >= newSessionAfter.count())
        s.newSession = true;
    s.backgroundSince.reset();
    s.start();
}

void UsageTracker::dispose() {
    State& s = *m_state;
    if (s.disposed)
        return;
    s.disposed = true;
    ++s.epoch;
    s.stop();
}

Millis UsageTracker::pending() const {
    return Millis(m_state->pendingMs);
}
std::optional<int> UsageTracker::trackedKey() const {
    return m_state->trackedKey;
}

} // namespace orva::core
