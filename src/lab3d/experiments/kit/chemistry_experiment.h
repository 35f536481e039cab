#pragma once
// The shared base of the chemistry and heat experiments. Like the electric base it keeps the
// parameter values, the clock, the event queue, the results envelope, label pacing and the
// cosmetic generator, but: no parameter rebuilds the scene; applying a complete set of
// parameters makes the coming reset a full one; a run that is over takes no further step;
// scene animations take their time from animationDt, so they freeze while the run is paused.
//
// Construction has two phases, as in the electric base: the concrete constructor calls
// initialise() last, which seeds the values and the cosmetic generator. It does not reset: the
// owner applies parameters and calls reset() before the first step.

#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace orva::experiments {

class ChemistryExperiment : public LabExperiment {
public:
    const LabValues& values() const final { return m_values; }
    QSet<QString> applyParams(const orva::Json& incoming) final;
    bool needsRestart() const final { return m_needsRestart; }
    bool needsRebuild() const final { return false; }

    double simTime() const final { return m_time; }
    void step(double dt) final;
    void reset() final;
    QList<LabEvent> drainEvents() final { return m_events.drain(); }
    std::optional<orva::Json> results() const final;
    void seedCosmetic(int seed) final { m_cosmetic = lab3d::LabRandom(seed); }

    bool labelsDue(double dt);
    void refreshLabels() { m_labelCountdown = 0; }
    // dt when the simulated time moved since the previous call, else 0 (also on the first call
    // after a scene build).
    double animationDt(double dt);

protected:
    ChemistryExperiment() = default;

    // Second construction phase; the concrete constructor calls it last.
    void initialise();

    // Hooks. fullReset: the parameters applied since the previous reset were a complete set.
    virtual void resetState(bool fullReset) = 0;
    virtual void advance(double dt) = 0;
    virtual void onFinished() {}
    virtual orva::Json experimentResults() const = 0;
    virtual void onLiveParamsChanged(const QStringList& keys) { Q_UNUSED(keys) }

    // Also called by actions and scrubbing, which move the model outside step.
    void checkFinished();
    void raise(const QString& id, LabArgs args = {}, LabEventLevel level = LabEventLevel::info);
    void sceneBuilt();
    // Stores x coerced through its parameter (clamped, snapped); sets no flag, calls no hook.
    void setValue(const QString& key, double x);

    double numberValue(const QString& key) const;
    bool boolValue(const QString& key) const;
    QString choiceValue(const QString& key) const;
    lab3d::LabRandom& cosmetic() { return m_cosmetic; }

private:
    LabValues m_values;
    bool m_needsRestart = false;
    bool m_fullReset = false;
    double m_time = 0;
    LabEventLog m_events;
    bool m_finishedRaised = false;
    double m_labelCountdown = 0;
    std::optional<double> m_lastAnimatedTime;
    lab3d::LabRandom m_cosmetic{0};
};

} // namespace orva::experiments
