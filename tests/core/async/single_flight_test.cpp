// Shared awaitable, single flight, generation counter, virtual-time delay and timeout.
#include "core/async/generation.h"
#include "core/async/single_flight.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orva::core;
using namespace std::chrono_literals;

namespace {

// Runs a coroutine to its end without an event loop; records the value or the failure text.
template <class T> struct Outcome {
    // Both stay empty while the call is pending, which lets a test tell waiting from finished.
    std::optional<T> value;
    std::optional<std::string> error;
    bool done() const { return value || error; }
};

// Callers drop the returned task: a QCoro coroutine starts at once and goes on without it. The
// task to await is taken by value and lives in the frame, but out is a reference and must outlive
// the call.
template <class T> QCoro::Task<void> collect(QCoro::Task<T> task, Outcome<T>& out) {
    try {
        out.value = co_await task;
    } catch (const std::exception& e) {
        out.error = e.what();
    }
}

// An operation that finishes when the test resolves it.
struct Gate {
    SharedPromise<int> promise;
    int runs = 0;
    QCoro::Task<int> operation() {
        // Counted before the wait, so a started run shows while its promise is still open.
        ++runs;
        co_return co_await promise.future();
    }
};

TEST(SingleFlightTest, ConcurrentCallersShareOneRunAndItsValue) {
    Gate gate;
    SingleFlight<int> flight;
    Outcome<int> a, b, c;
    collect(flight.run([&] { return gate.operation(); }), a);
    collect(flight.run([&] { return gate.operation(); }), b);
    collect(flight.run([&] { return gate.operation(); }), c);
    // Three calls have been made and nothing is settled yet, so the two later ones must have
    // joined the first run.
    EXPECT_EQ(gate.runs, 1);
    EXPECT_TRUE(flight.isRunning());
    EXPECT_FALSE(a.done());

    // Resumes all three waiters inside this call and ends the flight, so no event loop is needed
    // before the checks.
    gate.promise.setValue(7);
    EXPECT_EQ(a.value, 7);
    EXPECT_EQ(b.value, 7);
    EXPECT_EQ(c.value, 7);
    EXPECT_FALSE(flight.isRunning());
}

TEST(SingleFlightTest, FailureReachesEveryCallerAndNextCallStartsANewRun) {
    SingleFlight<int> flight;
    Gate first;
    Outcome<int> a, b, c;
    for (auto* out : {&a, &b, &c})
        collect(flight.run([&] { return first.operation(); }), *out);
    first.promise.setError(std::make_exception_ptr(std::runtime_error("offline")));
    for (auto* out : {&a, &b, &c})
        EXPECT_EQ(out->error, "offline");
    // The failure is handed to the waiters as it is; none of them starts the operation again.
    EXPECT_EQ(first.runs, 1);

    Gate second;
    Outcome<int> d;
    // A failure is not remembered: this call must run its own operation rather than receive the
    // old error.
    collect(flight.run([&] { return second.operation(); }), d);
    EXPECT_EQ(second.runs, 1);
    second.promise.setValue(3);
    EXPECT_EQ(d.value, 3);
}

TEST(SingleFlightTest, WaiterThatCallsAgainOnCompletionStartsAFreshRun) {
    SingleFlight<int> flight;
    Gate first, second;
    Outcome<int> again;
    // The captures live in the lambda object and not in the coroutine's frame, so it needs a name
    // that outlasts the waits.
    auto caller = [&]() -> QCoro::Task<void> {
        const auto runFirst = [&] { return first.operation(); };
        const auto runSecond = [&] { return second.operation(); };
        co_await flight.run(runFirst);
        // Runs while the first flight is still waking its waiters. The flight must have let go of
        // the finished run by then, or this call would join it and second.runs would stay 0.
        co_await collect(flight.run(runSecond), again);
    };
    caller();
    first.promise.setValue(1);
    EXPECT_EQ(second.runs, 1);
    second.promise.setValue(2);
    EXPECT_EQ(again.value, 2);
}

TEST(SingleFlightTest, SynchronousThrowAndVoidOperations) {
    SingleFlight<void> flight;
    int runs = 0;
    bool finished = false;
    auto caller = [&]() -> QCoro::Task<void> {
        const auto operation = [&]() -> QCoro::Task<void> {
            // Ends without ever waiting, so the run is over before run() can suspend the caller,
            // who must still be completed.
            ++runs;
            co_return;
        };
        co_await flight.run(operation);
        finished = true;
    };
    caller();
    EXPECT_TRUE(finished);
    EXPECT_EQ(runs, 1);

    std::optional<std::string> error;
    auto failing = [&]() -> QCoro::Task<void> {
        try {
            // Without co_await or co_return this lambda is a plain function: it throws before any
            // task exists. The error must reach the awaiting caller all the same.
            const auto throwing = []() -> QCoro::Task<void> { throw std::runtime_error("sync"); };
            co_await flight.run(throwing);
        } catch (const std::exception& e) {
            error = e.what();
        }
    };
    failing();
    EXPECT_EQ(error, "sync");
}

TEST(SingleFlightTest, CallersKeepWaitingWhenTheOwnerIsDestroyed) {
    Gate gate;
    Outcome<int> a;
    {
        // The flight dies at the end of this block with its run still open. The gate and the
        // outcome stay outside, since the run uses them afterwards.
        SingleFlight<int> flight;
        collect(flight.run([&] { return gate.operation(); }), a);
    }
    gate.promise.setValue(5);
    EXPECT_EQ(a.value, 5);
}

TEST(GenerationTest, AdvanceMakesEarlierTokensStale) {
    Generation generation;
    const auto token = generation.current();
    EXPECT_TRUE(generation.isCurrent(token));
    const auto next = generation.advance();
    // A token is good only until the next advance, which is how late results of older work can be
    // told apart.
    EXPECT_FALSE(generation.isCurrent(token));
    EXPECT_TRUE(generation.isCurrent(next));
}

TEST(DelayTest, CompletesWhenVirtualTimeReachesIt) {
    ManualClock clock;
    bool done = false;
    auto waiter = [&]() -> QCoro::Task<void> {
        co_await delay(clock, 900ms);
        done = true;
    };
    waiter();
    // The two steps, 899 and 1, meet the delay exactly at 900, so reaching the time is enough.
    clock.advance(899ms);
    EXPECT_FALSE(done);
    clock.advance(1ms);
    EXPECT_TRUE(done);
}

TEST(DelayTest, WithTimeoutGivesTheValueOrTimesOut) {
    ManualClock clock;
    auto slow = [&](Millis d, int v) -> QCoro::Task<int> {
        co_await delay(clock, d);
        co_return v;
    };
    Outcome<int> fast, late;
    collect(withTimeout(clock, 3000ms, slow(1000ms, 1)), fast);
    // Both limits start at 0. The first answer comes at 1000, within its limit; the second would
    // come at 5000, so its caller fails at 3000, after the advance by 2000.
    collect(withTimeout(clock, 3000ms, slow(5000ms, 2)), late);
    clock.advance(1000ms);
    EXPECT_EQ(fast.value, 1);
    EXPECT_FALSE(late.done());
    clock.advance(2000ms);
    EXPECT_EQ(late.error, "timed out");
    clock.advance(5000ms); // the late answer is dropped
    EXPECT_FALSE(late.value);
    // No timer may remain, neither the unused limit of the fast call nor the delay of the slow
    // one.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

} // namespace
