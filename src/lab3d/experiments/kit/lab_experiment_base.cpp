/*
 * Carries the state of a run between the parameter values, the clock and the event log. A step
 * goes through advanceClock(), which moves time, calls the advance() hook and then checks for the
 * end; clearRun() rearms that check. Parameter changes are stored first and reach the hooks
 * afterwards, so hooks read the new values.
 */
#include "lab3d/experiments/kit/lab_experiment_base.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/kit/param_changes.h"

namespace orva::experiments {

// Calls the virtual params() and slug(), so it must not run from this class's own constructor,
// where neither is implemented yet.
void LabExperimentBase::seedValues() {
    m_values.clear();
    for (const LabParam& param : params())
        m_values.insert(param.key, param.defaultValue);
    m_cosmetic = lab3d::LabRandom(fnv1a32(slug()));
}

QSet<QString> LabExperimentBase::applyParams(const orva::Json& incoming) {
    const ParamChanges changes = applyParamValues(params(), m_values, incoming);
    if (changes.anyNonLive)
        m_needsRestart = true;
    paramsStored(changes);
    if (!changes.changedLive.isEmpty()) {
        onLiveParamsChanged(changes.changedLive);
        refreshLabels();
    }
    return changes.changedSet();
}

std::optional<orva::Json> LabExperimentBase::results() const {
    orva::Json out = labResultsHead(isFinished(), m_time, m_events.distinctIds());
    const orva::Json own = experimentResults();
    if (own.is_object()) {
        // An own key that equals one of the head's keys replaces the head's value.
        for (auto it = own.begin(); it != own.end(); ++it)
            out[it.key()] = it.value();
    }
    return out;
}

bool LabExperimentBase::labelsDue(double dt) {
    m_labelCountdown -= dt;
    if (m_labelCountdown > 0)
        return false;
    // Restarts from the full interval without carrying the overshoot: frames of 0.03 s give a
    // rewrite on every fourth frame, 0.12 s apart.
    m_labelCountdown = 0.1;
    return true;
}

void LabExperimentBase::clearRun() {
    m_time = 0;
    m_needsRestart = false;
    m_events.clear();
    m_finishedRaised = false;
}

void LabExperimentBase::advanceClock(double dt) {
    m_time += dt;
    advance(dt);
    checkFinished();
}

void LabExperimentBase::checkFinished() {
    if (m_finishedRaised || !isFinished())
        return;
    // Set before the hook, so that an onFinished() which leads back here cannot raise the event
    // twice.
    m_finishedRaised = true;
    onFinished();
    raise(QStringLiteral("finished"), {}, LabEventLevel::success);
}

void LabExperimentBase::raise(const QString& id, LabArgs args, LabEventLevel level) {
    m_events.raise(LabEvent{id, std::move(args), level});
}

double LabExperimentBase::numberValue(const QString& key) const {
    return numberOf(m_values, key);
}

bool LabExperimentBase::boolValue(const QString& key) const {
    return boolOf(m_values, key);
}

QString LabExperimentBase::choiceValue(const QString& key) const {
    return choiceOf(m_values, key);
}

} // namespace orva::experiments
