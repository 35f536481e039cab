/*
 * Runs the clock and restarts of an experiment and records when a stored value calls for a new
 * scene, a flag that stays up until sceneBuilt clears it.
 */
#include "lab3d/experiments/kit/elec_experiment.h"

#include "lab3d/experiments/kit/param_changes.h"

namespace orva::experiments {

void ElecExperiment::initialise() {
    seedValues();
    restart();
}

void ElecExperiment::paramsStored(const ParamChanges& changes) {
    const QSet<QString> rebuild = rebuildKeys();
    for (const QString& key : changes.changed) {
        if (rebuild.contains(key))
            m_needsRebuild = true;
    }
}

void ElecExperiment::step(double dt) {
    if (!(dt > 0))
        return;
    // Taken before the clock moves, so that an experiment can compare both ends of the step.
    m_previousTime = simTime();
    advanceClock(dt);
}

void ElecExperiment::restart() {
    clearRun();
    m_previousTime = 0;
    resetState();
    refreshLabels();
}

void ElecExperiment::sceneBuilt() {
    m_needsRebuild = false;
    refreshLabels();
}

double ElecExperiment::writeValue(const QString& key, double x) {
    storeValue(key, x);
    return x;
}

} // namespace orva::experiments
