// The session selectors, the session link and keep-alive of data providers, reload, the app
// configuration and the device accounts.
#include "auth_test_support.h"

#include "core/run_task.h"
#include "providers/app_config_providers.h"
#include "providers/device_accounts_notifier.h"
#include "providers/session_providers.h"
#include "state/future_provider.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;
using core::ApiErrorCode;
using core::ApiException;
using test::launch;
using test::runTask;

namespace {

// The fixture base supplies the clock, the fake backend and the overrides. Bases are constructed
// before members, so all of them exist when the container is built from them.
struct SessionProvidersTest : ::testing::Test, test::auth::AuthFixture {
    state::ProviderContainer container{overrides(), &clock};

    state::NotifierHandle<AuthNotifier> auth() { return container.notifierHandle(authProvider); }
    void signIn(models::AppUser user) {
        api->answer("login", models::AuthResult{QStringLiteral("t"), user, false, false});
        // Waits until the auth state has settled for the first time, so the login does not overlap
        // with that first computation.
        runTask(container.future(authProvider).task());
        runTask(auth()->login(QStringLiteral("a@b.c"), QStringLiteral("pw")));
    }
};

// Counts builds of a session-bound provider, and of one that also watches the first name.
int plainBuilds = 0;
// These counters outlive a single test, so tests compare them with a value taken beforehand or
// reset them first.
int namedBuilds = 0;
const state::Provider<int> plainProvider([](state::Ref& ref) {
    // Fails the build when nobody is signed in, before the counter is raised, so a failed build is
    // not counted.
    requireSession(ref);
    watchProfileYear(ref);
    return ++plainBuilds;
});
const state::Provider<int> namedProvider([](state::Ref& ref) {
    requireSession(ref);
    // The extra argument makes this provider depend on the first name too; it is the only
    // difference from the one above.
    watchProfileYear(ref, true);
    return ++namedBuilds;
});

TEST_F(SessionProvidersTest, SelectorsFollowTheSignInStateAndRequireSessionFailsSignedOut) {
    try {
        container.read(plainProvider);
        ADD_FAILURE() << "built without a session";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.code(), ApiErrorCode::unauthenticated);
        EXPECT_EQ(e.status(), std::nullopt);
        EXPECT_EQ(e.message(), std::nullopt);
        EXPECT_FALSE(e.cancelled());
    }

    auto user = test::auth::pupil(5);
    user.schoolYearId = 2;
    user.streamId = 8;
    signIn(user);
    EXPECT_EQ(container.read(sessionUserIdProvider), 5);
    EXPECT_EQ(container.read(myYearIdProvider), 2);
    EXPECT_EQ(container.read(myStreamIdProvider), 8);

    // With listeners attached, both providers rebuild by themselves when something they watch
    // changes, so the counters can be checked without reading them.
    auto subA = container.listen(plainProvider, [](int) {});
    auto subB = container.listen(namedProvider, [](int) {});
    const int plain = plainBuilds, named = namedBuilds;

    // A new first name re-runs only the provider that watches it.
    auto renamed = user;
    // The year and the stream are copied unchanged, so the name is the only difference the
    // watchers can see.
    renamed.name = QStringLiteral("Nadia Amrani");
    api->answer("updateMe", renamed);
    models::UpdateMeRequest change;
    change.name = renamed.name;
    runTask(auth()->updateProfile(change));
    EXPECT_EQ(plainBuilds, plain);
    EXPECT_EQ(namedBuilds, named + 1);

    // A raised epoch re-runs both; sign-out signs the selectors out.
    container.notifierHandle(sessionEpochProvider)->update([](int e) { return e + 1; });
    EXPECT_EQ(plainBuilds, plain + 1);
    // Two more than the starting count: one build for the name and one for the epoch.
    EXPECT_EQ(namedBuilds, named + 2);
    runTask(auth()->signOut());
    EXPECT_EQ(container.read(currentUserProvider), std::nullopt);
    EXPECT_EQ(container.read(myYearIdProvider), std::nullopt);
}

