// The demo backend's search over the shipped content (assets/demo/ of the source tree) and over
// a seed ten times larger: every search builds its entries from the seed, normalises each
// entry's title and subtitle, keeps those holding every word and ranks them.
#include "data/demo/demo_search.h"
#include "core/storage/asset_bundle.h"
#include "data/demo/demo_seed.h"

#include <benchmark/benchmark.h>

using namespace orva;

namespace {

const data::DemoSeed& shippedSeed() {
    static const data::DemoSeed seed =
        data::DemoSeed::read(core::AssetBundle(QStringLiteral(ORVA_SOURCE_DIR)), [] {
            return QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        }).seed;
    return seed;
}

// Ten copies of the shipped entries, each copy with its own ids and a numbered title.
QList<data::DemoSearchEntry> tenfold(const QList<data::DemoSearchEntry>& entries) {
    QList<data::DemoSearchEntry> grown;
    for (int copy = 0; copy < 10; ++copy) {
        for (data::DemoSearchEntry entry : entries) {
            entry.id += copy * 100000;
            if (copy > 0)
                entry.title += QStringLiteral(" %1").arg(copy);
            grown.append(std::move(entry));
        }
    }
    return grown;
}

const QString& query(int which) {
    static const QString queries[] = {QStringLiteral("الطاقة الحركية"), QStringLiteral("الضوء"),
                                      QStringLiteral("نواة مشعة")};
    return queries[which];
}

// One search as the operation runs it: entries built from the seed, then matched and ranked.
void BM_SearchShippedSeed(benchmark::State& state) {
    const data::DemoSeed& seed = shippedSeed();
    qsizetype hits = 0;
    for (auto _ : state) {
        const auto found = data::DemoSearch::run(data::DemoSearch::entries(seed),
                                                 query(int(state.range(0))), std::nullopt, 1);
        hits = found.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["entries"] = double(data::DemoSearch::entries(seed).size());
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchShippedSeed)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Matching and ranking alone over ten times the entries.
void BM_SearchTenfoldSeed(benchmark::State& state) {
    const auto entries = tenfold(data::DemoSearch::entries(shippedSeed()));
    qsizetype hits = 0;
    for (auto _ : state) {
        const auto found =
            data::DemoSearch::run(entries, query(int(state.range(0))), std::nullopt, 1);
        hits = found.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["entries"] = double(entries.size());
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchTenfoldSeed)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The shipped entries matched alone, without building them.
void BM_SearchShippedEntriesOnly(benchmark::State& state) {
    const auto entries = data::DemoSearch::entries(shippedSeed());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            data::DemoSearch::run(entries, query(int(state.range(0))), std::nullopt, 1).size());
}
BENCHMARK(BM_SearchShippedEntriesOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
