// Our rasteriser next to Mesa's software OpenGL (llvmpipe) on the same frame: the 20,032-triangle
// bench scene of bench_lab3d_renderer, transformed, lit and depth-sorted once by our renderer,
// then drawn by both from the same screen-space triangle list (same vertices, per-vertex colours,
// premultiplied source-over blending, far-to-near order, no depth buffer) into an 800 × 1600
// RGBA8 frame cleared first. Mesa draws through an EGL surfaceless context into a framebuffer
// object, gets the list uploaded every frame (a real frame's list changes) and reads the pixels
// back with glReadPixels, as a frame shown by the app would need. Both use the same number of
// threads: LP_NUM_THREADS (set to ours when unset) for llvmpipe, as many row-band threads for us
// (one for LP_NUM_THREADS=0, where llvmpipe draws on the calling thread).
//
//     LP_NUM_THREADS=0 build/bench/bench_lab3d_mesa_peer
//
// BM_ExperimentRatio/<n> does the same with experiment n's default frame (as bench_lab_frames
// draws it: its list without the backdrop), and also times our whole frame as the lab screen
// draws it (transform, backdrop, labels, the kept start of the frame) against llvmpipe's list.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/engine/triangle_batch.h"
#include "lab3d/engine/triangle_rasterizer.h"
#include "lab3d/experiments/kit/registry.h"
#include "scene_20k.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace orva::lab3d;
using bench::kHeight;
using bench::kWidth;

namespace {

constexpr quint32 kClear = 0xFFE0E6EE; // opaque, so both sides start from the same pixels

int g_threads = 1;

// The frame's triangles in drawing order: the layers one after the other, each sorted.
struct TriangleList {
    std::vector<float> xy;
    std::vector<quint32> argb;
    int vertices() const { return int(argb.size()); }
};

// The list the renderer drew last, layer after layer.
TriangleList listOf(const LabRenderer& renderer) {
    TriangleList out;
    for (RenderLayer layer : {RenderLayer::background, RenderLayer::world, RenderLayer::overlay}) {
        const TriangleBatch& b = renderer.batch(layer);
        for (int i = 0; i < b.primitiveCount(); ++i) {
            const int p = b.order()[i];
            const int s = b.start(p);
            out.xy.insert(out.xy.end(), b.positions() + 2 * s,
                          b.positions() + 2 * (s + b.count(p)));
            out.argb.insert(out.argb.end(), b.colors() + s, b.colors() + s + b.count(p));
        }
    }
    return out;
}

const TriangleList& sceneList() {
    static const TriangleList list = [] {
        Scene3D scene;
        bench::buildScene20k(scene);
        OrbitCamera camera(bench::scene20kCamera());
        LabRenderer renderer(1);
        QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        renderer.render(img, QSizeF(kWidth, kHeight), scene, camera, Brightness::light,
                        {.drawStage = false});
        return listOf(renderer);
    }();
    return list;
}

// One EGL display and GLES 3 context with an 800 × 1600 colour framebuffer, made once.
struct MesaFrame {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint fbo = 0, color = 0, program = 0, positions = 0, colors = 0, vao = 0;
    std::string renderer;
    std::string error; // why there is no context, when there is none

    MesaFrame() {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!getPlatformDisplay || !clientExtensions ||
            !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
            return;
        }
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            error = "no EGL display (eglInitialize failed, error " + std::to_string(eglGetError()) +
                    ")";
            display = EGL_NO_DISPLAY;
            return;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT ||
            !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            error =
                "no GLES 3 context without a surface (error " + std::to_string(eglGetError()) + ")";
            return;
        }
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the RGBA8 framebuffer is incomplete";
            return;
        }
        // Pixels in, y down; colours arrive as the bytes of 0xAARRGGBB words (b, g, r, a) and
        // are premultiplied before interpolation, as our rasteriser does.
        const char* vs = R"(#version 300 es
in vec2 pos;
in vec4 bgra;
uniform vec2 size;
out vec4 v;
void main() {
    v = vec4(bgra.zyx * bgra.w, bgra.w);
    gl_Position = vec4(pos.x / size.x * 2.0 - 1.0, 1.0 - pos.y / size.y * 2.0, 0.0, 1.0);
})";
        const char* fs = R"(#version 300 es
