// The provider graph: building, families, change propagation, invalidation, auto-disposal,
// keep-alive, overrides and teardown.
#include "state/notifier_provider.h"

#include "core/async/lifetime.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

#include <QString>

using namespace orva::state;
using orva::core::ManualClock;
using namespace std::chrono_literals;

namespace {

// Build counters, reset by each fixture.
int gBuildCounts[8];

// Both fields make the identity of a family member. An empty streamId is a key of its own, so
// {nullopt, 1} and {2, 1} are two members though both have the label "1".
struct YearKey {
    std::optional<int> streamId;
    int yearId = 0;
    bool operator==(const YearKey&) const = default;
};
size_t qHash(const YearKey& k, size_t seed = 0) {
    return hashFields(seed, k.streamId, k.yearId);
}

struct User {
    int id = 0;
    QString name;
    bool operator==(const User&) const = default;
};

const StateProvider<User> userProvider(User{1, "Amina"});
// Watches the whole User but returns only the id. A new name makes this re-run with an equal
// result, and propagation ends here.
const Provider<int> userIdProvider([](Ref& ref) {
    ++gBuildCounts[0];
    return ref.watch(userProvider).id;
});
const Provider<QString> greetingProvider([](Ref& ref) {
    ++gBuildCounts[1];
    return QString("user %1").arg(ref.watch(userIdProvider));
});
// The watched id is not used in the label. Watching it only ties each member to userIdProvider.
const ProviderFamily<QString, YearKey> yearLabelProvider(autoDispose,
                                                         [](Ref& ref, const YearKey& key) {
                                                             ++gBuildCounts[2];
                                                             ref.watch(userIdProvider);
                                                             return QString::number(key.yearId);
                                                         });
// Slot 3 counts builds and slot 4 counts ends of builds. cachedProvider uses the same two slots,
// so a test should use only one of the two providers.
const Provider<int> disposableProvider(autoDispose, [](Ref& ref) {
    ++gBuildCounts[3];
    ref.onDispose([] { ++gBuildCounts[4]; });
    return 42;
});
// Returns its own build number, so a reader can tell a kept value (1) from a fresh build (2).
const Provider<int> cachedProvider(autoDispose, [](Ref& ref) {
    ++gBuildCounts[3];
    ref.cacheFor(300s);
    ref.onDispose([] { ++gBuildCounts[4]; });
    return gBuildCounts[3];
});

class ProviderGraphTest : public ::testing::Test {
protected:
    void SetUp() override { std::fill(std::begin(gBuildCounts), std::end(gBuildCounts), 0); }
    ManualClock clock;
};

TEST_F(ProviderGraphTest, SingletonIsBuiltOnceOnFirstRead) {
    ProviderContainer container({}, &clock);
    EXPECT_FALSE(container.exists(userIdProvider));
    EXPECT_EQ(gBuildCounts[0], 0);
    EXPECT_EQ(container.read(userIdProvider), 1);
    EXPECT_EQ(container.read(userIdProvider), 1);
    EXPECT_EQ(container.read(greetingProvider), "user 1");
    EXPECT_EQ(gBuildCounts[0], 1);
    clock.advance(1h); // kept providers stay
    EXPECT_TRUE(container.exists(userIdProvider));
}

TEST_F(ProviderGraphTest, FamilyBuildsOneMemberPerDistinctKey) {
    ProviderContainer container({}, &clock);
    orva::core::Lifetime lifetime;
    // Five keys, three of them distinct: {nullopt, 1}, {2, 1} and {2, 3}. A repeated key gets a
    // second listener on the same member. The subscriptions are held in lifetime, since an
    // auto-disposed member without a listener would go.
    for (const YearKey& key : {YearKey{std::nullopt, 1}, YearKey{2, 1}, YearKey{std::nullopt, 1},
                               YearKey{2, 1}, YearKey{2, 3}})
        lifetime.add(container.listen(yearLabelProvider(key), [](const QString&) {}));
    EXPECT_EQ(gBuildCounts[2], 3);
    EXPECT_EQ(container.read(yearLabelProvider({2, 3})), "3");
    EXPECT_EQ(gBuildCounts[2], 3);

    container.invalidate(yearLabelProvider); // the whole family, rebuilt at once: listened
    EXPECT_EQ(gBuildCounts[2], 6);
    container.invalidate(yearLabelProvider({2, 1}));
    EXPECT_EQ(gBuildCounts[2], 7);
}

TEST_F(ProviderGraphTest, DependentsRebuildOnlyWhenTheWatchedValueChanges) {
    ProviderContainer container({}, &clock);
    QStringList heard;
    // Listening builds the greeting, and the id under it, but without fireImmediately the callback
    // is not called for the value already there. The first entry heard is therefore a change.
    auto sub =
        container.listen(greetingProvider, [&](const QString* previous, const QString& next) {
            heard << (previous ? *previous : "-") + ">" + next;
        });
    const auto user = container.notifierHandle(userProvider);
    EXPECT_EQ(gBuildCounts[0], 1);
    EXPECT_EQ(gBuildCounts[1], 1);

    user->set(User{1, "Amina"}); // equal: nothing happens
    EXPECT_EQ(gBuildCounts[0], 1);
    user->set(User{1, "Amina B."}); // the id selector re-runs, its dependents do not
    EXPECT_EQ(gBuildCounts[0], 2);
    EXPECT_EQ(gBuildCounts[1], 1);
    EXPECT_TRUE(heard.isEmpty());

    user->update([](User u) {
        u.id = 7;
        return u;
    });
    EXPECT_EQ(gBuildCounts[1], 2);
    EXPECT_EQ(heard, QStringList({"user 1>user 7"}));
}

TEST_F(ProviderGraphTest, DiamondRebuildsEachProviderOncePerChange) {
    // These local providers stand before the container, so they outlive it. The builder of joined
    // holds left and right by reference.
    const Provider<int> left([](Ref& ref) { return ref.watch(userIdProvider) + 1; });
    const Provider<int> right([](Ref& ref) { return ref.watch(userIdProvider) * 10; });
    const Provider<QString> joined([&left, &right](Ref& ref) {
        ++gBuildCounts[5];
        return QString("%1/%2").arg(ref.watch(left)).arg(ref.watch(right));
    });
    ProviderContainer container({}, &clock);
    QStringList seen;
    auto sub = container.listen(joined, [&](const QString& v) { seen << v; });
    // Id 2 gives 2 + 1 = 3 on the left and 2 * 10 = 20 on the right. joined must wait for both:
    // slot 5 goes from 1, the build at listen, to 2 and not 3.
    container.notifierHandle(userProvider)->set(User{2, "B"});
    EXPECT_EQ(gBuildCounts[5], 2);
    EXPECT_EQ(seen, QStringList({"3/20"})); // never a mixed "3/10"
}

TEST_F(ProviderGraphTest, InvalidateRecomputesAtOnceWhenListenedElseAtNextRead) {
    ProviderContainer container({}, &clock);
    container.read(userIdProvider);
    container.invalidate(userIdProvider);
    EXPECT_EQ(gBuildCounts[0], 1); // nobody listens: lazy
    container.read(userIdProvider);
    EXPECT_EQ(gBuildCounts[0], 2);

    auto sub = container.listen(greetingProvider, [](const QString&) {});
    container.invalidate(userIdProvider); // listened through a dependent: at once
    EXPECT_EQ(gBuildCounts[0], 3);
    EXPECT_EQ(gBuildCounts[1], 1); // same id: the greeting stays
}

TEST_F(ProviderGraphTest, AutoDisposedProviderGoesWithItsLastListener) {
    ProviderContainer container({}, &clock);
    auto first = container.listen(disposableProvider, [](int) {});
    auto second = container.listen(disposableProvider, [](int) {});
    first.cancel();
    clock.flush();
    EXPECT_TRUE(container.exists(disposableProvider));
    second.cancel();
    // Re-subscribing within the same turn keeps it.
    auto again = container.listen(disposableProvider, [](int) {});
    // The check was due after the second cancel, but finds the new listener. The build count of 1
    // shows that the value was kept and not built anew.
    clock.flush();
    EXPECT_EQ(gBuildCounts[3], 1);
    again.cancel();
    EXPECT_TRUE(container.exists(disposableProvider)); // checked on the next turn
    clock.flush();
    EXPECT_FALSE(container.exists(disposableProvider));
    EXPECT_EQ(gBuildCounts[4], 1);

    EXPECT_EQ(container.read(disposableProvider), 42); // a plain read does not keep it
    clock.flush();
    EXPECT_FALSE(container.exists(disposableProvider));
    EXPECT_EQ(gBuildCounts[4], 2);
}

TEST_F(ProviderGraphTest, CacheForKeepsTheValueUntilItsTimeAfterTheBuild) {
    ProviderContainer container({}, &clock);
    auto sub = container.listen(cachedProvider, [](int) {});
    // Timeline from the build at 0 s: last listener gone at 100 s, a new one at 250 s, gone again
    // at once, still kept at 299 s, disposed at 300 s. Neither listening nor cancelling moves the
    // end.
    clock.advance(100s);
    sub.cancel();
    clock.advance(150s);
    int kept = 0;
    auto back = container.listen(
        cachedProvider, [&](int v) { kept = v; }, ListenFlag::fireImmediately);
    EXPECT_EQ(kept, 1); // the value kept, not a new build
    back.cancel();
    clock.advance(49s);
    EXPECT_TRUE(container.exists(cachedProvider));
    clock.advance(1s); // 300 s after the build
    EXPECT_FALSE(container.exists(cachedProvider));
    EXPECT_EQ(gBuildCounts[4], 1);
    EXPECT_EQ(container.read(cachedProvider), 2);
}

TEST_F(ProviderGraphTest, RebuildCancelsThePendingCacheTimer) {
    ProviderContainer container({}, &clock);
    // Both builds happen at time 0. Invalidating ends the first one, whose onDispose brings slot 4
    // to 1, and the read starts the second with a timer of its own. No timer may be pending once
    // that one has fired.
    container.read(cachedProvider);
    container.invalidate(cachedProvider);
    EXPECT_EQ(container.read(cachedProvider), 2);
    EXPECT_EQ(gBuildCounts[4], 1); // the first build ended
    clock.advance(300s);
    EXPECT_FALSE(container.exists(cachedProvider));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(ProviderGraphTest, OverridesReplaceValuesBuildersAndFamilies) {
    const Provider<QString> storeProvider([](Ref&) -> QString {
        throw std::logic_error("storeProvider is overridden in main() and in tests");
    });
    ProviderContainer plain({}, &clock);
    EXPECT_THROW(plain.read(storeProvider), std::logic_error);

    ProviderContainer container({storeProvider.overrideWithValue("memory"),
                                 userProvider.overrideWithValue(User{9, "Test"}),
                                 yearLabelProvider.overrideWith([](Ref&, const YearKey& key) {
                                     return QString("fake %1").arg(key.yearId);
                                 })},
                                &clock);
    EXPECT_EQ(container.read(storeProvider), "memory");
    // greetingProvider itself is not overridden. It picks up the replaced user through
    // userIdProvider: id 9 gives "user 9".
    EXPECT_EQ(container.read(greetingProvider), "user 9");
    EXPECT_EQ(container.read(yearLabelProvider({std::nullopt, 4})), "fake 4");
}

TEST_F(ProviderGraphTest, RefListenEndsWithTheBuild) {
    QList<int> heard;
    // Uses ref.listen and not ref.watch, so a new id calls the callback without rebuilding
    // watcher. The id of 1 at the time of listening is not heard.
    const Provider<int> watcher([&heard](Ref& ref) {
        ref.listen(userIdProvider, [&heard](int id) { heard << id; });
        return 0;
    });
    ProviderContainer container({}, &clock);
    container.read(watcher);
    const auto user = container.notifierHandle(userProvider);
    user->set(User{2, "B"});
    container.invalidate(watcher);
    container.read(watcher); // the new build listens once again, not twice
    user->set(User{3, "C"});
    EXPECT_EQ(heard, QList<int>({2, 3}));
}

// The state is seeded from the user's id, and increments are laid on top of it until the next
// build replaces them. builds belongs to the object, so a count of 2 shows one object built twice.
struct Counter : Notifier<int> {
    int builds = 0;
    void increment() { setState(state() + 1); }

protected:
    int build(Ref& ref) override {
        ++builds;
        return ref.watch(userIdProvider) * 100;
    }
};
const NotifierProvider<Counter> counterProvider;

TEST_F(ProviderGraphTest, NotifierKeepsItsObjectAcrossRebuildsAndPublishes) {
    ProviderContainer container({}, &clock);
    const auto counter = container.notifierHandle(counterProvider);
    int signals = 0;
    // Two signals are expected: 101 from increment and 200 from the rebuild. The first build, at
    // 100, adds none.
    QObject::connect(counter.get(), &NotifierBase::stateChanged, [&] { ++signals; });
    EXPECT_EQ(container.read(counterProvider), 100);
    counter->increment();
    EXPECT_EQ(container.read(counterProvider), 101);
    container.notifierHandle(userProvider)->set(User{2, "B"});
    EXPECT_EQ(container.read(counterProvider), 200);
    EXPECT_EQ(container.notifierHandle(counterProvider).get(), counter.get());
    EXPECT_EQ(counter->builds, 2);
    EXPECT_EQ(signals, 2);
}

TEST_F(ProviderGraphTest, TeardownDisposesDependentsFirst) {
    QStringList order;
    const Provider<int> base([&order](Ref& ref) {
        ref.onDispose([&order] { order << "base"; });
        return 1;
    });
    const Provider<int> top([&order, &base](Ref& ref) {
        ref.onDispose([&order] { order << "top"; });
        return ref.watch(base);
    });
    {
        // The inner scope ends the container before order is checked. base, top and order live
        // outside it, because the dispose callbacks still use order during teardown.
        ProviderContainer container({}, &clock);
        container.read(top);
    }
    EXPECT_EQ(order, QStringList({"top", "base"}));
}

// The builder may name its own variable, since it runs at the first read, after the variable has
// been initialised.
const Provider<int> selfProvider([](Ref& ref) { return ref.watch(selfProvider); });

TEST_F(ProviderGraphTest, ProviderWatchingItselfFailsInsteadOfLooping) {
    ProviderContainer container({}, &clock);
    EXPECT_THROW(container.read(selfProvider), std::logic_error);
}

// Doubles the input; a negative input makes the build throw.
const StateProvider<int> inputProvider(1);
const Provider<int> doubledProvider([](Ref& ref) {
    // The input is watched before the throw, so the failed build still depends on it and a later
    // valid input can rebuild it: -1 fails, then 3 gives 6.
    const int input = ref.watch(inputProvider);
    if (input < 0)
        throw std::runtime_error("negative input");
    return input * 2;
});
// Has no error handling of its own: a failure in doubledProvider comes out of watch and becomes
// this provider's failure too.
const Provider<int> labelProvider([](Ref& ref) { return ref.watch(doubledProvider) + 1; });

QString shown(const AsyncValue<int>& v) {
    return v.when([](int x) { return QString::number(x); },
                  [](std::exception_ptr) { return QString("error"); },
                  [] { return QString("loading"); });
}

TEST_F(ProviderGraphTest, ListenersOfASyncProviderWhoseBuildThrowsReceiveTheError) {
    ProviderContainer container({}, &clock);
    QStringList direct, dependent;
    QList<int> plain;
    auto a = container.listen(
        doubledProvider, [&](const AsyncValue<int>& v) { direct << shown(v); },
        ListenFlag::fireImmediately);
    // Without fireImmediately the current 3 is not delivered, so the list begins with the error.
    auto b =
        container.listen(labelProvider, [&](const AsyncValue<int>& v) { dependent << shown(v); });
    auto c = container.listen(doubledProvider, [&](int v) { plain << v; });
    const auto input = container.notifierHandle(inputProvider);
    input->set(-1);
    input->set(3);
    EXPECT_EQ(direct, QStringList({"2", "error", "6"}));
    EXPECT_EQ(dependent, QStringList({"error", "7"})); // the failure travels to dependents
    EXPECT_EQ(plain, QList<int>({6}));                 // a plain listener sees values only

    input->set(-2);
    std::optional<AsyncValue<int>> late;
    auto d = container.listen(
        doubledProvider, [&](const AsyncValue<int>& v) { late = v; }, ListenFlag::fireImmediately);
    ASSERT_TRUE(late && late->hasError()); // a newcomer hears the current failure at once
    EXPECT_STREQ(late->errorAs<std::runtime_error>()->what(), "negative input");
    // A read has no AsyncValue to carry the failure, so the builder's exception is thrown, with
    // its type kept.
    EXPECT_THROW(container.read(doubledProvider), std::runtime_error);
}

} // namespace
