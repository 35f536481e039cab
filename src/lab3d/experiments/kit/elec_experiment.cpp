#include "lab3d/experiments/kit/elec_experiment.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/kit/param_changes.h"

namespace orva::experiments {

void ElecExperiment::initialise() {
    m_values.clear();
    for (const LabParam& param : params())
        m_values.insert(param.key, param.defaultValue);
    m_cosmetic = lab3d::LabRandom(fnv1a32(slug()));
    restart();
}

QSet<QString> ElecExperiment::applyParams(const orva::Json& incoming) {
    const ParamChanges changes = applyParamValues(params(), m_values, incoming);
    if (changes.anyNonLive)
        m_needsRestart = true;
    const QSet<QString> rebuild = rebuildKeys();
    for (const QString& key : changes.changed) {
        if (rebuild.contains(key))
            m_needsRebuild = true;
    }
    if (!changes.changedLive.isEmpty()) {
        onLiveParamsChanged(changes.changedLive);
        refreshLabels();
    }
    return changes.changedSet();
}

void ElecExperiment::step(double dt) {
    if (!(dt > 0))
        return;
    m_previousTime = m_time;
    m_time += dt;
    advance(dt);
    checkFinished();
}

std::optional<orva::Json> ElecExperiment::results() const {
    orva::Json out = labResultsHead(isFinished(), m_time, m_events.distinctIds());
    const orva::Json own = experimentResults();
    if (own.is_object()) {
        for (auto it = own.begin(); it != own.end(); ++it)
            out[it.key()] = it.value();
    }
    return out;
}

bool ElecExperiment::labelsDue(double dt) {
    m_labelCountdown -= dt;
    if (m_labelCountdown > 0)
        return false;
    m_labelCountdown = 0.1;
    return true;
}

void ElecExperiment::restart() {
    m_time = 0;
    m_previousTime = 0;
    m_needsRestart = false;
    m_events.clear();
    m_finishedRaised = false;
    resetState();
    refreshLabels();
}

void ElecExperiment::checkFinished() {
    if (m_finishedRaised || !isFinished())
        return;
    m_finishedRaised = true;
    onFinished();
    raise(QStringLiteral("finished"), {}, LabEventLevel::success);
}

void ElecExperiment::raise(const QString& id, LabArgs args, LabEventLevel level) {
    m_events.raise(LabEvent{id, std::move(args), level});
}

void ElecExperiment::sceneBuilt() {
    m_needsRebuild = false;
    refreshLabels();
}

double ElecExperiment::numberValue(const QString& key) const {
    return numberOf(m_values, key);
}

bool ElecExperiment::boolValue(const QString& key) const {
    return boolOf(m_values, key);
}

QString ElecExperiment::choiceValue(const QString& key) const {
    return choiceOf(m_values, key);
}

double ElecExperiment::writeValue(const QString& key, double x) {
    m_values.insert(key, x);
    return x;
}

} // namespace orva::experiments
