// The satellite orbit's integration at its worst: one displayed frame at the lab clock's cap
// of 48 ticks of T/2400 each, launched at f = 1.41 where a tick near the launch point takes
// about 6,400 adaptive sub-steps (some 300,000 per frame). The default circular orbit and the
// projectile's closed-form step are there for comparison.
#include "lab3d/experiments/mechanics/projectile_motion_model.h"
#include "lab3d/experiments/mechanics/satellite_orbit_model.h"

#include "core/json/json.h"

#include <benchmark/benchmark.h>

using namespace orva::experiments;

namespace {

constexpr int ticksPerFrameCap = 48;

// The first frame after the launch, the heaviest of the run.
void satelliteFrames(benchmark::State& state, double speedFactor) {
    SatelliteOrbit e;
    e.applyParams({{"speed_factor", speedFactor}});
    e.reset();
    const double h = e.timeScale() / 120;
    for (auto _ : state) {
        for (int i = 0; i < ticksPerFrameCap; ++i)
            e.step(h);
        benchmark::DoNotOptimize(e.x());
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

void BM_SatelliteFrameAtCap_f141(benchmark::State& state) {
    satelliteFrames(state, 1.41);
}
BENCHMARK(BM_SatelliteFrameAtCap_f141)->Unit(benchmark::kMillisecond);

void BM_SatelliteFrameAtCap_circular(benchmark::State& state) {
    satelliteFrames(state, 1.0);
}
BENCHMARK(BM_SatelliteFrameAtCap_circular)->Unit(benchmark::kMicrosecond);

void BM_ProjectileFrameAtCap(benchmark::State& state) {
    ProjectileMotion e;
    const double h = 1.0 / 120;
    for (auto _ : state) {
        for (int i = 0; i < ticksPerFrameCap; ++i) {
            if (e.isRunComplete())
                e.reset();
            e.step(h);
        }
        benchmark::DoNotOptimize(e.simTime());
    }
}
BENCHMARK(BM_ProjectileFrameAtCap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
