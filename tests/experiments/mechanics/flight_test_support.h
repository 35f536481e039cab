#pragma once
// Drives the projectile and satellite experiments the way the lab clock does.

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "mechanics_test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace orva::experiments::test {

// Ticks of timeScale / 120 until the run is complete or `seconds` of simulated time passed;
// returns the ids of the events raised, those pending before the first tick included.
inline QStringList runTicks(LabExperiment& e, double seconds) {
    QStringList ids;
    const auto drain = [&] {
        for (const LabEvent& event : e.drainEvents())
            ids.append(event.id);
    };
    drain();
    const double h = e.timeScale() / 120;
    const double end = e.simTime() + seconds - 1e-9;
    while (e.simTime() < end && !e.isRunComplete()) {
        e.step(h);
        drain();
    }
    return ids;
}

inline QStringList drainedIds(LabExperiment& e) {
    QStringList ids;
    for (const LabEvent& event : e.drainEvents())
        ids.append(event.id);
    return ids;
}

inline std::optional<double> readoutOf(const LabExperiment& e, const char* key) {
    for (const LabReadout& r : e.readouts()) {
        if (r.key == QLatin1String(key))
            return r.value;
    }
    ADD_FAILURE() << "no readout " << key;
    return std::nullopt;
}

} // namespace orva::experiments::test
