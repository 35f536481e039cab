// One displayed frame of each of the sixteen experiments at their defaults, as the lab screen
// draws it on a tall phone: 1/60 s of run, updateScene, then the renderer on one thread into an
// 800 × 1600 canvas with the backdrop, overlays and labels. A run that completes starts again.
//
// BM_ScenesByTurns draws one frame of every experiment in turn, so that the machine's load falls
// on all alike, and prints each one's mean frame (thread CPU time) over the projectile's; its
// argument 1 turns the camera a little every frame, as a pupil dragging the view does.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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
    double fastest = 1e9, total = 0, strokes = 1e9, reused = 0;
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
        reused += stats.reusedShare;
    }
    state.counters["frame_ms"] = fastest;
    state.counters["mean_frame_ms"] = total / double(state.iterations());
    state.counters["strokes_ms"] = strokes;
    state.counters["triangles"] = stats.triangles;
    // The share of the frame's triangles copied from an earlier frame instead of drawn.
    state.counters["reused"] = reused / double(state.iterations());
}
BENCHMARK(BM_LabFrame)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct SceneRun {
    std::unique_ptr<LabExperiment> experiment;
    std::unique_ptr<Scene3D> scene;
    std::unique_ptr<OrbitCamera> camera;
    LabRenderer renderer{1};
    QImage image{800, 1600, QImage::Format_ARGB32_Premultiplied};
    std::string slug;
    RenderStats stats;
    double totalMs = 0;
    double reused = 0; // shares of the frames' triangles copied, summed

    explicit SceneRun(const ExperimentFactory& entry)
        : experiment(entry.create()) {
        slug = experiment->slug().toStdString();
        scene = std::make_unique<Scene3D>(Scene3DInit{.stage = experiment->stage()});
        experiment->buildScene(*scene);
        camera = std::make_unique<OrbitCamera>(experiment->cameraPreset());
        renderer.render(image, QSizeF(800, 1600), *scene, *camera, Brightness::light, {});
    }
    // One frame; `turn` radians of yaw first (0: the camera stays).
    double frame(double turn) {
        if (experiment->isRunComplete())
            experiment->reset();
        experiment->stepFor(1.0 / 60 * experiment->timeScale());
        experiment->updateScene(1.0 / 60);
        if (turn != 0)
            camera->rotateBy(turn, 0);
        const double start = threadCpuMs();
        renderer.render(image, QSizeF(800, 1600), *scene, *camera, Brightness::light, {},
                        {.stats = &stats});
        const double ms = threadCpuMs() - start;
        reused += stats.reusedShare;
        benchmark::DoNotOptimize(image.constBits());
        totalMs += ms;
        return ms;
    }
};

std::vector<std::string> g_tables; // printed after the run, one per argument

void BM_ScenesByTurns(benchmark::State& state) {
    const bool turning = state.range(0) != 0;
    std::vector<std::unique_ptr<SceneRun>> runs;
    size_t projectile = 0;
    for (const ExperimentFactory& entry : ExperimentRegistry::entries()) {
        runs.push_back(std::make_unique<SceneRun>(entry));
        if (runs.back()->slug == "projectile-motion")
            projectile = runs.size() - 1;
    }
    int frame = 0;
    for (auto _ : state) {
        // Back and forth, 0.25° a frame, so that no clamp stops the camera.
        const double turn = turning ? ((frame++ / 120) % 2 ? -1 : 1) * 0.0044 : 0.0;
        for (auto& run : runs)
            run->frame(turn);
    }
    const double n = double(state.iterations());
    const double floor = runs[projectile]->totalMs / n;
    double worst = 0;
    std::string table = turning ? "camera turning\n" : "camera still\n";
    table += "experiment                mean ms   / projectile   reused\n";
    for (const auto& run : runs) {
        const double mean = run->totalMs / n;
        worst = std::max(worst, mean / floor);
        char line[128];
        std::snprintf(line, sizeof line, "%-24s %8.3f %10.2f %10.2f\n", run->slug.c_str(), mean,
                      mean / floor, run->reused / n);
        table += line;
    }
    g_tables[size_t(state.range(0))] = table;
    state.counters["projectile_ms"] = floor;
    state.counters["worst_over_projectile"] = worst;
}
BENCHMARK(BM_ScenesByTurns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Labels are laid out with the platform's fonts, which need a GUI application.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_tables.resize(2);
    benchmark::RunSpecifiedBenchmarks();
    for (const std::string& table : g_tables) {
        std::fputs(table.c_str(), stdout);
    }
    benchmark::Shutdown();
    return 0;
}
