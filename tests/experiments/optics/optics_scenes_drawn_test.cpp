// The optics benches, played on a little and seen through their run cameras, show their
// apparatus against the bare floor.

#include "core/json/json.h"
#include "experiments/kit/drawn_test_support.h"

#include <gtest/gtest.h>

using namespace orva::experiments;
using namespace orva::experiments::test;

namespace {

TEST(OpticsScenes, EveryBenchShowsItsApparatus) {
    const DrawnShot shots[] = {
        {"prism_crown", "prism-dispersion", [](LabExperiment& e) { e.stepFor(2); }},
        {"snell_glass_to_air", "refraction-snell",
         [](LabExperiment& e) {
             e.applyParams(orva::Json{{"medium1", "glass"}, {"medium2", "air"}});
             e.reset();
             e.stepFor(7);
         }},
    };
    expectApparatusShows(shots, 10);
}

} // namespace
