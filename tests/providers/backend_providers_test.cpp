// The backend providers: the one backend of a run, the outbox replay through the API client,
// and the maintenance notice, against a loopback server on virtual time.
#include "providers/backend_providers.h"

#include "core/device/device_id.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "data/activity_journal.h"
#include "data/download_manager.h"
#include "data/http_physics_api.h"
#include "data/journaling_physics_api.h"
#include "data/outbox.h"
#include "models/lesson.h"
#include "models/user.h"
#include "providers/core_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/session_providers.h"
#include "providers/settings_providers.h"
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
using orva::test::runTask;
using namespace std::chrono_literals;

namespace {

// Stands in for the session: currentUserProvider is overridden to watch it, so setting it signs a
// pupil in without any sign-in flow. It starts empty, which means signed out.
const state::StateProvider<std::optional<models::AppUser>> testUserProvider(std::nullopt);

// The full path as the server sees it, with the "/api/v1" that startOnServer() puts in the base
// address.
const QString progressPath = QStringLiteral("/api/v1/lessons/7/progress");

// The container is declared after the clock, server, stores and folder it uses, so it is destroyed
// before them. It stays null until start() runs, and api(), queued() and signIn() need it.
struct BackendProvidersTest : ::testing::Test {
    core::ManualClock clock;
    HttpTestServer server{clock};
    QTemporaryDir root;
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    core::MemorySecureKeyValue secrets;
    std::unique_ptr<state::ProviderContainer> container;

    void start(const QString& baseUrl) {
        const QList<state::Override> overrides{
            localStoreProvider.overrideWithValue(prefs),
            clockProvider.overrideWithValue(&clock),
            secureStoreProvider.overrideWithValue(
                std::make_shared<core::SecureStore>(secrets, nullptr)),
            appDirsProvider.overrideWithValue(std::make_shared<const core::AppDirs>(
                root.path(), root.filePath(QStringLiteral("cache")))),
            serviceBaseUrlProvider.overrideWithValue(baseUrl),
            currentUserProvider.overrideWith(
                [](state::Ref& ref) { return ref.watch(testUserProvider); }),
        };
        container = std::make_unique<state::ProviderContainer>(overrides, &clock);
        // Loopback requests must go straight to the test server, whatever proxy the machine has
        // set. Without a service address the client is null and there is nothing to set.
        if (auto client = container->read(apiClientProvider))
            client->transport().network().setProxy(QNetworkProxy::NoProxy);
    }
    void startOnServer() { start(server.url(QStringLiteral("/api/v1")).toString()); }

    void signIn(std::optional<qint64> id) {
        std::optional<models::AppUser> user;
        if (id) {
            user.emplace();
            user->id = *id;
        }
        container->notifierHandle(testUserProvider)->set(user);
    }
    std::shared_ptr<data::PhysicsApi> api() { return container->read(physicsApiProvider); }
    qsizetype queued() { return container->read(outboxProvider)->entries().size(); }

    // A progress save that cannot reach the service: queued, and the network reported down.
    void queueWhileOffline() {
        // serviceUp is read at each request, so setting it to true later brings the service back
        // without registering a new handler.
        server.onAny([this](const HttpTestServer::Request&) {
            HttpTestServer::Answer answer = HttpTestServer::json(200, R"({"data":[]})");
            answer.dropConnection = !serviceUp;
            return answer;
        });
        models::LessonProgressUpdate update;
        update.progressPercent = 40;
        // The dropped connection does not come out of runTask as an exception: the save ends
        // normally and its entry lies in the outbox.
        runTask(api()->saveLessonProgress(7, update));
        ASSERT_EQ(queued(), 1);
        // The replay tests depend on this offline state, because a replay is scheduled by the
        // change from offline to online and not by a success alone.
        ASSERT_FALSE(container->read(networkStatusProvider).online);
        serviceUp = true;
    }
    bool serviceUp = false;
};

TEST_F(BackendProvidersTest, WithAnAddressTheBackendIsOneJournalOverTheHttpBackend) {
    startOnServer();
    const auto backend = api();
    // A second read gives the same object, so journal and HTTP backend are not built again for
    // each reader.
    EXPECT_EQ(api(), backend);
    const auto journaling = std::dynamic_pointer_cast<data::JournalingPhysicsApi>(backend);
    ASSERT_TRUE(journaling);
    EXPECT_TRUE(dynamic_cast<data::HttpPhysicsApi*>(journaling->inner.get()));
    EXPECT_FALSE(container->read(demoControlsProvider));

    // The journal asks who is signed in at each call.
    EXPECT_EQ(journaling->journal->userId(), std::nullopt);
    // The journal was built while signed out. The same object now answers 12, so it looks the user
    // up and does not keep the id from its construction.
    signIn(12);
    EXPECT_EQ(journaling->journal->userId(), 12);
}

TEST_F(BackendProvidersTest, WithoutAnAddressThereIsNoClientAndNothingIsSent) {
    start(QString());
    EXPECT_FALSE(container->read(apiClientProvider));
    EXPECT_TRUE(container->read(downloadManagerProvider));
    EXPECT_FALSE(container->read(demoControlsProvider));
    // Caught by hand because the message is checked as well as the type, which EXPECT_THROW alone
    // would not do.
    try {
        api();
        ADD_FAILURE() << "a backend without a service address";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"No service address is set"));
    }

    signIn(5);
    // The entry belongs to pupil 5, who is signed in, so the lack of a client is what keeps it
    // from being sent.
    runTask(container->read(outboxProvider)
                ->enqueue(data::OutboxEntry::create(progressPath, Json::object(), clock.now(),
                                                    std::nullopt, 5)));
    // The flusher returns the number of entries sent. Here it gives 0 without throwing, and the
    // entry stays for a later run.
    EXPECT_EQ(runTask(container->read(outboxFlusherProvider)()), 0);
    EXPECT_EQ(queued(), 1);
}

