// Suspended work ends with its owner: a cancelled scope wakes the delays and shared-future
// waits started under it, so their frames unwind and free.
#include "core/async/cancel_scope.h"
#include "core/async/lifetime.h"
#include "core/async/serial_chain.h"
#include "core/async/shared_future.h"
#include "core/run_task.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

using namespace orva::core;
using orva::test::launch;
using namespace std::chrono_literals;

namespace {

// Counts the frames alive: one lives in each coroutine below until its frame is freed.
struct FrameCount {
    static inline int live = 0;
    FrameCount() { ++live; }
    ~FrameCount() { --live; }
    FrameCount(const FrameCount&) = delete;
    FrameCount& operator=(const FrameCount&) = delete;
};

QCoro::Task<int> waitThenAnswer(TimerSource& timers, SharedFuture<int> answer) {
    const FrameCount frame;
    co_await delay(timers, 250ms);
    co_return co_await answer;
}

// A caller that swallows failures and tries again: cancelled, it must not wait again.
QCoro::Task<void> retryForever(TimerSource& timers, int* tries) {
    const FrameCount frame;
    for (;;) {
        ++*tries;
        try {
            co_await delay(timers, 1s);
        } catch (const CancelledError&) {
            throw;
        } catch (...) {
        }
    }
}

TEST(CancelScope, ALifetimesEndFreesWhatItStartedAtEveryWait) {
    // Ended during the delay, and during the wait for an answer that never comes.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "waiting for the answer" : "during the delay");
        ManualClock clock;
        SharedPromise<int> never;
        int values = 0, errors = 0;
        auto lifetime = std::make_unique<Lifetime>();
        lifetime->track([&] { return waitThenAnswer(clock, never.future()); },
                        [&](int) { ++values; }, [&](std::exception_ptr) { ++errors; });
        EXPECT_EQ(FrameCount::live, 1);
        if (answered)
            clock.advance(250ms);
        EXPECT_EQ(lifetime->scope().pending(), 1);

        lifetime.reset();
        EXPECT_EQ(FrameCount::live, 0);
        EXPECT_EQ(clock.pendingTimers(), 0);
        EXPECT_EQ(values + errors, 0); // a cancelled task is not reported
    }
}

TEST(CancelScope, AWaitStartedUnderAnEndedScopeFailsAtOnce) {
    ManualClock clock;
    CancelScope scope;
    int tries = 0;
    auto running = launch(scope.run([&] { return retryForever(clock, &tries); }));
    clock.advance(3s);
    EXPECT_EQ(tries, 4);
    scope.cancel();
    ASSERT_TRUE(running->done);
    EXPECT_TRUE(running->errorAs<CancelledError>());
    EXPECT_EQ(FrameCount::live, 0);

    auto late = launch(scope.run([&] { return retryForever(clock, &tries); }));
    EXPECT_TRUE(late->done);
    EXPECT_EQ(tries, 5);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

QCoro::Task<void> pause(TimerSource& timers, CancelScope owner) {
    const FrameCount frame;
    co_await delay(timers, 1s, owner);
}

QCoro::Task<void> waitAndCancel(SharedFuture<void> gate, QStringList* seen, CancelScope then) {
    co_await gate;
    seen->append(QStringLiteral("first"));
    then.cancel();
}

QCoro::Task<void> waitAndTell(SharedFuture<void> gate, QStringList* seen) {
    try {
        co_await gate;
        seen->append(QStringLiteral("second"));
    } catch (const CancelledError&) {
        seen->append(QStringLiteral("second cancelled"));
    }
}

QCoro::Task<void> countAfter(SharedFuture<void> gate, int* ran) {
    co_await gate;
    ++*ran;
}

QCoro::Task<void> count(int* ran) {
    ++*ran;
    co_return;
}

// A coroutine stays in the scope it was started in across its waits, and another scope's end
// leaves it alone; an owner's scope given to the delay ends it as well.
TEST(CancelScope, WorkKeepsItsScopeAcrossWaits) {
    ManualClock clock;
    CancelScope mine, other, owner, fresh;
    SharedPromise<int> answer;
    auto a = launch(mine.run([&] { return waitThenAnswer(clock, answer.future()); }));
    auto b = launch(other.run([&] { return pause(clock, CancelScope()); }));
    clock.advance(250ms); // a now waits for the answer, resumed by the timer outside any scope
    other.cancel();
    EXPECT_TRUE(b->errorAs<CancelledError>());
    EXPECT_FALSE(a->done);
    mine.cancel();
    EXPECT_TRUE(a->errorAs<CancelledError>());

    auto c = launch(fresh.run([&] { return pause(clock, owner); }));
    owner.cancel();
    EXPECT_TRUE(c->errorAs<CancelledError>());
    EXPECT_EQ(fresh.pending(), 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(FrameCount::live, 0);
}

// Settling wakes waiters in order; one of them may end the scope of a later one, which then
// wakes once, cancelled.
TEST(CancelScope, ASettleThatCancelsALaterWaiterWakesItOnce) {
    SharedPromise<void> gate;
    CancelScope second;
    QStringList seen;
    auto first = launch(waitAndCancel(gate.future(), &seen, second));
    auto later = launch(second.run([&] { return waitAndTell(gate.future(), &seen); }));
    gate.setValue();
    EXPECT_TRUE(first->done && later->done);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("first"), QStringLiteral("second cancelled")}));
}

// A queued step whose wait for the previous one is cancelled never starts.
TEST(CancelScope, ACancelledStepOfASerialChainNeverRuns) {
    SerialChain chain;
    SharedPromise<void> release;
    int ran = 0;
    auto first = launch(chain.run([&] { return countAfter(release.future(), &ran); }));
    CancelScope scope;
    auto second = launch(scope.run([&] { return chain.run([&] { return count(&ran); }); }));
    scope.cancel();
    EXPECT_TRUE(second->errorAs<CancelledError>());
    release.setValue();
    EXPECT_TRUE(first->done);
    EXPECT_EQ(ran, 1);
}

} // namespace
