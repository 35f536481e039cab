/*
 * Carries a flag from parameter storage to the next reset, and turns movement of the simulated
 * clock into animation time, with labels refreshed after each reset and scene build.
 */
#include "lab3d/experiments/kit/chemistry_experiment.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/param_changes.h"

#include <utility>

namespace orva::experiments {

void ChemistryExperiment::paramsStored(const ParamChanges& changes) {
    if (changes.complete)
        m_fullReset = true;
}

void ChemistryExperiment::step(double dt) {
    // The negated test also turns away a NaN dt.
    if (!(dt > 0) || isRunComplete())
        return;
    advanceClock(dt);
}

void ChemistryExperiment::reset() {
    clearRun();
    // The flag is consumed here, so a later reset is not full unless another complete set is
    // stored first.
    const bool full = std::exchange(m_fullReset, false);
    resetState(full);
    refreshLabels();
}

double ChemistryExperiment::animationDt(double dt) {
    const bool moved = m_lastAnimatedTime && *m_lastAnimatedTime != simTime();
    m_lastAnimatedTime = simTime();
    return moved ? dt : 0.0;
}

void ChemistryExperiment::sceneBuilt() {
    refreshLabels();
    m_lastAnimatedTime.reset();
}

void ChemistryExperiment::setValue(const QString& key, double x) {
    for (const LabParam& param : params()) {
        if (param.key != key)
            continue;
        if (const std::optional<LabValue> v = param.coerce(orva::Json(x)))
            storeValue(key, *v);
        return;
    }
}

} // namespace orva::experiments
