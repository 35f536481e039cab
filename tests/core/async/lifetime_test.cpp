// Lifetimes, listener lists, lifecycle states and post-frame callbacks.
#include "core/async/app_lifecycle.h"
#include "core/async/lifetime.h"
#include "core/async/post_frame.h"
#include "core/async/shared_future.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orva::core;

namespace {

// Drives the objects that own callbacks and checks which callbacks run, in what order, and that
// none run once their owner has ended or they were cancelled. Callbacks write into locals captured
// by reference, and the expectations read the trace they leave. Promises, lifecycle states and
// frames are moved on by hand, so effects show at the next line; only the last test pumps Qt's
// event loop.
TEST(LifetimeTest, EndsSubscriptionsNewestFirstOnce) {
    // Declared outside the block because the lifetime's destructor still appends to it at the
    // closing brace.
    QList<int> order;
    {
        Lifetime lifetime;
        for (int i = 1; i <= 3; ++i)
            lifetime.add([&order, i] { order.append(i); });
        Subscription moved([&order] { order.append(9); });
        Subscription target = std::move(moved);
        // The callback has moved to target, so 9 is recorded by this first cancel; the second
        // cancel and both destructors add nothing. The lifetime then ends with 3, 2, 1.
        target.cancel();
        target.cancel();
    }
    EXPECT_EQ(order, QList<int>({9, 3, 2, 1}));
}

TEST(LifetimeTest, NothingBoundRunsAfterTheEndIncludingLateCompletions) {
    // Held by pointer so that it can end while the bound callback, the guard and the promises live
    // on.
    auto lifetime = std::make_unique<Lifetime>();
    SharedPromise<int> answer, failure;
    int values = 0, errors = 0, calls = 0;
    lifetime->track(answer.future().task(), [&](int) { ++values; });
    // The error handler is given as well, so a late failure would be counted if it were delivered.
    lifetime->track(
        failure.future().task(), [&](int) { ++values; }, [&](std::exception_ptr) { ++errors; });
    auto bound = lifetime->bind([&](int) { ++calls; });
    const auto guard = lifetime->guard();
    bound(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(guard);

    lifetime.reset();
    // Every route is tried once after the end: the bound call, a value and a failure. Only the
    // call made before the end stays counted.
    bound(2);
    answer.setValue(1);
    failure.setError(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(values, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(guard);
}

TEST(LifetimeTest, TrackDeliversWhileAliveAndTeardownSeesTheEnd) {
    Lifetime lifetime;
    SharedPromise<int> answer;
    int got = 0;
    lifetime.track(answer.future().task(), [&](int v) { got = v; });
    // Settling the promise resumes the tracked task within this call, so the value is there
    // without an event loop.
    answer.setValue(4);
    EXPECT_EQ(got, 4);

    // Starts as true so that the check below fails if the teardown never runs. The guard is taken
    // before the end and must already be dead while teardown callbacks run.
    bool aliveDuringTeardown = true;
    const auto guard = lifetime.guard();
    lifetime.add([&] { aliveDuringTeardown = guard.alive(); });
    lifetime.end();
    EXPECT_FALSE(aliveDuringTeardown);
    EXPECT_EQ(lifetime.size(), 0);
    EXPECT_TRUE(lifetime.guard()); // usable again
}

TEST(ListenersTest, RemovalDuringNotifyAndDestructionAreSafe) {
    auto list = std::make_unique<Listeners<int>>();
    QList<int> seen;
    // Declared before the first listener, which captures it by reference and cancels it later.
    Subscription second;
    Subscription first = list->add([&](int v) {
        seen.append(v);
        second.cancel(); // removes a later listener before its turn
    });
    second = list->add([&](int v) { seen.append(100 + v); });
    // The first listener records 1 and cancels the second, so 101 never appears.
    list->notify(1);
    EXPECT_EQ(seen, QList<int>({1}));

    Subscription destroyer = list->add([&](int) { list.reset(); });
    Subscription after = list->add([&](int v) { seen.append(v); });
    // The first listener records 2, then the destroyer deletes the list in the middle of its own
    // notify. The listener after it must not run, or 2 would appear twice.
    list->notify(2);
    EXPECT_EQ(seen, QList<int>({1, 2}));
    first.cancel(); // the list is gone: nothing happens
}

TEST(AppLifecycleTest, MapsQtStatesAndWindows) {
    const WindowPresence shown{true, true, true, false};
    const WindowPresence minimised{false, true, true, false};
    const WindowPresence closed{false, false, true, false};
    const WindowPresence starting{false, false, false, false};
    const WindowPresence quitting{true, true, true, true};
    using S = AppLifecycleState;
    // The windows refine what Qt reports. An inactive application is inactive with shown windows
    // but hidden with minimised ones, and an active one is detached once its windows are closed or
    // the fourth flag is set. While starting there is no state at all, which differs from
    // detached.
    struct Case {
        Qt::ApplicationState qt;
        WindowPresence windows;
        std::optional<S> expected;
    } cases[] = {
        {Qt::ApplicationActive, shown, S::resumed},
        {Qt::ApplicationInactive, shown, S::inactive},
        {Qt::ApplicationInactive, minimised, S::hidden},
        {Qt::ApplicationHidden, shown, S::hidden},
        {Qt::ApplicationSuspended, shown, S::paused},
        {Qt::ApplicationActive, closed, S::detached},
        {Qt::ApplicationActive, quitting, S::detached},
        {Qt::ApplicationInactive, starting, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lifecycleStateFor(c.qt, c.windows), c.expected) << int(c.qt);
    EXPECT_EQ(lifecycleStateName(S::inactive), "inactive");
}

TEST(AppLifecycleTest, ListenersHearOnlyChanges) {
    ManualAppLifecycle lifecycle;
    // No state is known until the first set, so the first one always counts as a change.
    EXPECT_FALSE(lifecycle.state());
    QList<AppLifecycleState> heard;
    auto sub = lifecycle.listen([&](AppLifecycleState s) { heard.append(s); });
    lifecycle.set(AppLifecycleState::resumed);
    lifecycle.set(AppLifecycleState::resumed);
    lifecycle.set(AppLifecycleState::inactive);
    sub.cancel();
    lifecycle.set(AppLifecycleState::hidden);
    EXPECT_EQ(heard,
              QList<AppLifecycleState>({AppLifecycleState::resumed, AppLifecycleState::inactive}));
    // The state moves on without a listener; cancelling stops the hearing, not the lifecycle.
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::hidden);
}

TEST(PostFrameTest, ManualFramesRunCallbacksInOrderAndDeferNewOnes) {
    ManualPostFrameScheduler frames;
    QList<int> ran;
    // The callback added while the frame is drawn waits for the next one, so 3 is missing after
    // the first frame. Otherwise a callback that adds itself again would keep one frame going
    // forever.
    frames.addPostFrameCallback([&] {
        ran.append(1);
        frames.addPostFrameCallback([&] { ran.append(3); });
    });
    frames.addPostFrameCallback([&] { ran.append(2); });
    frames.drawFrame();
    EXPECT_EQ(ran, QList<int>({1, 2}));
    frames.drawFrame();
    EXPECT_EQ(ran, QList<int>({1, 2, 3}));
}

TEST(PostFrameTest, QtSchedulerRunsAfterQueuedEvents) {
    QtPostFrameScheduler frames;
    QObject context;
    QList<int> ran;
    frames.addPostFrameCallback([&] { ran.append(2); });
    // Posted after the frame callback was added and still expected to run before it, which shows
    // that the scheduler lets queued events go first.
    QMetaObject::invokeMethod(
        &context, [&] { ran.append(1); }, Qt::QueuedConnection);
    EXPECT_TRUE(ran.isEmpty());
    // Two passes leave room for a frame callback that is reached only after the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QList<int>({1, 2}));
}

} // namespace
