#pragma once
// What the electric and the chemistry bases share: the parameter values and the restart flag,
// the simulated clock, the event queue with the one "finished" event of a run, the results
// envelope, the pacing of the 3D value labels and the cosmetic random generator. Each base adds
// its own rules for rebuilding, resetting and stepping; each experiment supplies its physics
// through the hooks.

#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace orva::experiments {

struct ParamChanges;

class LabExperimentBase : public LabExperiment {
public:
    const LabValues& values() const final { return m_values; }
    // Changes that are not live make the next reset needed; live ones reach the experiment at
    // once, and the labels are rewritten.
    QSet<QString> applyParams(const orva::Json& incoming) final;
    bool needsRestart() const final { return m_needsRestart; }

    // No table, actions or scrubber unless the experiment has them.
    const LabTable* table() const override { return nullptr; }
    void performAction(const QString&) override {}
    const LabScrubber* scrubber() const override { return nullptr; }
    void scrubTo(double) override {}

    double simTime() const final { return m_time; }
    QList<LabEvent> drainEvents() final { return m_events.drain(); }
    std::optional<orva::Json> results() const final;
    void seedCosmetic(int seed) final { m_cosmetic = lab3d::LabRandom(seed); }

    // True when the 3D value labels are due for a rewrite: at most every 0.1 s of frame time,
    // and at once after refreshLabels().
    bool labelsDue(double dt);
    void refreshLabels() { m_labelCountdown = 0; }

protected:
    LabExperimentBase() = default;

    // Hooks.
    // After the clock moved by dt.
    virtual void advance(double dt) = 0;
    // Once per run, just before "finished" is raised.
    virtual void onFinished() {}
    // The experiment's own results keys, in order.
    virtual orva::Json experimentResults() const = 0;
    // The live keys that changed, in display order.
    virtual void onLiveParamsChanged(const QStringList& keys) { Q_UNUSED(keys) }
    // For the bases: the values just stored, before the live ones are told.
    virtual void paramsStored(const ParamChanges& changes) { Q_UNUSED(changes) }

    // Every parameter at its default, and the cosmetic generator seeded from the slug.
    void seedValues();
    // The common part of a new run: time 0, no events, no restart needed.
    void clearRun();
    // Moves the clock by dt, lets the experiment advance, then checks whether it finished.
    void advanceClock(double dt);
    // Raises "finished" (after onFinished) the first time the run is finished.
    void checkFinished();
    void raise(const QString& id, LabArgs args = {}, LabEventLevel level = LabEventLevel::info);

    double numberValue(const QString& key) const;
    bool boolValue(const QString& key) const;
    QString choiceValue(const QString& key) const;
    // Stores x as the key's value as it is.
    void storeValue(const QString& key, const LabValue& x) { m_values.insert(key, x); }
    lab3d::LabRandom& cosmetic() { return m_cosmetic; }

private:
    LabValues m_values;
    bool m_needsRestart = false;
    double m_time = 0;
    LabEventLog m_events;
    bool m_finishedRaised = false;
    double m_labelCountdown = 0;
    lab3d::LabRandom m_cosmetic{0};
};

} // namespace orva::experiments
