// The demo backend's one-time preparation over the shipped content (assets/demo/ of the source
// tree): reading and decoding the files, building the seed with its indexes, and the lookups
// every demo operation makes afterwards.
#include "data/demo/demo_seed.h"
#include "core/storage/asset_bundle.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

using namespace orva;

namespace {

const core::AssetBundle& bundle() {
    static const core::AssetBundle shipped(QStringLiteral(ORVA_SOURCE_DIR));
    return shipped;
}

QDateTime now() {
    return QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
}

// The bytes of the manifest and every file it lists, as the loader reads them.
void BM_ReadContentFiles(benchmark::State& state) {
    for (auto _ : state) {
        qint64 bytes = 0;
        const auto manifest = bundle().tryLoad(QStringLiteral("assets/demo/manifest.json"));
        const Json parsed =
            Json::parse(manifest->constData(), manifest->constData() + manifest->size());
        for (const Json& entry : parsed["files"]) {
            const auto file = bundle().tryLoad(QStringLiteral("assets/demo/") +
                                               QString::fromStdString(entry["path"]));
            bytes += file ? file->size() : 0;
        }
        benchmark::DoNotOptimize(bytes);
        state.SetBytesProcessed(state.bytes_processed() + bytes + manifest->size());
    }
}
BENCHMARK(BM_ReadContentFiles)->Unit(benchmark::kMillisecond);

// Reading, decoding, fingerprinting, every kind reader and the final indexes.
void BM_LoadAndIndex(benchmark::State& state) {
    for (auto _ : state) {
        auto result = data::DemoSeed::read(bundle(), now);
        benchmark::DoNotOptimize(result.seed.fingerprint());
    }
}
BENCHMARK(BM_LoadAndIndex)->Unit(benchmark::kMillisecond);

// One lookup of every id of the built seed (units, lessons, quizzes, questions and their
// answer keys, experiments by slug, exams), as the operations make them.
void BM_LookupEverything(benchmark::State& state) {
    const data::DemoSeed seed = data::DemoSeed::read(bundle(), now).seed;
    qint64 lookups = 0;
    for (auto _ : state) {
        for (const auto& unit : seed.units())
            benchmark::DoNotOptimize(seed.unit(unit.id));
        for (const auto& lesson : seed.lessons())
            benchmark::DoNotOptimize(seed.lesson(lesson.id));
        for (const auto& quiz : seed.quizzes()) {
            benchmark::DoNotOptimize(seed.quiz(quiz.id));
            for (const auto& question : quiz.questions) {
                benchmark::DoNotOptimize(seed.question(question.id));
                benchmark::DoNotOptimize(seed.answerKeyOf(question.id));
                lookups += 2;
            }
        }
        for (const auto& experiment : seed.experiments())
            benchmark::DoNotOptimize(seed.experimentBySlug(experiment.slug));
        for (const auto& exam : seed.exams())
            benchmark::DoNotOptimize(seed.exam(exam.id));
        lookups += seed.units().size() + seed.lessons().size() + seed.quizzes().size() +
                   seed.experiments().size() + seed.exams().size();
    }
    state.SetItemsProcessed(lookups);
}
BENCHMARK(BM_LookupEverything)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
