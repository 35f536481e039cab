// The chemistry and heat benches, played on a little and seen through their run cameras, show
// their apparatus against the bare floor.

#include "chemistry_test_support.h"
#include "core/json/json.h"
#include "experiments/kit/drawn_test_support.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/registry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orva::lab3d;
using namespace orva::experiments;
using namespace orva::experiments::test;

namespace {

// Used for both renders and for the threshold, so the required share of changed pixels stays at
// one twentieth if the size changes.
constexpr QSize frameSize(640, 420);

struct Shot {
    const char* name;
    const char* slug;
    // Moves the run on before the picture, as a pupil would.
    std::function<void(LabExperiment&)> play;
};

// Each entry is played after the defaults were applied and the scene was built. Entries that
// change the body or the temperature therefore reset again, while the pH bench takes its new
// solution and indicator in the running state.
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

// A bench that cannot be created ends the test at once, but one that is too faint only records a
// failure, and the remaining benches are still checked. The trace names the shot concerned.
TEST(ChemistryScenes, EveryBenchShowsItsApparatus) {
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const auto experiment = ExperimentRegistry::create(QString::fromLatin1(shot.slug));
        ASSERT_TRUE(experiment);
        experiment->applyParams(defaultsWith(*experiment));
        experiment->reset();
        Scene3D scene;
        // The scene is built from the reset state, so whatever the play function changes has to
        // reach it through updateScene in the frames below.
        experiment->buildScene(scene);
        shot.play(*experiment);
        for (int frame = 0; frame < 10; ++frame) {
            experiment->step(experiment->timeScale() / 120);
            experiment->updateScene(1.0 / 60);
        }
        LabKit::applyBrightness(scene, Brightness::light);
        const QImage image = renderFrame(scene, experiment->cameraPreset(), frameSize);

        // With an empty bench under the same camera, at least 13441 of the 268800 pixels have to
        // differ, so a scene that draws nothing but its floor fails.
        Scene3D bench;
        LabKit::floor(bench);
        // The titration stand is tall and stands far off.
        EXPECT_GT(differingPixels(image, renderFrame(bench, experiment->cameraPreset(), frameSize)),
                  frameSize.width() * frameSize.height() / 20);
    }
}

} // namespace
