// The usage tracker as the providers wire it: the signed-in pupil, the lifecycle, the
// service's flag and the backend's reportUsage, on virtual time.
#include "auth_test_support.h"

#include "core/async/app_lifecycle.h"
#include "core/run_task.h"
#include "core/usage/usage_tracker.h"
#include "providers/app_config_providers.h"
#include "providers/usage_providers.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;
using core::AppLifecycleState;
using test::runTask;

namespace {

struct UsageProvidersTest : ::testing::Test, test::auth::AuthFixture {
    core::ManualAppLifecycle lifecycle{AppLifecycleState::resumed};
    // Declared after `lifecycle`, so it is destroyed first: the providers in it hold a pointer to
    // `lifecycle`. The clock and api come from the base class and outlive both.
    std::unique_ptr<state::ProviderContainer> container;

    // The read at the end builds the tracker, which nothing in the test bodies asks for. An empty
    // base URL leaves no usage reporter. A second call replaces the container but keeps the same
    // clock, api and lifecycle.
    void start(const QString& baseUrl = QStringLiteral("http://127.0.0.1:9/api/v1")) {
        auto list = overrides();
        list.append(serviceBaseUrlProvider.overrideWithValue(baseUrl));
        list.append(appLifecycleProvider.overrideWithValue(&lifecycle));
        container = std::make_unique<state::ProviderContainer>(list, &clock);
        container->read(usageTrackerProvider);
    }
    void signIn(qint64 id) {
        api->answer("login", test::auth::authResult(id));
        runTask(container->future(authProvider).task());
        runTask(container->notifierHandle(authProvider)->login("a@b.c", "pw"));
    }
    // Hands over the usage calls recorded since the last time and clears the whole record, other
    // backend calls included, so each check sees only the minutes just before it.
    QStringList reports() {
        QStringList out;
        for (const QString& call : std::as_const(api->calls))
            if (call.startsWith(QStringLiteral("reportUsage")))
                out.append(call);
        api->calls.clear();
        return out;
    }
};

TEST_F(UsageProvidersTest, ForegroundTimeOfTheSignedInPupilIsReportedThroughTheBackend) {
    start();
    clock.advance(2min);
    EXPECT_TRUE(reports().isEmpty()); // nobody signed in

    signIn(7);
    clock.advance(10min);
    // Ten minutes give ten reports of 60 s. Only the first carries true, for a new session; the
    // other nine continue it.
    QStringList expected{QStringLiteral("reportUsage(60,true)")};
    for (int i = 0; i < 9; ++i)
        expected.append(QStringLiteral("reportUsage(60,false)"));
    EXPECT_EQ(reports(), expected);

    // Away 299 s continues the session; 300 s starts a new one.
    for (const auto& [away, fresh] : {std::pair{299s, false}, std::pair{300s, true}}) {
        lifecycle.set(AppLifecycleState::hidden);
        clock.advance(away);
        lifecycle.set(AppLifecycleState::resumed);
        // One minute back gives exactly one report of 60 s: the time away is not counted, and
        // since each hide falls on a whole minute, nothing is left over from before.
        clock.advance(1min);
        EXPECT_EQ(reports(),
                  QStringList{QStringLiteral("reportUsage(60,%1)").arg(fresh ? "true" : "false")});
    }

    runTask(container->notifierHandle(authProvider)->signOut());
    clock.advance(5min);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(UsageProvidersTest, NoReportsWithoutAServiceAddressOrWhenTheServiceTurnsTrackingOff) {
    start(QString()); // the offline backend reports no usage
    signIn(7);
    EXPECT_EQ(container->read(usageReporterProvider).has_value(), false);
    EXPECT_EQ(container->read(usageTrackedUserProvider), std::nullopt);
    clock.advance(5min);
    EXPECT_TRUE(reports().isEmpty());

    models::AppConfigData config;
    config.features.usageTracking = false;
    // Set before the new container starts, so that the configuration it loads already has tracking
    // off.
    api->answer("appConfig", config);
    start();
    signIn(7);
    EXPECT_EQ(container->read(usageTrackedUserProvider), std::nullopt);
    clock.advance(5min);
    EXPECT_TRUE(reports().isEmpty());

    // Back on: the pupil is tracked from the new configuration on.
    api->answer("appConfig", models::AppConfigData{});
    runTask(container->reload(appConfigProvider));
    EXPECT_EQ(container->read(usageTrackedUserProvider), 7);
    clock.advance(1min);
    // True again: tracking that comes back opens a new session, without a new sign-in.
    EXPECT_EQ(reports(), QStringList{QStringLiteral("reportUsage(60,true)")});
}

} // namespace
