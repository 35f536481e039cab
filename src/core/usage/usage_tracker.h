#pragma once
// Measures the time the app spends in the foreground while a pupil is signed in and reports
// it in whole-second slices (at most 900 s each, every 60 s), marking the first slice of each
// study session. Time the service refuses is dropped; time lost to the network is kept.

#include "core/async/app_lifecycle.h"
#include "core/time/clock.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {

class UsageTracker {
public:
    // Sends one slice; fails with an ApiException (or anything else) when it was not taken.
    using ReportFunction = std::function<QCoro::Task<void>(int seconds, bool newSession)>;

    static constexpr Millis reportInterval{60'000};
    static constexpr int maxReportSeconds = 900;
    static constexpr Millis newSessionAfter{300'000};

    // In the foreground when `lifecycleState` is none or resumed. `clock` must outlive the
    // tracker.
    UsageTracker(TimeSource& clock, std::optional<AppLifecycleState> lifecycleState,
                 ReportFunction report);
    ~UsageTracker();
    UsageTracker(const UsageTracker&) = delete;
    UsageTracker& operator=(const UsageTracker&) = delete;

    // Follows the signed-in pupil (none when signed out or when reporting is off). Time not
    // yet reported for the previous pupil is dropped.
    void track(std::optional<int> key);
    // Reports the pending time now, if any. Never fails.
    QCoro::Task<void> flush();
    void onLifecycleChanged(AppLifecycleState state);
    // Stops for good: pending time is not reported, a report in flight changes nothing.
    void dispose();

    // Counted and not yet reported (not counting the running segment).
    Millis pending() const;
    std::optional<int> trackedKey() const;

private:
    struct State;
    static QCoro::Task<void> flushState(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace orva::core
