#pragma once
// Runs an experiment the way the lab clock does and records when each event was raised.

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace orva::experiments::test {

struct RaisedEvent {
    LabEvent event;
    double time = 0; // simulated time after the step that raised it
    int step = 0;    // index of that step; 0 for events pending before the first step
};

// Steps of timeScale / 120 until the run is complete or `seconds` of simulated time passed.
inline std::vector<RaisedEvent> runFor(LabExperiment& e, double seconds,
                                       int* stepsTaken = nullptr) {
    std::vector<RaisedEvent> raised;
    for (const LabEvent& event : e.drainEvents())
        raised.push_back({event, e.simTime(), 0});
    const double h = e.timeScale() / 120;
    const double end = e.simTime() + seconds - 1e-9;
    int steps = 0;
    while (e.simTime() < end && !e.isRunComplete()) {
        e.step(h);
        ++steps;
        for (const LabEvent& event : e.drainEvents())
            raised.push_back({event, e.simTime(), steps});
    }
    if (stepsTaken)
        *stepsTaken = steps;
    return raised;
}

inline QStringList idsOf(const std::vector<RaisedEvent>& raised) {
    QStringList ids;
    for (const RaisedEvent& r : raised)
        ids.append(r.event.id);
    return ids;
}

inline const RaisedEvent* findEvent(const std::vector<RaisedEvent>& raised, const QString& id) {
    for (const RaisedEvent& r : raised) {
        if (r.event.id == id)
            return &r;
    }
    return nullptr;
}

inline QStringList keysOf(const orva::Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

// The value of readout `key`; NaN when it is missing or has no value.
inline double readout(const LabExperiment& e, const char* key) {
    for (const LabReadout& r : e.readouts()) {
        if (r.key == QLatin1String(key))
            return r.value.value_or(std::numeric_limits<double>::quiet_NaN());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// A translate function that shows which key and arguments were asked for.
inline QString echo(const QString& key, const LabArgs& args) {
    QString text = key;
    for (auto it = args.begin(); it != args.end(); ++it)
        text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value();
    return text;
}

// Sets the parameters and starts a new run, as the lab screens do.
inline void configure(LabExperiment& e, const orva::Json& values) {
    e.applyParams(values);
    e.reset();
}

} // namespace orva::experiments::test
