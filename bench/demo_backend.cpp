// The demo backend over the shipped content (assets/demo/ of the source tree): its one-time
// preparation, and a thousand reads of a unit page through the whole call pipeline on virtual
// time (the fixed latency costs no real time here), against building the page alone.
#include "core/storage/asset_bundle.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_physics_api.h"
#include "data/demo/demo_seed.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace orva;

namespace {

std::shared_ptr<const core::AssetBundle> bundle() {
    static const auto shipped =
        std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR));
    return shipped;
}

struct Backend {
    core::ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)};
    core::PrefsLocalStore store;
    std::unique_ptr<data::DemoPhysicsApi> api;

    Backend() {
        data::DemoPhysicsApiDependencies deps;
        deps.appVersion = QStringLiteral("1.0.3");
        deps.bundle = bundle();
        deps.clock = &clock;
        deps.localeCode = [] { return QStringLiteral("ar"); };
        deps.localStore = &store;
        deps.accounts.passwords.iterations = 1000;
        api = std::make_unique<data::DemoPhysicsApi>(std::move(deps));
    }

    // Runs a call to its end on virtual time; everything here completes without an event loop.
    template <class T> T settle(QCoro::Task<T> task) {
        std::optional<T> value;
        std::exception_ptr error;
        auto run = [](QCoro::Task<T> t, std::optional<T>& out,
                      std::exception_ptr& failed) -> QCoro::Task<> {
            try {
                out = co_await std::move(t);
            } catch (...) {
                failed = std::current_exception();
            }
        }(std::move(task), value, error);
        clock.advance(data::DemoFrame::latency);
        if (error)
            std::rethrow_exception(error);
        if (!value)
            throw std::logic_error("the call did not finish");
        return std::move(*value);
    }
};

// Loading and fingerprinting the seed, storing the fingerprint, the accounts and the unit table.
void BM_Prepare(benchmark::State& state) {
    for (auto _ : state) {
        Backend backend;
        backend.settle(backend.api->years());
    }
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond);

// The unit with the most content, as a signed-in pupil with some progress reads it.
qint64 busiestUnit(const data::DemoSeed& seed) {
    qint64 best = seed.units().first().id;
    qsizetype most = -1;
    for (const data::SeedUnit& unit : seed.units()) {
        qsizetype n = 0;
        for (const data::SeedLesson& lesson : seed.lessons())
            n += lesson.unitId == unit.id;
        for (const data::SeedQuiz& quiz : seed.quizzes())
            n += quiz.unitId == unit.id;
        if (n > most) {
            most = n;
            best = unit.id;
        }
    }
    return best;
}

void BM_UnitPageThousandReads(benchmark::State& state) {
    Backend backend;
    backend.settle(backend.api->login(QStringLiteral("pupil@example.com"), "secret12"));
    const qint64 unit = busiestUnit(backend.api->frame().seed());
    backend.settle(
        backend.api->saveLessonProgress(1, models::LessonProgressUpdate{std::nullopt, 95, false}));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(backend.settle(backend.api->unit(unit)).counts.lessons);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UnitPageThousandReads)->Unit(benchmark::kMillisecond);

// The page's JSON alone: context, store reads and builders, without the pipeline or parsing.
void BM_UnitJsonThousandBuilds(benchmark::State& state) {
    Backend backend;
    backend.settle(backend.api->login(QStringLiteral("pupil@example.com"), "secret12"));
    data::DemoFrame& frame = backend.api->frame();
    const qint64 unit = busiestUnit(frame.seed());
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const data::DemoContext context = frame.context();
            benchmark::DoNotOptimize(
                frame.resources(context).unitJson(*frame.seed().unit(unit)).size());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UnitJsonThousandBuilds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
