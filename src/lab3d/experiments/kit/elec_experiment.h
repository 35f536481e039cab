#pragma once
// The shared base of the electricity, optics and decay experiments: on top of the common base
// (values, clock, events, results, labels, cosmetic generator) the rebuild rule (a change of
// one of rebuildKeys needs a new scene), the previous step's time, and reset as a restart.
//
// Construction has two phases: the base constructor calls nothing virtual; the concrete
// experiment's constructor initialises its own fields and then calls initialise(), which seeds
// the values and starts the first run (through resetState). Concrete experiments are final so
// that no further subclass is half-built when that first run starts.

#include "lab3d/experiments/kit/lab_experiment_base.h"

#include <QSet>

namespace orva::experiments {

class ElecExperiment : public LabExperimentBase {
public:
    bool needsRebuild() const final { return m_needsRebuild; }

    void step(double dt) final;
    void reset() override { restart(); }

protected:
    ElecExperiment() = default;

    // Second construction phase; the concrete constructor calls it last.
    void initialise();

    // Hooks.
    virtual QSet<QString> rebuildKeys() const = 0;
    virtual void resetState() = 0;

    // A new run at time 0 with the current values.
    void restart();
    // buildScene calls it right after clearing the scene.
    void sceneBuilt();

    double previousSimTime() const { return m_previousTime; }
    // Stores x without coercion (an experiment moving its own slider) and returns it.
    double writeValue(const QString& key, double x);

private:
    void paramsStored(const ParamChanges& changes) final;

    bool m_needsRebuild = false;
    double m_previousTime = 0;
};

} // namespace orva::experiments
