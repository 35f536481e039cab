#pragma once
// Shared drivers of the chemistry experiment tests: start a run the way the controller does and
// play it on the experiment's own clock step.

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QStringList>

namespace orva::experiments::test {

// Every parameter at its default, as the controller applies them when it creates the run;
// `overrides` replaces some of them.
inline orva::Json defaultsWith(const LabExperiment& e, const orva::Json& overrides = {}) {
    orva::Json all = orva::Json::object();
    for (const LabParam& p : e.params())
        all[p.key.toStdString()] = labValueToJson(p.defaultValue);
    if (overrides.is_object()) {
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            all[it.key()] = it.value();
    }
    return all;
}

inline void startRun(LabExperiment& e, const orva::Json& overrides = {}) {
    e.applyParams(defaultsWith(e, overrides));
    e.reset();
}

struct Played {
    QStringList ids;
    QList<LabEvent> events;
    int steps = 0;
};

// Clock steps until the run is complete or `maxSteps` were taken.
inline Played play(LabExperiment& e, int maxSteps = 1000000) {
    Played out;
    const double h = e.timeScale() / 120;
    while (!e.isRunComplete() && out.steps < maxSteps) {
        e.step(h);
        ++out.steps;
        for (const LabEvent& ev : e.drainEvents()) {
            out.ids.append(ev.id);
            out.events.append(ev);
        }
    }
    return out;
}

inline QStringList drainIds(LabExperiment& e) {
    QStringList ids;
    for (const LabEvent& ev : e.drainEvents())
        ids.append(ev.id);
    return ids;
}

inline QStringList jsonKeys(const orva::Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

} // namespace orva::experiments::test