TEST_F(BackendProvidersTest, TheFlusherSendsThroughTheClientOnlyForTheSignedInPupil) {
    startOnServer();
    server.on("POST", progressPath, {HttpTestServer::json(200, R"({"data":{}})")});
    // mid(7) cuts the seven characters of "/api/v1", leaving "/lessons/7/progress". The client
    // puts its base address in front again, so the request arrives at progressPath.
    runTask(container->read(outboxProvider)
                ->enqueue(data::OutboxEntry::create(progressPath.mid(7), Json{{"completed", true}},
                                                    clock.now(), std::nullopt, 5)));
    const auto flush = container->read(outboxFlusherProvider);

    // Signed out (before the session is restored): the entry waits instead of being dropped.
    EXPECT_EQ(runTask(flush()), 0);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(server.count(progressPath), 0);

    signIn(5);
    // Changed after the flusher was obtained, so the "fr" header below shows that the language is
    // read when sending and not when the client is built.
    runTask(container->notifierHandle(localeProvider)->set(QLocale(QLocale::French)));
    EXPECT_EQ(runTask(flush()), 1);
    EXPECT_EQ(queued(), 0);
    ASSERT_EQ(server.count(progressPath), 1);
    const auto& sent = server.requests().last();
    EXPECT_EQ(sent.body, R"({"completed":true})");
    // The client's headers: the language of the moment, the app version and the installation's
    // resolved id.
    EXPECT_EQ(sent.header("Accept-Language"), QByteArray("fr"));
    EXPECT_EQ(sent.header("X-App-Version"), QByteArray("1.0.3"));
    // Read after the send, by which time the id must be resolved. The header has to carry this
    // same id.
    const auto deviceId = container->read(deviceIdServiceProvider)->current();
    ASSERT_TRUE(deviceId);
    EXPECT_EQ(sent.header("X-Device-Id"), deviceId->toUtf8());
}

TEST_F(BackendProvidersTest, AReturnToOnlineReplaysTheOutboxTwoSecondsLater) {
    startOnServer();
    signIn(5);
    queueWhileOffline();

    // The next answer reports online and schedules the replay.
    runTask(api()->years());
    EXPECT_TRUE(container->read(networkStatusProvider).online);
    // The failed save may already have reached the server's count, so the test compares with this
    // number and not with a fixed one.
    const int before = server.count(progressPath);
    // One millisecond short of the two-second delay: the entry must still be queued. The next
    // millisecond fires the replay.
    clock.advance(1999ms);
    EXPECT_EQ(queued(), 1);
    clock.advance(1ms);
    // The delay runs on the manual clock, but the request crosses a real loopback socket, so the
    // event loop has to turn until the answer has removed the entry.
    ASSERT_TRUE(processUntil([&] { return queued() == 0; }));
    EXPECT_EQ(server.count(progressPath), before + 1);
    EXPECT_EQ(server.requests().last().body, R"({"progress_percent":40})");
}

TEST_F(BackendProvidersTest, DisposingTheGraphCancelsAPendingReplay) {
    startOnServer();
    signIn(5);
    queueWhileOffline();
    runTask(api()->years());
    const int before = server.count(progressPath);

    // Destroyed while the replay is still waiting for its two seconds. The clock lives on in the
    // fixture, so a timer left behind would fire in the next step.
    container.reset();
    clock.advance(1min);
    // Gives a request started by such a timer the chance to go out before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.count(progressPath), before);
}

TEST_F(BackendProvidersTest, AMaintenanceAnswerPublishesTheServiceMessage) {
    startOnServer();
    EXPECT_EQ(container->read(maintenanceNoticeProvider), std::nullopt);
    server.on("POST", QStringLiteral("/api/v1/notifications/read-all"),
              {HttpTestServer::json(503, R"({"message":"Back soon"})")});
    // The caller still gets the exception for the 503. The notice is published beside it and does
    // not replace the error.
    EXPECT_THROW(runTask(api()->markAllNotificationsRead()), core::ApiException);
    EXPECT_EQ(container->read(maintenanceNoticeProvider),
              MaintenanceNotice{QStringLiteral("Back soon")});
}

} // namespace
