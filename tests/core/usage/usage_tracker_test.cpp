// Foreground time reported in slices on virtual time.
#include "core/usage/usage_tracker.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

using namespace orva::core;
using namespace std::chrono_literals;

namespace {

struct Report {
    int seconds;
    bool newSession;
    // EXPECT_EQ on whole reports needs this comparison.
    bool operator==(const Report&) const = default;
};

// Records each report; fails with `error` when set; waits on `gate` when set.
struct Reporter {
    QList<Report> calls;
    std::exception_ptr error;
    std::optional<SharedPromise<void>> gate;

    UsageTracker::ReportFunction function() {
        return [this](int seconds, bool newSession) -> QCoro::Task<void> {
            // Recorded before the gate, so a report that is still in flight already shows up in
            // the list.
            calls.append({seconds, newSession});
            if (gate)
                co_await gate->future();
            // Looked at only after the gate has opened, so a held report ends with the outcome set
            // at that moment.
            if (error)
                std::rethrow_exception(error);
        };
    }
};

struct UsageTrackerTest : ::testing::Test {
    ManualClock clock;
    Reporter reporter;
    // Declared last because it is built from the clock and from a function that points at the
    // reporter; it is also destroyed before them.
    UsageTracker tracker{clock, AppLifecycleState::resumed, reporter.function()};
};

TEST_F(UsageTrackerTest, TenForegroundMinutesGiveTenMinuteReportsFirstMarkedNew) {
    tracker.track(7);
    clock.advance(10min);
    ASSERT_EQ(reporter.calls.size(), 10);
    // One report goes out per counted minute, and only the first carries the mark of a new
    // session.
    EXPECT_EQ(reporter.calls.first(), (Report{60, true}));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(reporter.calls[i], (Report{60, false})) << i;
}

TEST_F(UsageTrackerTest, TimeKeptOfflineIsSentInSlicesOfAtMost900Seconds) {
    reporter.error = std::make_exception_ptr(ApiException::of(ApiErrorCode::network));
    tracker.track(7);
    clock.advance(20min);
    // All twenty reports failed, and each gave its time back: 20 * 60 = 1200 seconds.
    EXPECT_EQ(tracker.pending(), 1200s);
    reporter.error = nullptr;
    // The new minute makes 1260 seconds. One report takes 900 of them and leaves 360, and the next
    // minute sends 360 + 60 = 420.
    clock.advance(1min);
    EXPECT_EQ(reporter.calls.last(), (Report{900, true})); // the session mark was kept too
    EXPECT_EQ(tracker.pending(), 360s);
    clock.advance(1min);
    EXPECT_EQ(reporter.calls.last(), (Report{420, false}));
}

TEST_F(UsageTrackerTest, RefusedTimeIsDroppedOtherFailuresAreKept) {
    struct Case {
        const char* name;
        ApiException error;
        bool kept;
    };
    // Time is kept when a later attempt may succeed: no connection, too many requests or a server
    // error. It is dropped when the request itself or the sign-in was refused. Errors without a
    // status are judged by their code alone, so a missing status does not by itself mean offline.
    const Case cases[] = {
        {"403", ApiException::of(ApiErrorCode::forbidden, 403), false},
        {"422", ApiException::of(ApiErrorCode::validationFailed, 422), false},
        {"429", ApiException::of(ApiErrorCode::tooManyRequests, 429), true},
        {"500", ApiException::of(ApiErrorCode::serverError, 500), true},
        {"offline", ApiException::of(ApiErrorCode::network), true},
        {"no status, signed out", ApiException::of(ApiErrorCode::unauthenticated), false},
        {"no status, other device", ApiException::of(ApiErrorCode::deviceMismatch), false},
    };
    for (const auto& c : cases) {
        // Each case has its own clock, reporter and tracker, so time kept by one cannot leak into
        // the next.
        ManualClock time;
        Reporter failing;
        failing.error = std::make_exception_ptr(c.error);
        // With no known lifecycle state the tracker counts as if in the foreground; otherwise the
        // kept cases would show 0 seconds.
        UsageTracker t(time, std::nullopt, failing.function());
        t.track(1);
        time.advance(60s);
        EXPECT_EQ(t.pending(), c.kept ? 60s : 0s) << c.name;
    }
}

TEST_F(UsageTrackerTest, AwayFor300SecondsOrMoreStartsANewSession) {
    // The two values sit on either side of the limit: 299 seconds continue the session, 300 start
    // a new one.
    for (const auto& [away, expectNew] : {std::pair{299s, false}, std::pair{300s, true}}) {
        ManualClock time;
        Reporter r;
        UsageTracker t(time, AppLifecycleState::resumed, r.function());
        t.track(3);
        // The first 60 seconds are reported and 30 remain, which is the part sent on hiding.
        time.advance(90s);
        t.onLifecycleChanged(AppLifecycleState::inactive); // stops counting, no report
        EXPECT_EQ(r.calls.size(), 1);
        t.onLifecycleChanged(AppLifecycleState::hidden); // reports the 30 s at once
        ASSERT_EQ(r.calls.size(), 2);
        EXPECT_EQ(r.calls.last(), (Report{30, false}));
        time.advance(away);
        EXPECT_EQ(r.calls.size(), 2) << "nothing counted in the background";
        t.onLifecycleChanged(AppLifecycleState::resumed);
        time.advance(60s);
        ASSERT_EQ(r.calls.size(), 3);
        EXPECT_EQ(r.calls.last(), (Report{60, expectNew})) << away.count();
    }
}

TEST_F(UsageTrackerTest, SigningOutDuringAReportDropsTheOldPupilsTime) {
    reporter.gate.emplace();
    reporter.error = std::make_exception_ptr(ApiException::of(ApiErrorCode::network));
    tracker.track(7);
    // These 60 seconds are in the held report, and the 30 that follow are counted beside it.
    // Signing out has to discard both.
    clock.advance(60s); // report in flight
    clock.advance(30s);
    tracker.track(std::nullopt);
    // The held report now fails with a network error, which would normally return its 60 seconds.
    // They belong to a pupil who has signed out, so nothing may come back.
    reporter.gate->setValue();
    EXPECT_EQ(tracker.pending(), 0s);

    // The same pupil again is not by itself a new session.
    reporter.gate.reset();
    reporter.error = nullptr;
    tracker.track(7);
    clock.advance(60s);
    EXPECT_EQ(reporter.calls.last(), (Report{60, false}));
    // A different pupil does start a new session, even without a pause.
    tracker.track(8);
    clock.advance(60s);
    EXPECT_EQ(reporter.calls.last(), (Report{60, true}));
}

TEST_F(UsageTrackerTest, AFlushDuringAReportRunsOnceTheReportSucceeds) {
    reporter.gate.emplace();
    tracker.track(7);
    clock.advance(60s);
    clock.advance(20s);
    // Only one report runs at a time, so the 20 seconds wait and the call count stays at 1.
    auto late = tracker.flush(); // queued behind the one in flight
    EXPECT_EQ(reporter.calls.size(), 1);
    // Opening the gate resumes the waiting report at once, and the queued flush sends its own
    // before this line returns.
    reporter.gate->setValue();
    ASSERT_EQ(reporter.calls.size(), 2);
    EXPECT_EQ(reporter.calls.last(), (Report{20, false}));
}

TEST_F(UsageTrackerTest, DisposingStopsEverythingAndIgnoresTheReportInFlight) {
    reporter.gate.emplace();
    reporter.error = std::make_exception_ptr(ApiException::of(ApiErrorCode::network));
    {
        UsageTracker t(clock, std::nullopt, reporter.function());
        t.track(5);
        clock.advance(60s);
        t.dispose();
        // Neither the minute timer nor the unfinished report may lead to another call after
        // dispose.
        clock.advance(10min);
        EXPECT_EQ(reporter.calls.size(), 1);
    }
    reporter.gate->setValue(); // the tracker is gone; the report ends quietly
    // The fixture's own tracker shares this clock but was never told to track, so a timer left
    // here would belong to the disposed one.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

} // namespace
