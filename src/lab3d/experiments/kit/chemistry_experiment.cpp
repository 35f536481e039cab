#include "lab3d/experiments/kit/chemistry_experiment.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/kit/param_changes.h"

namespace orva::experiments {

void ChemistryExperiment::initialise() {
    m_values.clear();
    for (const LabParam& param : params())
        m_values.insert(param.key, param.defaultValue);
    m_cosmetic = lab3d::LabRandom(fnv1a32(slug()));
}

QSet<QString> ChemistryExperiment::applyParams(const orva::Json& incoming) {
    const ParamChanges changes = applyParamValues(params(), m_values, incoming);
    if (changes.anyNonLive)
        m_needsRestart = true;
    if (changes.complete)
        m_fullReset = true;
    if (!changes.changedLive.isEmpty()) {
        onLiveParamsChanged(changes.changedLive);
        refreshLabels();
    }
    return changes.changedSet();
}

void ChemistryExperiment::step(double dt) {
    if (!(dt > 0) || isRunComplete())
        return;
    m_time += dt;
    advance(dt);
    checkFinished();
}

void ChemistryExperiment::reset() {
    m_time = 0;
    m_needsRestart = false;
    m_events.clear();
    m_finishedRaised = false;
    const bool full = std::exchange(m_fullReset, false);
    resetState(full);
    refreshLabels();
}

std::optional<orva::Json> ChemistryExperiment::results() const {
    orva::Json out = labResultsHead(isFinished(), m_time, m_events.distinctIds());
    const orva::Json own = experimentResults();
    if (own.is_object()) {
        for (auto it = own.begin(); it != own.end(); ++it)
            out[it.key()] = it.value();
    }
    return out;
}

bool ChemistryExperiment::labelsDue(double dt) {
    m_labelCountdown -= dt;
    if (m_labelCountdown > 0)
        return false;
    m_labelCountdown = 0.1;
    return true;
}

double ChemistryExperiment::animationDt(double dt) {
    const bool moved = m_lastAnimatedTime && *m_lastAnimatedTime != m_time;
    m_lastAnimatedTime = m_time;
    return moved ? dt : 0.0;
}

void ChemistryExperiment::checkFinished() {
    if (m_finishedRaised || !isFinished())
        return;
    m_finishedRaised = true;
    onFinished();
    raise(QStringLiteral("finished"), {}, LabEventLevel::success);
}

void ChemistryExperiment::raise(const QString& id, LabArgs args, LabEventLevel level) {
    m_events.raise(LabEvent{id, std::move(args), level});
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
            m_values.insert(key, *v);
        return;
    }
}

double ChemistryExperiment::numberValue(const QString& key) const {
    return numberOf(m_values, key);
}

bool ChemistryExperiment::boolValue(const QString& key) const {
    return boolOf(m_values, key);
}

QString ChemistryExperiment::choiceValue(const QString& key) const {
    return choiceOf(m_values, key);
}

} // namespace orva::experiments
