// The HTTP backend's offline read (the service refuses connections: three tries, then the
// stored copy from disk) and outbox flushes of stored queues against a loopback server, beside
// the same POSTs sent bare.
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

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace orva;
using namespace orva::core;
using namespace orva::data;

namespace {

// Runs a task to its end, jumping virtual time over the client's retry pauses.
template <class T> void drive(ManualClock& clock, QCoro::Task<T> task) {
    // The coroutine below reaches done and task through the closure's references, so both the
    // closure and these locals must outlive it. They do, because this function returns only once
    // done is set.
    bool done = false;
    auto body = [&]() -> QCoro::Task<> {
        // A task that throws still sets done, or the loop below would never end. The caller learns
        // of the failure only from what the task left behind: a count it should have set stays 0.
        try {
            co_await std::move(task);
        } catch (...) {
        }
        done = true;
    };
    // Runs at once up to its first suspension; a task that never suspends has finished before the
    // loop is reached.
    auto running = body();
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const auto due = clock.nextDue();
        // Done is tested again because the events just handled may have finished the task. The
        // clock moves exactly to the next due time, and only when that is at most 600 ms away: a
        // pause due in 500 ms is jumped, while a timer due in 10 s is left alone.
        if (!done && due && clock.now().msecsTo(*due) <= 600)
            clock.advance(Millis(clock.now().msecsTo(*due)));
    }
}

// The order of the members matters: each is built from ones above it, and destruction runs in
// reverse. The API holds raw pointers to the client, cache, outbox and clock, which it does not
// own, so it is declared last and goes first.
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

    // The client's timers are separate from the clock member, which serves the cache and the API.
    // The client is given their address, so the caller's timer source must outlive this object.
    explicit Backend(const QString& baseUrl, TimerSource& timers) {
        client = ApiClient::create(
            baseUrl,
            {.appVersion = QStringLiteral("1.0.3"), .secureStore = &secure, .timers = &timers});
        // Keeps a proxy set on the machine from taking the loopback requests.
        client->transport().network().setProxy(QNetworkProxy::NoProxy);
        api = std::make_unique<HttpPhysicsApi>(HttpPhysicsApi::Dependencies{
            .client = client.get(), .cache = &cache, .outbox = &outbox, .clock = &clock});
    }
};

QByteArray lessonAnswer() {
    QByteArray sections;
    // Forty sections with 400 filler bytes each give an answer of more than 16,000 bytes; the
    // comma goes before every section but the first, to keep the JSON valid.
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
    // Virtual time for the client: drive jumps its retry pauses, so the result holds the work of
    // the tries and not the waiting between them.
    ManualClock timers;
    Backend backend(server.url(QStringLiteral("/api/v1")).toString(), timers);
    drive(timers, backend.api->lesson(7)); // stores the copy
    server.close();                        // from now on every connection is refused
    for (auto _ : state) {
        LessonDetail lesson;
        // Drive discards a task's result, so the lesson comes out through the captured reference.
        // The temporary closure lives until drive returns, which keeps that capture valid
        // throughout.
        drive(timers, [&]() -> QCoro::Task<void> { lesson = co_await backend.api->lesson(7); }());
        benchmark::DoNotOptimize(lesson);
    }
    // Clears the subject again so that it does not carry over to the benchmarks run after this one
    // in the same process.
    setCurrentSubjectId(std::nullopt);
}
BENCHMARK(BM_OfflineCachedRead)->Unit(benchmark::kMillisecond);

QList<OutboxEntry> labRuns(int count) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<OutboxEntry> runs;
    // The runs differ only in r, from 0 to count - 1, and share one creation time.
    for (int i = 0; i < count; ++i)
        runs.append(OutboxEntry::create(QStringLiteral("/lab/experiments/rc/runs"),
                                        {{"params", {{"r", i}}}, {"duration_seconds", 30}}, now));
    return runs;
}

test::HttpTestServer::Handler answerOk() {
    return [](const test::HttpTestServer::Request&) {
        return test::HttpTestServer::json(200, R"({"data":{}})");
    };
}

// A flush of a queue stored by an earlier run: read from the store on first use (a queue
// stored longer than the cap keeps its newest entries), then sent one after the other with
// the stored queue rewritten after every delivered entry.
void BM_FlushStored(benchmark::State& state) {
    const int stored = static_cast<int>(state.range(0));
    // The rate and the check below count the entries that the cap lets through, not the number
    // stored.
    const int expected = std::min(stored, Outbox::maxEntries);
    test::HttpTestServer server;
    server.onAny(answerOk());
    // The client runs on real time here. The clock that drive advances below is the backend's own,
    // which the client does not use.
    Backend backend(server.url(QStringLiteral("/api/v1")).toString(), SystemClock::instance());
    Json array = Json::array();
    for (const OutboxEntry& entry : labRuns(stored))
        array.push_back(entry.toJson());
    for (auto _ : state) {
        // A flush empties the queue, so it is stored anew before each pass, outside the timing.
        state.PauseTiming();
        drive(backend.clock, backend.prefs.setJson(Outbox::storeKey, array));
        // A new outbox per pass has nothing in memory yet, so its first use, inside the timed
        // part, has to read the stored queue. The backend's own outbox is not used here.
        Outbox outbox{backend.prefs};
        state.ResumeTiming();
        int sent = 0;
        drive(backend.clock, [&]() -> QCoro::Task<void> {
            const Outbox::Send send = [&](OutboxEntry e) {
                return HttpPhysicsApi::sendOutboxEntry(*backend.client, std::move(e));
            };
            sent = co_await outbox.flush(send);
        }());
        // Also catches a flush that threw, since sent is then still 0; the run is reported as an
        // error rather than as a fast time.
        if (sent != expected)
            state.SkipWithError("not every kept entry was sent");
    }
    state.SetItemsProcessed(state.iterations() * expected);
}
BENCHMARK(BM_FlushStored)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same requests with no queue around them: what the flush is measured against.
void BM_BarePosts(benchmark::State& state) {
    test::HttpTestServer server;
    server.onAny(answerOk());
    Backend backend(server.url(QStringLiteral("/api/v1")).toString(), SystemClock::instance());
    const QList<OutboxEntry> runs = labRuns(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        drive(backend.clock, [&]() -> QCoro::Task<void> {
            // Each POST is awaited before the next starts, as in the flush, so with 200 entries
            // the two rates differ by the cost of the queue.
            for (const OutboxEntry& entry : runs)
                co_await HttpPhysicsApi::sendOutboxEntry(*backend.client, entry);
        }());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BarePosts)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