precision highp float;
in vec4 v;
out vec4 o;
void main() { o = v; })";
        program = glCreateProgram();
        for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
            const GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            glAttachShader(program, s);
        }
        glBindAttribLocation(program, 0, "pos");
        glBindAttribLocation(program, 1, "bgra");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            error = "the shaders did not link";
            return;
        }
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "size"), kWidth, kHeight);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &positions);
        glGenBuffers(1, &colors);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(float(qRed(kClear)) / 255, float(qGreen(kClear)) / 255,
                     float(qBlue(kClear)) / 255, 1);
    }
    ~MesaFrame() {
        if (display != EGL_NO_DISPLAY) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context != EGL_NO_CONTEXT) {
                eglDestroyContext(display, context);
            }
            eglTerminate(display);
        }
    }
    bool ok() const { return error.empty(); }

    // One frame: clear, upload, draw, read back (rows bottom first, RGBA bytes).
    void draw(const TriangleList& list, std::vector<quint8>& pixels) {
        glClear(GL_COLOR_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, positions);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.xy.size() * sizeof(float)), list.xy.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, colors);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.argb.size() * sizeof(quint32)),
                     list.argb.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
        glEnableVertexAttribArray(1);
        glDrawArrays(GL_TRIANGLES, 0, list.vertices());
        pixels.resize(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
};

MesaFrame& mesa() {
    static MesaFrame frame;
    return frame;
}

struct OurFrame {
    TriangleRasterizer rasterizer{g_threads};
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    void draw(const TriangleList& list) {
        image.fill(kClear);
        rasterizer.render(image, list.xy.data(), list.argb.data(), list.vertices(), image.rect());
    }
};

// Pixels where the two frames differ by more than a few levels in some channel, in percent.
double differingPercent(const QImage& ours, const std::vector<quint8>& theirs) {
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(ours.constScanLine(y));
        const quint8* gl = theirs.data() + size_t(kHeight - 1 - y) * kWidth * 4;
        for (int x = 0; x < kWidth; ++x) {
            const quint32 p = row[x];
            const int d = std::max({std::abs(int(qRed(p)) - gl[4 * x]),
                                    std::abs(int(qGreen(p)) - gl[4 * x + 1]),
                                    std::abs(int(qBlue(p)) - gl[4 * x + 2]),
                                    std::abs(int(qAlpha(p)) - gl[4 * x + 3])});
            differing += d > 3;
        }
    }
    return 100.0 * differing / (double(kWidth) * kHeight);
}

bool skipWithoutMesa(benchmark::State& state) {
    if (!mesa().ok()) {
        state.SkipWithError(("Mesa not available: " + mesa().error).c_str());
        return true;
    }
    return false;
}

void BM_OursFrame20k(benchmark::State& state) {
    const TriangleList& list = sceneList();
    OurFrame ours;
    for (auto _ : state) {
        ours.draw(list);
        benchmark::DoNotOptimize(ours.image.constBits());
    }
    state.counters["threads"] = g_threads;
    state.counters["triangles"] = list.vertices() / 3;
}