int cachedBuilds = 0;
// Disposed once nobody listens, unless the keep-alive taken inside still holds it.
const state::FutureProvider<int> cachedProvider(state::autoDispose,
                                                [](state::Ref& ref) -> QCoro::Task<int> {
                                                    requireSession(ref);
                                                    ref.cacheFor(300s);
                                                    co_return ++cachedBuilds;
                                                });

TEST_F(SessionProvidersTest, CacheForKeepsAValueWithoutListenersForItsDuration) {
    // Signed out, the computation fails before it takes the keep-alive.
    cachedBuilds = 0;
    EXPECT_TRUE(container.read(cachedProvider).hasError());
    // Moves no time, but lets the clock run the disposal that is already due.
    clock.advance(0ms);
    EXPECT_FALSE(container.exists(cachedProvider));

    signIn(test::auth::pupil(5));
    {
        // The listener ends with this block; from there on only the keep-alive holds the value.
        auto sub = container.listen(cachedProvider, [](const auto&) {});
        EXPECT_EQ(container.read(cachedProvider).valueOrNull() != nullptr, true);
    }
    clock.advance(299s);
    EXPECT_TRUE(container.exists(cachedProvider));
    EXPECT_EQ(*container.read(cachedProvider).valueOrNull(), 1); // the kept value
    // Reaches the full 300 s. The read one second earlier did not extend the time, so the provider
    // goes now, and the next read computes a second value.
    clock.advance(1s);
    clock.advance(0ms);
    EXPECT_FALSE(container.exists(cachedProvider));
    EXPECT_EQ(*container.read(cachedProvider).valueOrNull(), 2);
}

TEST_F(SessionProvidersTest, AppConfigurationTakingOver3sGivesNoneAndNoUpdateHint) {
    api->appConfigGate.emplace();
    // Starts the load without blocking; the gate set above holds back the answer, so only the
    // clock can finish it.
    auto config = launch(container.future(appConfigProvider).task());
    clock.advance(2999ms);
    EXPECT_FALSE(config->done);
    clock.advance(1ms);
    ASSERT_TRUE(config->done);
    // Running out of time counts as a finished load with no configuration, not as an error, and
    // without a configuration no update is offered.
    EXPECT_EQ(config->value->has_value(), false);
    EXPECT_FALSE(container.read(softUpdateProvider));
    api->appConfigGate->setValue(); // the late answer changes nothing
    EXPECT_FALSE(container.read(appConfigProvider).valueOrNull()->has_value());
}

// Version parts are compared as numbers: 1.0.10 is newer than 1.0.3, although it would sort before
// it as text. No version, the version 1.0.3 and the older 0.9 give no hint.
TEST_F(SessionProvidersTest, SoftUpdateComparesTheLatestVersionWithTheRunningOne) {
    struct Case {
        std::optional<QString> latest;
        bool update;
    };
    for (const Case& c :
         {Case{std::nullopt, false}, Case{QStringLiteral("1.0.3"), false},
          Case{QStringLiteral("1.0.10"), true}, Case{QStringLiteral("0.9"), false}}) {
        models::AppConfigData data;
        data.latestVersion = c.latest;
        api->answer("appConfig", data);
        // Drops the configuration of the previous round. The reload is awaited before the hint is
        // read, so the hint reflects this round's answer.
        container.invalidate(appConfigProvider);
        runTask(container.future(appConfigProvider).task());
        EXPECT_EQ(container.read(softUpdateProvider), c.update)
            << c.latest.value_or("none").toStdString();
    }
}

TEST_F(SessionProvidersTest, SplashDelayCompletes900msAfterItsFirstRead) {
    // This first read starts the delay; the 900 ms count from here and not from the creation of
    // the container.
    auto done = launch(container.future(splashDelayProvider).task());
    clock.advance(899ms);
    EXPECT_FALSE(done->done);
    clock.advance(1ms);
    EXPECT_TRUE(done->done);
}

} // namespace
