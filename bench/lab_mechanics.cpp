// The mechanics experiments as the lab screens drive them: 60 s of simulated time in clock
// ticks of timeScale / 120, and one displayed frame (1/60 s of run, updateScene, render at
// 800 × 600). A run that completes starts again, as a replay would.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

using namespace orva::lab3d;
using namespace orva::experiments;

namespace {

const char* const slugs[] = {"simple-pendulum", "spring-oscillator", "free-fall-drag"};

std::unique_ptr<LabExperiment> create(const benchmark::State& state) {
    const QString slug = QString::fromLatin1(slugs[state.range(0)]);
    return ExperimentRegistry::create(slug);
}

void BM_Simulate60s(benchmark::State& state) {
    auto e = create(state);
    state.SetLabel(slugs[state.range(0)]);
    const double h = e->timeScale() / 120;
    const int ticks = static_cast<int>(60 / h);
    for (auto _ : state) {
        for (int i = 0; i < ticks; ++i) {
            if (e->isRunComplete())
                e->reset();
            e->step(h);
        }
        benchmark::DoNotOptimize(e->simTime());
    }
}
BENCHMARK(BM_Simulate60s)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    auto e = create(state);
    state.SetLabel(slugs[state.range(0)]);
    Scene3D scene({.stage = e->stage()});
    e->buildScene(scene);
    OrbitCamera camera(e->cameraPreset());
    LabRenderer renderer;
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (e->isRunComplete())
            e->reset();
        e->stepFor(1.0 / 60 * e->timeScale());
        e->updateScene(1.0 / 60);
        renderer.render(image, QSizeF(800, 600), scene, camera, Brightness::light, {});
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Frame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

// Labels are laid out with the platform's fonts, which need a GUI application.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
