// Renders the chemistry and heat benches through their run cameras into
// chemistry_renders/<name>.png under the working folder (the test build folder under ctest), so
// the apparatus can be looked at, and checks that it shows up against the bare floor.

#include "chemistry_test_support.h"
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

constexpr int width = 640;
constexpr int height = 420;

QImage render(const Scene3D& scene, const CameraPreset& preset) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Clearing it keeps leftover memory out of the pixel
    // comparison.
    image.fill(0);
    LabRenderer renderer;
    OrbitCamera camera(preset);
    renderer.render(image, QSizeF(width, height), scene, camera, Brightness::light, {});
    return image;
}

// Counts pixels that differ in any channel, however slightly. Both images need 32 bits per pixel,
// and b must be at least as large as a, whose size sets the loops; render gives both the same size
// and format.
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

struct Shot {
    const char* name;
    // Key under which the registry creates the experiment; an unknown one stops the test at the
    // assertion after create.
    const char* slug;
    // Moves the run on before the picture, as a pupil would.
    std::function<void(LabExperiment&)> play;
};

// The times pick distinct phases with the default parameters: 21 mL is just past equivalence at 20
// mL, and for the calorimeter 0.8 s is before immersion at 1.5 s while 6 s is well into the
// exchange.
const Shot shots[] = {
    {"titration_start", "acid-base-titration", [](LabExperiment& e) { e.stepFor(4); }},
    {"titration_past_eq", "acid-base-titration", [](LabExperiment& e) { e.scrubTo(21); }},
    {"ph_settled", "ph-measurement", [](LabExperiment& e) { e.stepFor(6); }},
    {"ph_universal", "ph-measurement",
     [](LabExperiment& e) {
         e.applyParams(orva::Json{{"universal_indicator", true}, {"solution", "nh3"}});
         e.stepFor(3);
     }},
    {"calorimetry_lowering", "calorimetry", [](LabExperiment& e) { e.stepFor(0.8); }},
    {"calorimetry_exchange", "calorimetry", [](LabExperiment& e) { e.stepFor(6); }},
    {"calorimetry_pour", "calorimetry",
     [](LabExperiment& e) {
         e.applyParams(orva::Json{{"body", "water"}});
         // The run was already reset with the default body, so it is reset again to start with the
         // new one.
         e.reset();
         e.stepFor(1.0);
     }},
    {"kinetics_half", "reaction-kinetics", [](LabExperiment& e) { e.stepFor(60); }},
    {"temperature_hot", "temperature-effect",
     [](LabExperiment& e) {
         e.applyParams(orva::Json{{"temp", 70.0}});
         e.reset();
         e.stepFor(5);
     }},
};

} // namespace

TEST(ChemistryRenderAid, EveryBenchShowsItsApparatus) {
    const QDir out(QDir::current().filePath(QStringLiteral("chemistry_renders")));
    // mkpath also succeeds when the folder already exists, so repeated runs overwrite the
    // pictures.
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const auto experiment = ExperimentRegistry::create(QString::fromLatin1(shot.slug));
        ASSERT_TRUE(experiment);
        experiment->applyParams(test::defaultsWith(*experiment));
        experiment->reset();
        Scene3D scene;
        experiment->buildScene(scene);
        shot.play(*experiment);
        // The play function moves only the model. These frames bring the scene up to that state
        // and give moving parts such as drops some time to appear.
        for (int frame = 0; frame < 10; ++frame) {
            experiment->step(experiment->timeScale() / 120);
            experiment->updateScene(1.0 / 60);
        }
        LabKit::applyBrightness(scene, Brightness::light);
        const QImage image = render(scene, experiment->cameraPreset());
        // The picture is saved before the comparison, so it can be looked at even when that fails.
        EXPECT_TRUE(image.save(out.filePath(QLatin1String(shot.name) + ".png")));

        // The reference is the floor alone, seen through the same camera, so the apparatus makes
        // the difference. The threshold is 640·420/20 = 13440 pixels, 5 percent of the picture.
        Scene3D bench;
        LabKit::floor(bench);
        EXPECT_GT(differingPixels(image, render(bench, experiment->cameraPreset())),
                  width * height / 20); // the titration stand is tall and stands far off
    }
}
