// Lab renderer: one whole frame of a bench-like 20,000-triangle scene at 800 × 1600 (a tall
// phone-sized viewport), split into build (set-up, traversal, lighting, projection, clipping),
// sort and rasterise (the backdrop included), next to the floor of any frame: clearing the same
// image.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "scene_20k.h"

#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace orva::lab3d;

namespace {

using bench::kHeight;
using bench::kWidth;

QImage frameImage() {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    return img;
}

// Fastest clearing of the frame, the cheapest thing a frame can do.
double memsetMs(QImage& img) {
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) {
        QElapsedTimer t;
        t.start();
        std::memset(img.bits(), i, size_t(img.sizeInBytes()));
        benchmark::DoNotOptimize(img.bits());
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

void BM_Memset800x1600(benchmark::State& s) {
    QImage img = frameImage();
    int v = 0;
    for (auto _ : s) {
        std::memset(img.bits(), ++v, size_t(img.sizeInBytes()));
        benchmark::DoNotOptimize(img.bits());
    }
}

void renderLoop(benchmark::State& s, bool stage,
                int threads = TriangleRasterizer::defaultThreads()) {
    Scene3D scene;
    bench::buildScene20k(scene);
    OrbitCamera camera(bench::scene20kCamera());
    LabRenderer renderer(threads);
    QImage img = frameImage();
    const LabRenderSettings settings{.drawStage = stage};
    RenderStats stats;
    // The machine may be shared: preemption only ever adds time, so each phase reports its
    // fastest frame, next to the mean.
    double build = 1e9, sort = 1e9, raster = 1e9, frame = 1e9, total = 0;
    for (auto _ : s) {
        camera.rotateBy(0.002, 0);
        QElapsedTimer t;
        t.start();
        renderer.render(img, QSizeF(kWidth, kHeight), scene, camera, Brightness::light, settings,
                        {.stats = &stats});
        const double ms = double(t.nsecsElapsed()) / 1e6;
        total += ms;
        frame = std::min(frame, ms);
        build = std::min(build, stats.buildMs);
        sort = std::min(sort, stats.sortMs);
        raster = std::min(raster, ms - stats.buildMs - stats.sortMs);
    }
    const double floor = memsetMs(img);
    s.counters["triangles"] = stats.triangles;
    s.counters["build_ms"] = build;
    s.counters["sort_ms"] = sort;
    s.counters["raster_ms"] = raster;
    s.counters["frame_ms"] = frame;
    s.counters["mean_frame_ms"] = total / double(s.iterations());
    s.counters["memset_ms"] = floor;
    s.counters["x_memset"] = frame / floor;
    s.counters["threads"] = threads;
}

void BM_RenderFrame20k(benchmark::State& s) {
    renderLoop(s, true);
}
void BM_RenderFrame20kNoStage(benchmark::State& s) {
    renderLoop(s, false);
}
// The same frame with the row bands drawn by the calling thread only.
void BM_RenderFrame20kOneThread(benchmark::State& s) {
    renderLoop(s, true, 1);
}

} // namespace

BENCHMARK(BM_Memset800x1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame20kNoStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame20kOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
