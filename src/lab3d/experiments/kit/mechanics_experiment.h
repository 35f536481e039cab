#pragma once
// The shared base of the mechanics experiments: the parameter state with its restart and
// rebuild flags, the simulated clock, the event queue, the readouts and charts, and the answers
// of an experiment without table, actions, scrubber or cosmetic randomness. Each experiment
// integrates its own model in step and starts a new run from the current values in restart,
// which reset calls; its constructor calls restart once the experiment is built.

#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_param_state.h"

#include <QList>

namespace orva::experiments {

class MechanicsExperiment : public LabExperiment {
public:
    models::LabCategory category() const final { return models::LabCategory::mechanics; }

    const QList<LabParam>& params() const final { return m_params.params(); }
    const LabValues& values() const final { return m_params.values(); }
    QSet<QString> applyParams(const orva::Json& values) override { return m_params.apply(values); }
    bool needsRestart() const final { return m_params.needsRestart(); }
    bool needsRebuild() const final { return m_params.needsRebuild(); }

    const QList<LabReadout>& readouts() const final { return m_readouts; }
    const QList<LabChart>& charts() const final { return m_charts; }
    const LabTable* table() const final { return nullptr; }
    void performAction(const QString&) final {}
    const LabScrubber* scrubber() const final { return nullptr; }
    void scrubTo(double) final {}

    double simTime() const final { return m_time; }
    bool isFinished() const final { return m_finished; }
    void reset() final { restart(); }
    QList<LabEvent> drainEvents() final { return m_events.drain(); }
    void seedCosmetic(int) final {}

protected:
    MechanicsExperiment(LabParamState params, QList<LabReadout> readouts);

    // A new run at time 0 from the current values.
    virtual void restart() = 0;
    // The first keys of the results map, for the run so far.
    orva::Json resultsHead() const;

    LabParamState m_params;
    double m_time = 0;
    bool m_finished = false;
    LabEventLog m_events;
    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
};

} // namespace orva::experiments
