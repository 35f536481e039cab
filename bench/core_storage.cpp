// The local stores: the response cache with a 200 KB answer, and the preference store with
// 10,000 keys.
#include "core/storage/app_dirs.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

using namespace orva;
using namespace orva::core;

namespace {

// A lesson list answer of about 200 KB, Arabic text included.
Json makeAnswer() {
    Json items = Json::array();
    // Stops at the first item that brings the serialised array to 200,000 bytes or more. The array
    // is dumped again for every item, so this belongs in the set-up and not in a timed loop.
    for (int i = 0; items.dump().size() < 200'000; ++i) {
        items.push_back({{"id", i + 1},
                         {"title", "الدرس " + std::to_string(i + 1) + " — الطاقة الحركية"},
                         {"progress_percent", 42.5},
                         {"is_completed", i % 3 == 0},
                         {"updated_at", "2025-01-09T07:05:00Z"}});
    }
    return Json{{"data", items}, {"meta", {{"current_page", 1}, {"last_page", 1}}}};
}

// Members are built in this order and destroyed in reverse: the cache is made from dirs, vault and
// clock, and dirs from the temporary directory's path, so the directory must stay first and is
// removed last.
struct CacheSetup {
    QTemporaryDir root;
    AppDirs dirs{root.path(), std::nullopt};
    OfflineVault vault;
    ManualClock clock;
    FileJsonCache cache{dirs, vault, clock};
    Json answer = makeAnswer();
};

void BM_CacheWrite200KB(benchmark::State& state) {
    CacheSetup s;
    // Every pass writes the same key, so from the second pass on an entry is already there. The
    // generation is asked for again before each write.
    for (auto _ : state)
        QCoro::waitFor(
            s.cache.write(QStringLiteral("/lessons?unit=3"), s.answer, s.cache.generation()));
    // Counts the answer's serialised length, whatever the size of the file that the cache makes of
    // it.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.answer.dump().size()));
}
BENCHMARK(BM_CacheWrite200KB)->Unit(benchmark::kMillisecond);

void BM_CacheRead200KB(benchmark::State& state) {
    CacheSetup s;
    // Stored once before the timing starts, so the loop measures reads alone.
    QCoro::waitFor(s.cache.write(QStringLiteral("/lessons?unit=3"), s.answer));
    for (auto _ : state) {
        auto value = QCoro::waitFor(s.cache.read(QStringLiteral("/lessons?unit=3")));
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.answer.dump().size()));
}
BENCHMARK(BM_CacheRead200KB)->Unit(benchmark::kMillisecond);

constexpr int keyCount = 10'000;

QStringList makeKeys() {
    QStringList keys;
    for (int i = 0; i < keyCount; ++i)
        keys.append(QStringLiteral("quiz.draft.%1").arg(i));
    return keys;
}

// 10,000 writes made in one turn, then their shared file write.
void BM_LocalStoreSet10k(benchmark::State& state) {
    const QStringList keys = makeKeys();
    QTemporaryDir root;
    for (auto _ : state) {
        // Opening and closing the store are part of the timed pass. The path stays the same, so
        // later passes open the file that the pass before them left.
        PrefsLocalStore store(root.filePath(PrefsLocalStore::fileName));
        // Only the last task is kept and awaited. A QCoro task starts running when it is called,
        // so replacing the handle of an earlier one does not undo its write.
        QCoro::Task<> last;
        for (int i = 0; i < keyCount; ++i)
            last = store.setString(keys[i], QStringLiteral("{\"answers\":[1,2,3]}"));
        QCoro::waitFor(std::move(last));
    }
}
BENCHMARK(BM_LocalStoreSet10k)->Unit(benchmark::kMillisecond);

void BM_LocalStoreGet10k(benchmark::State& state) {
    const QStringList keys = makeKeys();
    PrefsLocalStore store;
    for (const QString& key : keys)
        QCoro::waitFor(store.setString(key, QStringLiteral("{\"answers\":[1,2,3]}")));
    for (auto _ : state) {
        // One iteration reads all 10,000 keys, so the reported time is for the whole pass: 1,000
        // µs would mean 0.1 µs per key.
        for (const QString& key : keys)
            benchmark::DoNotOptimize(store.getString(key));
    }
}
BENCHMARK(BM_LocalStoreGet10k)->Unit(benchmark::kMicrosecond);

// Loading a 10,000-key file at start-up.
void BM_LocalStoreOpen10k(benchmark::State& state) {
    const QStringList keys = makeKeys();
    QTemporaryDir root;
    const QString path = root.filePath(PrefsLocalStore::fileName);
    {
        // The inner scope destroys the writing store before the timed loop opens the same path, so
        // the two never overlap.
        PrefsLocalStore store(path);
        for (const QString& key : keys)
            (void)store.setString(key, QStringLiteral("{\"answers\":[1,2,3]}"));
    }
    for (auto _ : state) {
        PrefsLocalStore store(path);
        // The lookup asks for the last key, quiz.draft.9999, so each pass covers an open and one
        // read.
        benchmark::DoNotOptimize(store.getString(keys.last()));
    }
}
BENCHMARK(BM_LocalStoreOpen10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, as QCoro::waitFor turns a Qt event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
