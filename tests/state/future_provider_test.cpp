// Async providers: AsyncValue states, futures, reload, late results and async notifiers.
#include "state/notifier_provider.h"

#include "core/async/lifetime.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

using namespace orva::state;
using orva::core::delay;
using orva::core::ManualClock;
using namespace std::chrono_literals;

namespace {

// What the next computation of `loadProvider` gives; each takes 1 s of virtual time.
int gBase = 10;
// Like `gBase`, read when the 1 s wait ends and not when the computation starts, so a test can
// still change the outcome of a run in progress.
bool gFail = false;
// Counts computations started, including those superseded before they finish.
int gFutureBuilds = 0;

const StateProvider<int> offsetProvider(0);

// The failure is thrown before the watch, so a failed run never gets as far as depending on
// `offsetProvider`; a run that succeeds depends on it only from the end of its wait.
const FutureProvider<int> loadProvider([](Ref& ref) -> QCoro::Task<int> {
    ++gFutureBuilds;
    co_await delay(ref.timers(), 1s);
    if (gFail)
        throw std::runtime_error("offline");
    co_return gBase + ref.watch(offsetProvider); // watched after a co_await
});

const FutureProviderFamily<QString, QString>
    echoProvider(autoDispose, [](Ref& ref, const QString& text) -> QCoro::Task<QString> {
        // Called before the first wait, so the cache time already applies if the last listener
        // leaves while the text is still being computed.
        ref.cacheFor(300s);
        co_await delay(ref.timers(), 1s);
        co_return text + "!"; // the argument outlives the provider while this runs
    });

// The state of an AsyncValue as one short text, for tables of expectations.
QString describe(const AsyncValue<int>& v) {
    QString text = v.isLoading() ? "loading" : "done";
    // The value is added in every state, because loading and failed states can carry the previous
    // one: "loading 10 refreshing" or "done 25 error".
    if (const int* value = v.valueOrNull())
        text += QString(" %1").arg(*value);
    if (v.hasError())
        text += " error";
    if (v.isRefreshing())
        text += " refreshing";
    if (v.isReloading())
        text += " reloading";
    return text;
}

class FutureProviderTest : public ::testing::Test {
protected:
    // The globals outlive each test, so they are set back here; otherwise a `gFail` left true by
    // one test would make the next one's loads fail.
    void SetUp() override {
        gBase = 10;
        gFail = false;
        gFutureBuilds = 0;
    }
    ManualClock clock;
};

TEST_F(FutureProviderTest, AsyncValueGoesThroughLoadingDataRefreshReloadAndError) {
    ProviderContainer container({}, &clock);
    QStringList seen;
    auto sub = container.listen(
        loadProvider, [&](const AsyncValue<int>& v) { seen << describe(v); },
        ListenFlag::fireImmediately);
    clock.advance(1s);
    gBase = 20;
    // Invalidating shows as refreshing, while the changed dependency further down shows as
    // reloading. Both keep the old value during the wait: 10 until 20 arrives, then 20 until 20 +
    // 5 = 25. The failure at the end keeps 25 beside the error.
    container.invalidate(loadProvider);
    clock.advance(1s);
    container.notifierHandle(offsetProvider)->set(5); // watched after the co_await
    clock.advance(1s);
    gFail = true;
    container.invalidate(loadProvider);
    clock.advance(1s);
    EXPECT_EQ(seen, QStringList({"loading", "done 10", "loading 10 refreshing", "done 20",
                                 "loading 20 reloading", "done 25", "loading 25 refreshing",
                                 "done 25 error"}));

    const auto failed = container.read(loadProvider);
    ASSERT_TRUE(failed.errorAs<std::runtime_error>());
    EXPECT_STREQ(failed.errorAs<std::runtime_error>()->what(), "offline");
    EXPECT_EQ(failed.when([](int v) { return QString::number(v); },
                          [](std::exception_ptr) { return QString("error"); },
                          [] { return QString("loading"); }),
              "error");
    // The first load, two invalidations and one change of the offset.
    EXPECT_EQ(gFutureBuilds, 4);
}

TEST_F(FutureProviderTest, WhenSkipsLoadingOnlyWherePreviousResultsMayShow) {
    const auto data = AsyncValue<int>::data(1);
    const auto pick = [](const AsyncValue<int>& v, WhenOptions o) {
        return v.when([](int x) { return QString::number(x); },
                      [](std::exception_ptr) { return QString("error"); },
                      [] { return QString("loading"); }, o);
    };
    EXPECT_EQ(pick(AsyncValue<int>::loading(), {}), "loading");
    // By default the old value stays visible after asLoading(false) but gives way to the loading
    // branch after asLoading(true). The explicit options below reverse the defaults: the first set
    // shows the value during the second kind of loading, the other shows it in place of the error.
    EXPECT_EQ(pick(data.asLoading(false), {}), "1");
    EXPECT_EQ(pick(data.asLoading(true), {}), "loading");
    EXPECT_EQ(pick(data.asLoading(true), {true, true, false}), "1");
    const auto failedWithData = data.withError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(pick(failedWithData, {}), "error");
    EXPECT_EQ(pick(failedWithData, {true, false, true}), "1");
}

// A coroutine that never suspends has its result before the listener is first called, so even an
// immediate listener hears "done 3" and no "loading" before it.
TEST_F(FutureProviderTest, SynchronousComputationPublishesDataWithoutLoading) {
    const FutureProvider<int> instant([](Ref&) -> QCoro::Task<int> { co_return 3; });
    const FutureProvider<void> done([](Ref&) -> QCoro::Task<void> { co_return; });
    ProviderContainer container({}, &clock);
    QStringList seen;
    auto sub = container.listen(
        instant, [&](const AsyncValue<int>& v) { seen << describe(v); },
        ListenFlag::fireImmediately);
    EXPECT_EQ(seen, QStringList({"done 3"}));
    EXPECT_TRUE(container.read(done).hasValue());
}

TEST_F(FutureProviderTest, FutureAndReloadWaitForTheNewComputation) {
    ProviderContainer container({}, &clock);
    std::optional<int> first, reloaded;
    auto awaitFirst = [&]() -> QCoro::Task<void> {
        first = co_await container.future(loadProvider);
    };
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // task object. The lambda and the variables it captures must stay alive until it finishes,
    // which is why they are locals of the test.
    awaitFirst();
    clock.advance(500ms);
    gBase = 30;
    container.invalidate(loadProvider); // supersedes the running computation
    // Makes sure the replacement is running from 500 ms on, so it ends at 1.5 s, exactly where the
    // next step takes the clock. The waiter from the first computation gets its result then,
    // without asking again.
    container.read(loadProvider);
    clock.advance(1s);
    EXPECT_EQ(first, 30); // waiters move on to the computation that replaced theirs
    EXPECT_EQ(gFutureBuilds, 2);

    bool reloadDone = false;
    gBase = 40;
    auto doReload = [&]() -> QCoro::Task<void> {
        // Resumes only when the new computation has ended, so the read after it finds 40 and not
        // the 30 from before.
        co_await container.reload(loadProvider);
        reloadDone = true;
        reloaded = container.read(loadProvider).valueOr(-1);
    };
    doReload();
    EXPECT_FALSE(reloadDone);
    clock.advance(1s);
    EXPECT_TRUE(reloadDone);
    EXPECT_EQ(reloaded, 40);

    gFail = true; // reload swallows the failure; the value shows it
    reloadDone = false;
    doReload();
    clock.advance(1s);
    EXPECT_TRUE(reloadDone);
}

TEST_F(FutureProviderTest, WatchingAFutureRebuildsOnANewComputationOnly) {
    int chapterBuilds = 0;
    const FutureProvider<int> chapters([&chapterBuilds](Ref& ref) -> QCoro::Task<int> {
        ++chapterBuilds;
        // Depends on which computation is current, not on its state. Watching the provider itself
        // would also rebuild this one when the load goes from loading to done, and so start the
        // work twice.
        const auto year = ref.watch(loadProvider.future());
        co_return co_await year * 2;
    });
    ProviderContainer container({}, &clock);
    std::optional<int> last;
    auto sub = container.listen(chapters, [&](const AsyncValue<int>& v) {
        // While a new computation runs, the value still holds the old result, so loading states
        // are skipped; `last` takes finished results only, first 10 * 2 = 20, then 50 * 2 = 100.
        if (v.hasValue() && !v.isLoading())
            last = *v.valueOrNull();
    });
    clock.advance(1s);
    EXPECT_EQ(last, 20);
    EXPECT_EQ(chapterBuilds, 1); // the completion of loadProvider rebuilds nothing
    gBase = 50;
    container.invalidate(loadProvider);
    // Checked before the clock moves: the new computation of the source is enough to rebuild the
    // dependent, which then waits for the new result.
    EXPECT_EQ(chapterBuilds, 2);
    clock.advance(1s);
    EXPECT_EQ(last, 100);
}

TEST_F(FutureProviderTest, NothingRunsAfterTheOwnerIsGoneIncludingLateResults) {
    ProviderContainer container({}, &clock);
    int calls = 0;
    {
        // The subscription ends with this block at 500 ms, before the result due at 1 s, so the
        // callback never runs. The 299 s that follow stay just under the 300 s of cache time, and
        // the read then finds the finished text.
        orva::core::Lifetime lifetime;
        lifetime.add(
            container.listen(echoProvider("a"), [&](const AsyncValue<QString>&) { ++calls; }));
        clock.advance(500ms);
    }
    clock.advance(299s); // kept by its cache time; the computation finished meanwhile
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(container.read(echoProvider("a")).valueOr(""), "a!");

    // Disposed while computing: the late result is dropped; an awaiter hears of the disposal.
    const FutureProvider<int> slow(autoDispose, [](Ref& ref) -> QCoro::Task<int> {
        co_await delay(ref.timers(), 10s);
        co_return 1;
    });
    bool disposedSeen = false;
    auto awaiter = [&]() -> QCoro::Task<void> {
        try {
            co_await container.future(slow);
        } catch (const ProviderDisposedError&) {
            disposedSeen = true;
        }
    };
    auto sub = container.listen(slow, [&](const AsyncValue<int>&) { ++calls; });
    sub.cancel();
    clock.flush();
    EXPECT_FALSE(container.exists(slow));
    awaiter(); // builds it again, and holds it while waiting
    clock.flush();
    EXPECT_TRUE(container.exists(slow));
    clock.advance(10s);
    // The waiter held the provider for the full 10 s and got its value, so no disposal reached it.
    // The cancelled listener heard nothing of the second computation either.
    EXPECT_FALSE(disposedSeen);
    EXPECT_EQ(calls, 0);
}

TEST_F(FutureProviderTest, StaleBuildStopsAtItsNextUseOfTheGraph) {
    int readsAfterWait = 0;
    const FutureProvider<int> stale([&readsAfterWait](Ref& ref) -> QCoro::Task<int> {
        co_await delay(ref.timers(), 1s);
        ref.read(offsetProvider); // throws when this build was superseded
        ++readsAfterWait;
        co_return 1;
    });
    ProviderContainer container({}, &clock);
    container.read(stale);
    container.invalidate(stale);
    container.read(stale);
    // Both builds wake at 1 s, since superseding the first did not end its wait. The first throws
    // at its read of the graph and never reaches the counter; only the second gets there, hence 1
    // and not 2.
    clock.advance(1s);
    EXPECT_EQ(readsAfterWait, 1);
    EXPECT_EQ(container.read(stale).valueOr(0), 1);
}

TEST_F(FutureProviderTest, ContainerGoingAwayEndsPendingWaitsCleanly) {
    // Lives outside the block because the waiter writes to it while the container is being
    // destroyed.
    bool disposedSeen = false;
    {
        ProviderContainer container({}, &clock);
        // Capture-less: the closure ends before the container, whose end resumes the coroutine.
        auto awaiter = [](ProviderContainer& c, bool& seen) -> QCoro::Task<void> {
            try {
                co_await c.future(loadProvider);
            } catch (const ProviderDisposedError&) {
                seen = true;
            }
        };
        awaiter(container, disposedSeen);
    }
    EXPECT_TRUE(disposedSeen);
    clock.advance(1s); // the computation ends into nothing
}

// Builds whose frames are alive: each holds one until its frame is freed.
int gLiveBuilds = 0;
// Not copyable, because a copy would raise no count when made but still lower it when destroyed,
// and the number would no longer match the living frames.
struct LiveBuild {
    LiveBuild() { ++gLiveBuilds; }
    ~LiveBuild() { --gLiveBuilds; }
    LiveBuild(const LiveBuild&) = delete;
    LiveBuild& operator=(const LiveBuild&) = delete;
};

// A build waiting on a timer when its provider goes, by disposal or with its container: the
// wait ends, and the frame with it.
TEST_F(FutureProviderTest, AProvidersEndEndsTheWaitsOfItsBuilds) {
    const FutureProvider<int> slow(autoDispose, [](Ref& ref) -> QCoro::Task<int> {
        const LiveBuild live;
        co_await delay(ref.timers(), 10s);
        co_return 1;
    });
    {
        ProviderContainer container({}, &clock);
        auto first = container.listen(slow, [](const AsyncValue<int>&) {});
        EXPECT_EQ(gLiveBuilds, 1);
        first.cancel();
        clock.flush(); // disposed on the next turn
        EXPECT_FALSE(container.exists(slow));
        // The clock has not moved, so the 10 s wait did not run out: disposal cancelled it, which
        // freed the frame and removed the timer.
        EXPECT_EQ(gLiveBuilds, 0);
        EXPECT_EQ(clock.pendingTimers(), 0);

        auto second = container.listen(slow, [](const AsyncValue<int>&) {});
        container.invalidate(slow); // a superseded build runs on until the provider goes
        // One build still at its wait after being superseded, and the one that replaced it. When
        // the block ends, the subscription goes first and then the container, which must end both
        // waits.
        EXPECT_EQ(gLiveBuilds, 2);
    }
    EXPECT_EQ(gLiveBuilds, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A notifier's own run (it retains the notifier and waits on a timer, under the notifier's work
// scope) ends when the provider goes, by disposal or with its container, so neither its frame
// nor the notifier it keeps stays behind.
class RunnerNotifier : public Notifier<int> {
public:
    // A plain function, not a coroutine: `in` is destroyed on return, as soon as runInside has
    // reached its first wait. That wait starts inside the scope and so can be cancelled with it.
    // As a coroutine that awaited runInside, this would keep the scope entered across the
    // suspension.
    QCoro::Task<void> run() {
        const orva::core::CancelScope::Enter in(work());
        return runInside();
    }
    bool cancelled = false;

protected:
    int build(Ref& ref) override {
        // Kept for runInside, which is called from outside the build and has no Ref of its own at
        // hand.
        m_timers = &ref.timers();
        return 0;
    }

private:
    QCoro::Task<void> runInside() {
        // Keeps the notifier alive while the coroutine is suspended, so its members can still be
        // used on waking, even by the handler that sets `cancelled` after the provider has gone.
        // It also means the notifier cannot be freed until this run ends.
        const auto self = retain();
        const LiveBuild live;
        try {
            co_await delay(*m_timers, 10s);
            setState(1);
        } catch (const orva::core::CancelledError&) {
            cancelled = true;
        }
    }
    orva::core::TimerSource* m_timers = nullptr;
};

TEST_F(FutureProviderTest, ANotifiersOwnRunEndsWithItsProvider) {
    const NotifierProvider<RunnerNotifier> runner(autoDispose);
    std::weak_ptr<NotifierBase> gone;
    {
        ProviderContainer container({}, &clock);
        auto notifier = container.notifierHandle(runner);
        notifier->run();
        // Only a weak reference is kept; the strong one returned by retain ends with the
        // statement. Once the handle is dropped too, the run's own reference could still hold the
        // notifier, so an expired `gone` shows that the run has ended.
        gone = notifier->retain();
        notifier = {};
        clock.flush(); // nobody holds the provider: disposed on the next turn
        EXPECT_FALSE(container.exists(runner));
        EXPECT_EQ(gLiveBuilds, 0);
        EXPECT_TRUE(gone.expired());

        auto second = container.notifierHandle(runner);
        second->run();
        EXPECT_EQ(gLiveBuilds, 1);
        // Here the handle is still held when the block closes. It is destroyed before the
        // container, so it is the container's end that must stop the run and free the notifier.
        gone = second->retain();
    }
    EXPECT_EQ(gLiveBuilds, 0);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

struct Profile {
    QString name;
    bool operator==(const Profile&) const = default;
};

class ProfileNotifier : public AsyncNotifier<Profile> {
public:
    void rename(const QString& name) { setData(Profile{name}); }

protected:
    QCoro::Task<Profile> build(Ref& ref) override {
        co_await delay(ref.timers(), 1s);
        co_return Profile{"Amina"};
    }
};
const NotifierProvider<ProfileNotifier> profileProvider(autoDispose);

TEST_F(FutureProviderTest, AsyncNotifierBuildsAndPublishesItsState) {
    ProviderContainer container({}, &clock);
    QStringList names;
    // Without the immediate flag the listener is not told of the loading state it starts in, so
    // the first name heard is the loaded one.
    auto sub = container.listen(profileProvider, [&](const AsyncValue<Profile>& v) {
        names << (v.hasValue() ? v.valueOrNull()->name : "loading");
    });
    auto notifier = container.notifierHandle(profileProvider);
    std::optional<QString> awaited;
    auto wait = [&]() -> QCoro::Task<void> { awaited = (co_await notifier->future()).name; };
    wait();
    clock.advance(1s);
    EXPECT_EQ(awaited, "Amina");
    notifier->rename("Amina B.");
    EXPECT_EQ(names, QStringList({"Amina", "Amina B."}));

    ProfileNotifier* raw = notifier.get();
    // Taken while the handle still holds the notifier; without it, `raw` would dangle once the
    // provider is disposed.
    const auto keep = raw->retain(); // an operation outliving the provider
    notifier = {};
    sub.cancel();
    clock.flush();
    EXPECT_FALSE(raw->mounted());
    // On an unmounted notifier this returns quietly instead of throwing, so an operation that
    // finishes late needs no check of its own.
    raw->rename("ignored");
    EXPECT_EQ(names.size(), 2);
}

// A shelf of saved items, loaded in 1 s; `put` publishes a new count.
class ShelfNotifier : public AsyncNotifier<int> {
public:
    void put(int count) { setData(count); }

protected:
    QCoro::Task<int> build(Ref& ref) override {
        co_await delay(ref.timers(), 1s);
        co_return 0;
    }
};
const NotifierProvider<ShelfNotifier> shelfProvider;
const StateProvider<int> countProvider(0);

// Two steps from each source, kept and auto-disposed: a count, then a text from the count.
const Provider<int> shelfCount([](Ref& ref) {
    const AsyncValue<int> v = ref.watch(shelfProvider);
    // -1 stands for a shelf with no value yet, which keeps it apart from the 0 it holds once
    // loaded.
    return v.valueOrNull() ? *v.valueOrNull() : -1;
});
const Provider<QString> shelfText([](Ref& ref) { return QString::number(ref.watch(shelfCount)); });
const Provider<int> shelfCountDisposed(autoDispose, [](Ref& ref) {
    const AsyncValue<int> v = ref.watch(shelfProvider);
    return v.valueOrNull() ? *v.valueOrNull() : -1;
});
const Provider<QString> shelfTextDisposed(autoDispose, [](Ref& ref) {
    return QString::number(ref.watch(shelfCountDisposed));
});
const Provider<int> plainCount([](Ref& ref) { return ref.watch(countProvider) * 1; });
const Provider<QString> plainText([](Ref& ref) { return QString::number(ref.watch(plainCount)); });
const Provider<int> plainCountDisposed(autoDispose,
                                       [](Ref& ref) { return ref.watch(countProvider) * 1; });
const Provider<QString> plainTextDisposed(autoDispose, [](Ref& ref) {
    return QString::number(ref.watch(plainCountDisposed));
});

// Runs each of the four chains twice, with and without a second listener on the middle step, each
// time in a fresh container. A change must reach the outer text whether or not the step between is
// held by a listener of its own.
TEST_F(FutureProviderTest, AValueTwoStepsFromASourceHearsEachChangeOfIt) {
    const auto putShelf = [](ProviderContainer& c, int n) {
        c.notifierHandle(shelfProvider)->put(n);
    };
    const auto putPlain = [](ProviderContainer& c, int n) {
        c.notifierHandle(countProvider)->set(n);
    };
    struct Case {
        const char* name;
        const Provider<QString>* outer;
        const Provider<int>* middle;
        std::function<void(ProviderContainer&, int)> put;
    };
    const Case cases[] = {
        {"async source", &shelfText, &shelfCount, putShelf},
        {"async source, auto-disposed steps", &shelfTextDisposed, &shelfCountDisposed, putShelf},
        {"plain source", &plainText, &plainCount, putPlain},
        {"plain source, auto-disposed steps", &plainTextDisposed, &plainCountDisposed, putPlain},
    };
    for (const Case& test : cases) {
        for (const bool middleListened : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << test.name << (middleListened ? ", middle listened" : ""));
            ProviderContainer container({}, &clock);
            QStringList heard;
            QStringList read;
            auto outer = container.listen(*test.outer, [&](const QString& v) {
                heard << v;
                // Read from inside the notification, when the change may still be on its way
                // through the graph: the outer provider must already give the new text, not the
                // one from before.
                read << container.read(*test.outer);
            });
            orva::core::Subscription middle;
            if (middleListened)
                middle = container.listen(*test.middle, [](int) {});
            clock.advance(1s);
            for (const int n : {2, 5, 5, 7})
                test.put(container, n);
            clock.flush();
            EXPECT_EQ(read, heard); // a read in the listener gives what it was told
            heard.removeAll("0");   // the shelf once loaded
            // The second 5 changes nothing, so four puts give three texts. The plain chains start
            // at "0" and are not told of it; the async ones hear "0" when the load ends, and it is
            // removed above.
            EXPECT_EQ(heard, QStringList({"2", "5", "7"}));
        }
    }
}

// Its first build sets the plain count once, as a provider that loads into a shared store does.
const Provider<int> countSetter([](Ref& ref) {
    // Changes the count only from 0 to 1 and gives back any other number as it is, so building
    // this provider later would not overwrite a count set by a test. It watches nothing, so its
    // own change does not rebuild it.
    ref.container().notifierHandle(countProvider)->update([](int n) { return n == 0 ? 1 : n; });
    return 0;
});
const Provider<QString> plainTextThenSetter([](Ref& ref) {
    // Must come before the watch of `countSetter`: the text is made from count 0, then the setter
    // raises the count to 1, so this build returns "0" when it is already out of date.
    const QString text = QString::number(ref.watch(plainCount));
    ref.watch(countSetter);
    return text;
});

TEST_F(FutureProviderTest, AValueMadeStaleInItsFirstBuildIsComputedAgainForItsListener) {
    ProviderContainer container({}, &clock);
    QStringList heard;
    auto sub = container.listen(
        plainTextThenSetter, [&](const QString& v) { heard << v; }, ListenFlag::fireImmediately);
    // Looks at the last text only, so it does not matter whether the outdated "0" was heard before
    // it.
    EXPECT_EQ(heard.last(), "1"); // the count its own build set
    for (const int n : {2, 5})
        container.notifierHandle(countProvider)->set(n);
    EXPECT_EQ(heard.last(), "5");
    // One change, one notification: the extra computation during the first build must not leave
    // the listener being told twice.
    EXPECT_EQ(heard.count("5"), 1);
}

TEST_F(FutureProviderTest, ComputationsOutliveTheirDisposedProviderSafely) {
    const FutureProviderFamily<QString, QString> shout(
        autoDispose, [](Ref& ref, const QString& text) -> QCoro::Task<QString> {
            co_await delay(ref.timers(), 1s);
            co_return text.toUpper(); // the argument is read after its member is gone
        });
    ProviderContainer container({}, &clock);
    auto a = container.listen(shout("abc"), [](const AsyncValue<QString>&) {});
    auto b = container.listen(profileProvider, [](const auto&) {}); // a notifier's build too
    a.cancel();
    b.cancel();
    clock.flush();
    EXPECT_EQ(container.liveCount(), 0);
    // Steps past the 1 s that both builds were to wait, to show that nothing left of them brings a
    // disposed provider back into the container.
    clock.advance(1s);
    EXPECT_EQ(container.liveCount(), 0);
}

} // namespace
