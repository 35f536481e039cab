// A whole sign-in, restart with a background check, and sign-out against a loopback service,
// through the providers only.
#include "core/network/api_client.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "providers/auth_notifier.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "state/provider_container.h"
#include "support/http_test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::providers;
using orva::test::HttpTestServer;
using orva::test::processUntil;

namespace {

// The pupil as the login answer carries it. The profile endpoint later returns the same id with
// another name, which lets the test tell the stored copy from the checked one.
const QByteArray userJson = R"({"id":7,"name":"Sara Amrani","email":"sara@example.com"})";

// The preferences, secrets and directories belong to the fixture and outlive each graph, so
// calling launch() again acts as a restart: what the second graph knows has to come from those
// stores. The clock is declared first because the server is constructed with it.
struct SignInRunTest : ::testing::Test {
    core::ManualClock clock;
    HttpTestServer server{clock};
    QTemporaryDir root;
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    core::MemorySecureKeyValue secrets;

    // A fresh graph over the same stores: one run of the application.
    std::unique_ptr<state::ProviderContainer> launch() {
        // The SecureStore is new for each launch while the secrets beneath it are shared, so
        // nothing it may hold in memory passes from one run to the next.
        const QList<state::Override> overrides{
            localStoreProvider.overrideWithValue(prefs),
            clockProvider.overrideWithValue(&clock),
            secureStoreProvider.overrideWithValue(
                std::make_shared<core::SecureStore>(secrets, nullptr)),
            appDirsProvider.overrideWithValue(std::make_shared<const core::AppDirs>(
                root.filePath(QStringLiteral("support")), root.filePath(QStringLiteral("cache")))),
            serviceBaseUrlProvider.overrideWithValue(
                server.url(QStringLiteral("/api/v1")).toString()),
        };
        auto graph = std::make_unique<state::ProviderContainer>(overrides, &clock);
        // Keeps a proxy configured on the machine from taking the requests meant for the loopback
        // server.
        graph->read(apiClientProvider)->transport().network().setProxy(QNetworkProxy::NoProxy);
        return graph;
    }
    // Starts the task and runs the event loop until it is done, since network replies arrive
    // through that loop. An exception from the task is thrown again here, in the test's own call.
    template <class T> T await(QCoro::Task<T> task) {
        auto running = test::launch(std::move(task));
        EXPECT_TRUE(processUntil([&] { return running->done; }));
        if (running->error)
            std::rethrow_exception(running->error);
        if constexpr (!std::is_void_v<T>)
            return *running->value;
    }
    // Waits for the notifier's future, so the result is the settled state after the stores were
    // read and not a loading value.
    AuthState state(state::ProviderContainer& graph) {
        return await(graph.future(authProvider).task());
    }
};

TEST_F(SignInRunTest, SignInRevalidateSignOut) {
    server.on("POST", "/api/v1/auth/login",
              {HttpTestServer::json(200, R"({"data":{"token":"tok-1","is_new_user":true,"user":)" +
                                             userJson + "}}")});
    server.on("GET", "/api/v1/me",
              {HttpTestServer::json(
                  200, R"({"data":{"id":7,"name":"Sara B","email":"sara@example.com"}})")});
    server.on("POST", "/api/v1/auth/logout", {HttpTestServer::json(204)});

    {
        // This graph lives in its own scope and is destroyed before the next launch, so the two
        // runs never overlap.
        auto graph = launch();
        EXPECT_EQ(state(*graph), AuthState(AuthSignedOut{}));
        await(graph->notifierHandle(authProvider)->login("sara@example.com", "secret"));
        EXPECT_EQ(graph->read(sessionUserIdProvider), 7);
        // The login answer already carries the user, so a fresh sign-in needs no profile request.
        EXPECT_EQ(server.count("/api/v1/me"), 0);
    }

    // The next start restores the pupil at once and checks the session with the service.
    auto graph = launch();
    const AuthState restored = state(*graph);
    ASSERT_TRUE(signedIn(restored));
    // The name from the login answer, not the service's newer one: the restored state did not wait
    // for the check.
    EXPECT_EQ(signedIn(restored)->user.name, QStringLiteral("Sara Amrani"));
    // The check runs in the background and nothing returned to the test marks its end, so the
    // current user is polled until the new name appears.
    ASSERT_TRUE(processUntil([&] {
        const auto user = graph->read(currentUserProvider);
        return user && user->name == QStringLiteral("Sara B");
    }));
    const auto& check = server.requests().last();
    EXPECT_EQ(check.path, QStringLiteral("/api/v1/me"));
    // The token came from the secure store, as this graph never logged in.
    EXPECT_EQ(check.header("authorization"), QByteArray("Bearer tok-1"));

    await(graph->notifierHandle(authProvider)->signOut());
    EXPECT_EQ(server.count("/api/v1/auth/logout"), 1);
    EXPECT_EQ(graph->read(currentUserProvider), std::nullopt);
    // The token must be gone from storage too, or the next start would restore the session.
    EXPECT_EQ(await(graph->read(secureStoreProvider)->readToken()), std::nullopt);

    // And the start after that is signed out without asking the service.
    const int requests = server.requests().size();
    auto after = launch();
    EXPECT_EQ(state(*after), AuthState(AuthSignedOut{}));
    // Without a stored token there is nothing to check, so the request count stays where it was.
    EXPECT_EQ(server.requests().size(), requests);
}

} // namespace