void BM_LlvmpipeFrame20k(benchmark::State& state) {
    if (skipWithoutMesa(state)) {
        return;
    }
    const TriangleList& list = sceneList();
    std::vector<quint8> pixels;
    for (auto _ : state) {
        mesa().draw(list, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(mesa().renderer);
    state.counters["threads"] = g_threads;
}

// Both in turns, so that the machine's load falls on both alike; the fastest frame of each
// (preemption only adds time) and their ratio, llvmpipe over ours (above 1: ours is faster).
void BM_Ratio(benchmark::State& state) {
    if (skipWithoutMesa(state)) {
        return;
    }
    const TriangleList& list = sceneList();
    OurFrame ours;
    std::vector<quint8> pixels;
    double oursMs = 1e9, mesaMs = 1e9;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ours.draw(list);
        oursMs = std::min(oursMs, double(t.nsecsElapsed()) / 1e6);
        t.restart();
        mesa().draw(list, pixels);
        mesaMs = std::min(mesaMs, double(t.nsecsElapsed()) / 1e6);
    }
    state.SetLabel(mesa().renderer);
    state.counters["threads"] = g_threads;
    state.counters["ours_ms"] = oursMs;
    state.counters["llvmpipe_ms"] = mesaMs;
    state.counters["llvmpipe_over_ours"] = mesaMs / oursMs;
    state.counters["differing_pct"] = differingPercent(ours.image, pixels);
}

// Experiment n at its defaults, one 1/60 s step at a time, as bench_lab_frames runs it.
struct ExperimentFrame {
    std::unique_ptr<orva::experiments::LabExperiment> experiment;
    std::unique_ptr<Scene3D> scene;
    std::unique_ptr<OrbitCamera> camera;
    LabRenderer renderer{g_threads};
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    explicit ExperimentFrame(int n)
        : experiment(orva::experiments::ExperimentRegistry::entries()[size_t(n)].create()) {
        scene = std::make_unique<Scene3D>(Scene3DInit{.stage = experiment->stage()});
        experiment->buildScene(*scene);
        camera = std::make_unique<OrbitCamera>(experiment->cameraPreset());
        draw(); // fonts, backdrop and labels ready
    }
    void step() {
        if (experiment->isRunComplete()) {
            experiment->reset();
        }
        experiment->stepFor(1.0 / 60 * experiment->timeScale());
        experiment->updateScene(1.0 / 60);
    }
    void draw() {
        renderer.render(image, QSizeF(kWidth, kHeight), *scene, *camera, Brightness::light, {});
    }
    // This frame's list without the backdrop, from a renderer of its own.
    TriangleList list() const {
        LabRenderer bare(1);
        QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        bare.render(img, QSizeF(kWidth, kHeight), *scene, *camera, Brightness::light,
                    {.drawStage = false});
        return listOf(bare);
    }
};

// Per experiment, by turns: our rasteriser and llvmpipe on the frame's list over a cleared
// frame (`llvmpipe_over_ours`), and our whole frame as shown (`llvmpipe_over_frame`), each
// frame one step further into the run; fastest of each.
void BM_ExperimentRatio(benchmark::State& state) {
    if (skipWithoutMesa(state)) {
        return;
    }
    ExperimentFrame frame(int(state.range(0)));
    state.SetLabel(frame.experiment->slug().toStdString());
    OurFrame ours;
    std::vector<quint8> pixels;
    double oursMs = 1e9, frameMs = 1e9, mesaMs = 1e9;
    for (auto _ : state) {
        frame.step();
        state.PauseTiming();
        const TriangleList list = frame.list();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        frame.draw();
        frameMs = std::min(frameMs, double(t.nsecsElapsed()) / 1e6);
        t.restart();
        ours.draw(list);
        oursMs = std::min(oursMs, double(t.nsecsElapsed()) / 1e6);
        t.restart();
        mesa().draw(list, pixels);
        mesaMs = std::min(mesaMs, double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["ours_ms"] = oursMs;
    state.counters["frame_ms"] = frameMs;
    state.counters["llvmpipe_ms"] = mesaMs;
    state.counters["llvmpipe_over_ours"] = mesaMs / oursMs;
    state.counters["llvmpipe_over_frame"] = mesaMs / frameMs;
}

} // namespace

BENCHMARK(BM_ExperimentRatio)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFrame20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LlvmpipeFrame20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // llvmpipe reads its thread count when the display starts. LP_NUM_THREADS=0 rasterises on
    // the calling thread, as ours does with one thread; n > 0 adds n rasteriser threads to it.
    if (const char* env = std::getenv("LP_NUM_THREADS"); env && *env) {
        g_threads = std::max(1, std::atoi(env));
    } else {
        g_threads = TriangleRasterizer::defaultThreads();
        setenv("LP_NUM_THREADS", std::to_string(g_threads).c_str(), 1);
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); // the software rasteriser, even beside a GPU
    // The experiments' labels are laid out with the platform's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!mesa().ok()) {
        std::fprintf(stderr,
                     "bench_lab3d_mesa_peer: Mesa not available, its runs are skipped: %s\n",
                     mesa().error.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
