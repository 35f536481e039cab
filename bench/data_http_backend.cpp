// The HTTP backend's offline read (the service refuses connections: three tries, then the
// stored copy from disk) and an outbox flush of 200 entries against a loopback server.
#include "core/network/api_client.h"
#include "core/network/current_subject.h"
#include "core/storage/app_dirs.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "data/http_physics_api.h"
#include "support/http_test_server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orva;
using namespace orva::core;
using namespace orva::data;

namespace {

// Runs a task to its end, jumping virtual time over the client's retry pauses.
template <class T> void drive(ManualClock& clock, QCoro::Task<T> task) {
    bool done = false;
    auto body = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
        }
        done = true;
    };
    auto running = body();
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const auto due = clock.nextDue();
        if (!done && due && clock.now().msecsTo(*due) <= 600)
            clock.advance(Millis(clock.now().msecsTo(*due)));
    }
}

struct Backend {
    ManualClock clock;
    MemorySecureKeyValue secrets;
    SecureStore secure{secrets, nullptr};
    QTemporaryDir root;
    AppDirs dirs{root.path(), root.filePath(QStringLiteral("cache"))};
    OfflineVault vault;
    FileJsonCache cache{dirs, vault, clock};
    PrefsLocalStore prefs;
    Outbox outbox{prefs};
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<HttpPhysicsApi> api;

    explicit Backend(const QString& baseUrl, TimerSource& timers) {
        client = ApiClient::create(
            baseUrl,
            {.appVersion = QStringLiteral("1.0.3"), .secureStore = &secure, .timers = &timers});
        client->transport().network().setProxy(QNetworkProxy::NoProxy);
        api = std::make_unique<HttpPhysicsApi>(HttpPhysicsApi::Dependencies{
            .client = client.get(), .cache = &cache, .outbox = &outbox, .clock = &clock});
    }
};

QByteArray lessonAnswer() {
    QByteArray sections;
    for (int i = 0; i < 40; ++i) {
        if (i)
            sections += ',';
        sections += R"({"id":)" + QByteArray::number(i) +
                    R"(,"title":"القسم","type":"text","content":"قانون أوم: U = R·I )" +
                    QByteArray(400, 'x') + "\"}";
    }
    return R"({"data":{"id":7,"title":"Ohm","unit_id":2,"sections":[)" + sections + "]}}";
}

void BM_OfflineCachedRead(benchmark::State& state) {
    setCurrentSubjectId(1);
    test::HttpTestServer server;
    server.on("GET", QStringLiteral("/api/v1/lessons/7"),
              {test::HttpTestServer::json(200, lessonAnswer())});
    ManualClock timers;
    Backend backend(server.url(QStringLiteral("/api/v1")).toString(), timers);
    drive(timers, backend.api->lesson(7)); // stores the copy
    server.close();                        // from now on every connection is refused
    for (auto _ : state) {
        LessonDetail lesson;
        drive(timers, [&]() -> QCoro::Task<void> { lesson = co_await backend.api->lesson(7); }());
        benchmark::DoNotOptimize(lesson);
    }
    setCurrentSubjectId(std::nullopt);
}
BENCHMARK(BM_OfflineCachedRead)->Unit(benchmark::kMillisecond);

void BM_FlushTwoHundred(benchmark::State& state) {
    test::HttpTestServer server;
    server.onAny([](const test::HttpTestServer::Request&) {
        return test::HttpTestServer::json(200, R"({"data":{}})");
    });
    Backend backend(server.url(QStringLiteral("/api/v1")).toString(), SystemClock::instance());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < Outbox::maxEntries; ++i) {
            drive(backend.clock, backend.outbox.enqueue(OutboxEntry::create(
                                     QStringLiteral("/lab/experiments/rc/runs"),
                                     {{"params", {{"r", i}}}, {"duration_seconds", 30}}, now)));
        }
        state.ResumeTiming();
        int sent = 0;
        drive(backend.clock, [&]() -> QCoro::Task<void> {
            sent = co_await backend.outbox.flush([&](OutboxEntry e) {
                return HttpPhysicsApi::sendOutboxEntry(*backend.client, std::move(e));
            });
        }());
        if (sent != Outbox::maxEntries)
            state.SkipWithError("not every entry was sent");
    }
    state.SetItemsProcessed(state.iterations() * Outbox::maxEntries);
}
BENCHMARK(BM_FlushTwoHundred)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
