// The provider graph: reading a kept provider, a change travelling to a watcher and its
// listener, and looking up family members among 10,000 live ones.
#include "state/notifier_provider.h"

#include "core/time/manual_clock.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace orva::state;

namespace {

const StateProvider<int> counterProvider(0);
const Provider<int> doubledProvider([](Ref& ref) { return ref.watch(counterProvider) * 2; });
const ProviderFamily<int, int> memberProvider(autoDispose, [](Ref& ref, int id) {
    return id + ref.watch(counterProvider);
});

void BM_ReadKeptProvider(benchmark::State& state) {
    orva::core::ManualClock clock;
    ProviderContainer container({}, &clock);
    container.read(doubledProvider);
    for (auto _ : state)
        benchmark::DoNotOptimize(container.read(doubledProvider));
}
BENCHMARK(BM_ReadKeptProvider);

// set -> dependent rebuilt -> listener called
void BM_WatchNotify(benchmark::State& state) {
    orva::core::ManualClock clock;
    ProviderContainer container({}, &clock);
    int heard = 0;
    auto sub = container.listen(doubledProvider, [&](int v) { heard = v; });
    const auto counter = container.notifierHandle(counterProvider);
    int next = 0;
    for (auto _ : state)
        counter->set(++next);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_WatchNotify);

// Reading a member by key while 10,000 members are alive (each one listened).
void BM_FamilyLookup10k(benchmark::State& state) {
    orva::core::ManualClock clock;
    ProviderContainer container({}, &clock);
    std::vector<orva::core::Subscription> subs;
    for (int id = 0; id < 10'000; ++id)
        subs.push_back(container.listen(memberProvider(id), [](int) {}));
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.read(memberProvider(id)));
        id = (id + 7919) % 10'000;
    }
    state.counters["live"] = container.liveCount();
}
BENCHMARK(BM_FamilyLookup10k);

// One change reaching 10,000 listened members that watch it.
void BM_FanOut10k(benchmark::State& state) {
    orva::core::ManualClock clock;
    ProviderContainer container({}, &clock);
    std::vector<orva::core::Subscription> subs;
    for (int id = 0; id < 10'000; ++id)
        subs.push_back(container.listen(memberProvider(id), [](int) {}));
    const auto counter = container.notifierHandle(counterProvider);
    int next = 0;
    for (auto _ : state)
        counter->set(++next);
}
BENCHMARK(BM_FanOut10k)->Unit(benchmark::kMillisecond);

// Creating 10,000 members, then letting them all go.
void BM_MountAndDispose10k(benchmark::State& state) {
    orva::core::ManualClock clock;
    ProviderContainer container({}, &clock);
    for (auto _ : state) {
        std::vector<orva::core::Subscription> subs;
        subs.reserve(10'000);
        for (int id = 0; id < 10'000; ++id)
            subs.push_back(container.listen(memberProvider(id), [](int) {}));
        subs.clear();
        clock.flush();
    }
}
BENCHMARK(BM_MountAndDispose10k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
