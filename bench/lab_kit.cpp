// The lab kit's per-step work: the Runge-Kutta step, chart sampling with thinning, and the
// number texts redrawn every frame.
#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_chart.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_param.h"
#include "lab3d/experiments/kit/solvers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

using namespace orva::experiments;

namespace {

// One iteration is 48 steps of 1/120 s, so 0.4 s of motion; y and t carry over, and the damped
// swing goes on from where the last iteration left it.
void BM_Rk4FrameOf48Steps(benchmark::State& state) {
    std::array<double, 2> y{0.3, 0};
    // Sized for the two state values and built once, outside the timed loop.
    Rk4Scratch scratch(2);
    const auto pendulum = [](double, std::span<const double> s, std::span<double> out) {
        // The state is angle, then angular velocity: {0.3, 0} gives the derivatives {0, -2.90}.
        out[0] = s[1];
        out[1] = -9.81 * std::sin(s[0]) - 0.05 * s[1];
    };
    double t = 0;
    for (auto _ : state) {
        for (int i = 0; i < 48; ++i) {
            rk4Step(y, pendulum, scratch, t, 1.0 / 120);
            t += 1.0 / 120;
        }
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_Rk4FrameOf48Steps);

// A long run sampled into a 600-point series: the cost per added point, thinning included.
void BM_SeriesAddWithThinning(benchmark::State& state) {
    LabSeries series(0xFF2563EB);
    double x = 0;
    for (auto _ : state) {
        // The timed cost includes the sine; x only grows, so the samples arrive in order.
        series.add(x, std::sin(x));
        x += 0.01;
    }
    benchmark::DoNotOptimize(series.xs.size());
}
BENCHMARK(BM_SeriesAddWithThinning);

void BM_FormatSci(benchmark::State& state) {
    double x = 0.000123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LabFormat::sci(3, x));
        // Each call formats a slightly different number; about 23,000 calls raise x tenfold.
        x *= 1.0001;
    }
}
BENCHMARK(BM_FormatSci);

void BM_CoerceSliderText(benchmark::State& state) {
    const LabParam slider{.key = QStringLiteral("length"),
                          .defaultValue = 1.0,
                          .min = 0.2,
                          .max = 2.0,
                          .step = 0.05,
                          .decimals = 2};
    // Given as text, and between the slider's steps 0.30 and 0.35, though inside its range.
    const orva::Json raw = "0.33";
    for (auto _ : state)
        benchmark::DoNotOptimize(slider.coerce(raw));
}
BENCHMARK(BM_CoerceSliderText);

} // namespace

BENCHMARK_MAIN();
