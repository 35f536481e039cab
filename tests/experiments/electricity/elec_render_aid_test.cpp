// Renders the electricity and decay experiments' benches through their run cameras into
// elec_renders/<name>.png under the working folder (the test build folder under ctest), so
// the apparatus can be looked at, and checks that it shows up against the bare floor.

#include "core/json/json.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/registry.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace orva::lab3d;
using namespace orva::experiments;

namespace {

// The aspect and size are shared by both pictures of a shot, which the pixel comparison relies on.
constexpr int width = 640;
constexpr int height = 420;

QImage render(const Scene3D& scene, const CameraPreset& preset) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared to transparent before anything is
    // drawn.
    image.fill(0);
    LabRenderer renderer;
    OrbitCamera camera(preset);
    renderer.render(image, QSizeF(width, height), scene, camera, Brightness::light, {});
    return image;
}

// Counts pixels that differ in any channel, however slightly. The loops run over the size of a, so
// b must be at least as large and use the same 32-bit format.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += ra[x] != rb[x] ? 1 : 0;
    }
    return count;
}

// The name becomes the picture's file name and the slug selects the experiment in the registry.
struct Shot {
    const char* name;
    const char* slug;
    // Moves the run on before the picture, as a pupil would.
    std::function<void(LabExperiment&)> play;
};

const Shot shots[] = {
    {"rc_charging", "rc-circuit", [](LabExperiment& e) { e.stepFor(1.5); }},
    {"rc_discharging", "rc-circuit",
     [](LabExperiment& e) {
         // Three seconds charge the default capacitor for three time constants, to about 95 %, so
         // there is a voltage to discharge. The short 0.2 s after the switch catches the discharge
         // while it is still under way.
         e.stepFor(3);
         e.applyParams(orva::Json{{"switch", "discharge"}});
         e.stepFor(0.2);
     }},
    {"rl_closed", "rl-circuit", [](LabExperiment& e) { e.stepFor(e.timeScale() * 4); }},
    {"rl_open", "rl-circuit",
     [](LabExperiment& e) {
         // Ten time scales are five time constants, so the current is almost at its final value
         // when the switch opens; one more scale is half a time constant of decay.
         e.stepFor(e.timeScale() * 10);
         e.applyParams(orva::Json{{"switch", "open"}});
         e.stepFor(e.timeScale());
     }},
    {"rlc_running", "rlc-oscillations", [](LabExperiment& e) { e.stepFor(e.timeScale() * 0.8); }},
    {"prism_crown", "prism-dispersion", [](LabExperiment& e) { e.stepFor(2); }},
    {"decay_half", "radioactive-decay", [](LabExperiment& e) { e.stepFor(e.timeScale() * 5); }},
    {"snell_glass_to_air", "refraction-snell",
     [](LabExperiment& e) {
         e.applyParams(orva::Json{{"medium1", "glass"}, {"medium2", "air"}});
         e.reset();
         e.stepFor(7);
     }},
};

} // namespace

TEST(ElecRenderAid, EveryBenchShowsItsApparatus) {
    const QDir out(QDir::current().filePath(QStringLiteral("elec_renders")));
    // QImage::save does not create folders, so the target must exist before the first shot.
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const auto experiment = ExperimentRegistry::create(QString::fromLatin1(shot.slug));
        ASSERT_TRUE(experiment);
        Scene3D scene;
        experiment->buildScene(scene);
        shot.play(*experiment);
        // Playing a shot may change parameters that alter the geometry, which leaves the scene
        // built above out of date.
        if (experiment->needsRebuild())
            experiment->buildScene(scene);
        // Ten frames of 1/60 s give animated parts, such as a switch lever, a sixth of a second to
        // move.
        for (int frame = 0; frame < 10; ++frame)
            experiment->updateScene(1.0 / 60);
        LabKit::applyBrightness(scene, Brightness::light);
        const QImage image = render(scene, experiment->cameraPreset());
        EXPECT_TRUE(image.save(out.filePath(QLatin1String(shot.name) + ".png")));

        Scene3D bench;
        LabKit::floor(bench);
        // The floor alone is seen through the same camera, so the difference comes from the
        // apparatus; at least a tenth of the picture, 26880 of 268800 pixels, must be exceeded.
        EXPECT_GT(differingPixels(image, render(bench, experiment->cameraPreset())),
                  width * height / 10);
    }
}
