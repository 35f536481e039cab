// The whole-unit prefetch over 100 item tasks (100 exercises after the unit and its eight
// lists). BM_UnitPrefetchSlowBackend: every read answers after 20 ms of real time; wall time
// and the most requests in flight. BM_UnitPrefetchTaskCost: the backend answers at once; the
// CPU time of the prefetch's own work per task.
#include "features/unit/offline/unit_prefetch.h"
#include "features/unit/offline_fixture.h"

#include "core/time/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>

#include <benchmark/benchmark.h>

using namespace orva;

namespace {

// The expected step total is built from this: 9 + 100 = 109.
constexpr int kItemTasks = 100;

// The exercise ids run from 1000 to 1099 without a repeat, so no two item tasks concern the same
// exercise.
void answerUnit(test::FakePhysicsApi& api) {
    test::offline::UnitContent content;
    for (int i = 0; i < kItemTasks; ++i) {
        models::ExerciseListItem e;
        e.id = 1000 + i;
        content.exercises << e;
    }
    content.answerOn(api);
}

// Stands in for saving a document and finishes at once, so no disk work enters the measured time;
// `co_return` is what makes the empty body a coroutine.
QCoro::Task<void> noSave(models::DownloadRequest) {
    co_return;
}

QCoro::Task<void> noDrop(models::DownloadKind, qint64) {
    co_return;
}

features::unit::UnitPrefetch prefetchOver(std::shared_ptr<data::PhysicsApi> api) {
    features::unit::UnitPrefetch prefetch;
    prefetch.api = std::move(api);
    prefetch.unitId = 12;
    prefetch.saveDocument = noSave;
    prefetch.dropDocument = noDrop;
    return prefetch;
}

// Runs the prefetch to its end in an event loop; gives its step total.
int runPrefetch(const features::unit::UnitPrefetch& prefetch) {
    QEventLoop loop;
    // Stays -1 when the run throws, which the slow benchmark tells apart from a full total.
    int total = -1;
    bool done = false;
    // The lambda captures nothing and takes pointers as parameters, because parameters are copied
    // into the coroutine frame while captures would stay in the lambda object.
    auto body = [](const features::unit::UnitPrefetch* p, int* out, bool* finished,
                   QEventLoop* l) -> QCoro::Task<void> {
        std::function<bool()> stale = [] { return false; };
        std::function<void(int, int)> progress = [](int, int) {};
        // An exception is swallowed here so that the lines after it still run; without them the
        // event loop would never be told to quit.
        try {
            *out = co_await p->run(std::move(stale), std::move(progress));
        } catch (...) {
        }
        *finished = true;
        l->quit();
    };
    auto running = body(&prefetch, &total, &done, &loop);
    // With a backend that answers at once the coroutine may end before this line. Its quit() then
    // came before exec() and has no effect, so entering the loop would wait for ever.
    if (!done)
        loop.exec();
    return total;
}

void BM_UnitPrefetchSlowBackend(benchmark::State& state) {
    core::SystemClock clock;
    auto api = std::make_shared<test::offline::DelayedPhysicsApi>();
    // The fake keeps a bare pointer to the clock, so the clock is declared first and outlives it.
    api->clock = &clock;
    api->latency = core::Millis(20);
    answerUnit(*api);
    const auto prefetch = prefetchOver(api);
    for (auto _ : state) {
        api->calls.clear();
        // Reset in each iteration, so the counter below reports the peak of the last one.
        api->peak = 0;
        const int total = runPrefetch(prefetch);
        if (total != 9 + kItemTasks)
            state.SkipWithError("the run did not finish");
    }
    state.counters["peak_in_flight"] = api->peak;
}
// Real time is measured because the run mostly waits for delayed answers, which costs little CPU
// time.
BENCHMARK(BM_UnitPrefetchSlowBackend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_UnitPrefetchTaskCost(benchmark::State& state) {
    auto api = std::make_shared<test::FakePhysicsApi>();
    answerUnit(*api);
    const auto prefetch = prefetchOver(api);
    for (auto _ : state) {
        api->calls.clear();
        benchmark::DoNotOptimize(runPrefetch(prefetch));
    }
    // An inverted rate is time divided by count: 10 iterations in 1.09 ms of CPU time give 1.09 ms
    // / 1090, or 1 µs per task.
    state.counters["per_task"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (9 + kItemTasks),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnitPrefetchTaskCost)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The event loops in runPrefetch need an application object, so it exists before the
    // benchmarks run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
