// One displayed frame of each of the sixteen experiments at their defaults, as the lab screen
// draws it on a tall phone: 1/60 s of run, updateScene, then the renderer on one thread into an
// 800 × 1600 canvas with the backdrop, overlays and labels. A run that completes starts again.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace orva::lab3d;
using namespace orva::experiments;

namespace {

void BM_LabFrame(benchmark::State& state) {
    const ExperimentFactory& entry = ExperimentRegistry::entries()[size_t(state.range(0))];
    auto e = entry.create();
    state.SetLabel(e->slug().toStdString());
    Scene3D scene({.stage = e->stage()});
    e->buildScene(scene);
    OrbitCamera camera(e->cameraPreset());
    LabRenderer renderer(1);
    QImage image(800, 1600, QImage::Format_ARGB32_Premultiplied);
    RenderStats stats;
    // A first frame loads the fonts and fills the backdrop and label caches.
    renderer.render(image, QSizeF(800, 1600), scene, camera, Brightness::light, {});
    // Preemption on a shared machine only adds time: the fastest frame is the figure to
    // compare, the mean is reported beside it.
    double fastest = 1e9, total = 0, strokes = 1e9;
    for (auto _ : state) {
        if (e->isRunComplete())
            e->reset();
        e->stepFor(1.0 / 60 * e->timeScale());
        e->updateScene(1.0 / 60);
        QElapsedTimer t;
        t.start();
        renderer.render(image, QSizeF(800, 1600), scene, camera, Brightness::light, {},
                        {.stats = &stats});
        const double ms = double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(image.constBits());
        fastest = std::min(fastest, ms);
        strokes = std::min(strokes, stats.strokesMs);
        total += ms;
    }
    state.counters["frame_ms"] = fastest;
    state.counters["mean_frame_ms"] = total / double(state.iterations());
    state.counters["strokes_ms"] = strokes;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_LabFrame)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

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
