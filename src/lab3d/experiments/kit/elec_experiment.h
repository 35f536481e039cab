#pragma once
// The shared base of the electricity, optics and decay experiments: parameter values with the
// restart, rebuild and live rules, the simulated clock and step order, the event queue, the
// results envelope, the pacing of 3D labels and the cosmetic random generator. Each experiment
// supplies its physics and scene through the protected hooks.
//
// Construction has two phases: the base constructor calls nothing virtual; the concrete
// experiment's constructor initialises its own fields and then calls initialise(), which seeds
// the values and starts the first run (through resetState). Concrete experiments are final so
// that no further subclass is half-built when that first run starts.

#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QSet>
#include <QStringList>

namespace orva::experiments {

class ElecExperiment : public LabExperiment {
public:
    const LabValues& values() const final { return m_values; }
    QSet<QString> applyParams(const orva::Json& incoming) final;
    bool needsRestart() const final { return m_needsRestart; }
    bool needsRebuild() const final { return m_needsRebuild; }

    const LabTable* table() const override { return nullptr; }
    void performAction(const QString&) override {}
    const LabScrubber* scrubber() const override { return nullptr; }
    void scrubTo(double) override {}

    double simTime() const final { return m_time; }
    void step(double dt) final;
    void reset() override { restart(); }
    QList<LabEvent> drainEvents() final { return m_events.drain(); }
    std::optional<orva::Json> results() const final;
    void seedCosmetic(int seed) final { m_cosmetic = lab3d::LabRandom(seed); }

    // True when the 3D value labels are due for a rewrite: at most every 0.1 s of frame time,
    // and at once after refreshLabels().
    bool labelsDue(double dt);
    void refreshLabels() { m_labelCountdown = 0; }

protected:
    ElecExperiment() = default;

    // Second construction phase; the concrete constructor calls it last.
    void initialise();

    // Hooks.
    virtual QSet<QString> rebuildKeys() const = 0;
    virtual void resetState() = 0;
    // After the clock moved by dt.
    virtual void advance(double dt) = 0;
    // Once per run, just before "finished" is raised.
    virtual void onFinished() {}
    // The experiment's own results keys, in order.
    virtual orva::Json experimentResults() const = 0;
    // The live keys that changed, in display order.
    virtual void onLiveParamsChanged(const QStringList& keys) { Q_UNUSED(keys) }

    // A new run at time 0 with the current values.
    void restart();
    void checkFinished();
    void raise(const QString& id, LabArgs args = {}, LabEventLevel level = LabEventLevel::info);
    // buildScene calls it right after clearing the scene.
    void sceneBuilt();

    double previousSimTime() const { return m_previousTime; }
    double numberValue(const QString& key) const;
    bool boolValue(const QString& key) const;
    QString choiceValue(const QString& key) const;
    // Stores x without coercion (an experiment moving its own slider) and returns it.
    double writeValue(const QString& key, double x);
    lab3d::LabRandom& cosmetic() { return m_cosmetic; }

private:
    LabValues m_values;
    bool m_needsRestart = false;
    bool m_needsRebuild = false;
    double m_time = 0;
    double m_previousTime = 0;
    LabEventLog m_events;
    bool m_finishedRaised = false;
    double m_labelCountdown = 0;
    lab3d::LabRandom m_cosmetic{0};
};

} // namespace orva::experiments
