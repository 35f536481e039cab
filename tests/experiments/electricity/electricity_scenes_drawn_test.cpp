// The circuit benches, played on a little and seen through their run cameras, show their
// apparatus against the bare floor.

#include "core/json/json.h"
#include "experiments/kit/drawn_test_support.h"

#include <gtest/gtest.h>

using namespace orva::experiments;
using namespace orva::experiments::test;

namespace {

TEST(ElectricityScenes, EveryBenchShowsItsApparatus) {
    const DrawnShot shots[] = {
        {"rc_charging", "rc-circuit", [](LabExperiment& e) { e.stepFor(1.5); }},
        {"rc_discharging", "rc-circuit",
         [](LabExperiment& e) {
             e.stepFor(3);
             e.applyParams(orva::Json{{"switch", "discharge"}});
             e.stepFor(0.2);
         }},
        {"rl_closed", "rl-circuit", [](LabExperiment& e) { e.stepFor(e.timeScale() * 4); }},
        {"rl_open", "rl-circuit",
         [](LabExperiment& e) {
             e.stepFor(e.timeScale() * 10);
             e.applyParams(orva::Json{{"switch", "open"}});
             e.stepFor(e.timeScale());
         }},
        {"rlc_running", "rlc-oscillations",
         [](LabExperiment& e) { e.stepFor(e.timeScale() * 0.8); }},
    };
    expectApparatusShows(shots, 10);
}

} // namespace
