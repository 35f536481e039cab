#include "lab3d/engine/lab_clock.h"

#include <algorithm>
#include <cmath>

namespace orva::lab3d {

LabSteppable::~LabSteppable() = default;

int LabClock::advance(LabSteppable& experiment, double dt) {
    if (dt > 0) {
        accumulator += std::min(dt, maxFrameSeconds) * speed;
    }
    if (std::isnan(accumulator)) {
        accumulator = 0; // a NaN speed must not stall the clock for good
    }
    // The 1e-9 keeps exact multiples of the step from losing one to rounding.
    const double owed = std::floor((accumulator + 1e-9) / stepSeconds);
    int n = 0;
    if (owed > maxStepsPerAdvance) {
        n = maxStepsPerAdvance;
        accumulator = 0;
    } else if (owed > 0) {
        n = static_cast<int>(owed);
        accumulator -= n * stepSeconds;
    }
    const double h = experiment.timeScale() / 120;
    int taken = 0;
    while (taken < n && !experiment.isRunComplete()) {
        experiment.step(h);
        ++taken;
    }
    return taken;
}

int LabClock::stepOnce(LabSteppable& experiment) {
    int taken = 0;
    while (taken < maxStepsPerStepOnce && !experiment.isRunComplete()) {
        experiment.step(experiment.timeScale() / 120);
        ++taken;
    }
    return taken;
}

} // namespace orva::lab3d
