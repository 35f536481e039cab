#pragma once
// The shared base of the chemistry and heat experiments. On top of the common base (values,
// clock, events, results, labels, cosmetic generator): no parameter rebuilds the scene;
// applying a complete set of parameters makes the coming reset a full one; a run that is over
// takes no further step; scene animations take their time from animationDt, so they freeze
// while the run is paused.
//
// Construction has two phases, as in the electric base: the concrete constructor calls
// initialise() last, which seeds the values and the cosmetic generator. It does not reset: the
// owner applies parameters and calls reset() before the first step.

#include "lab3d/experiments/kit/lab_experiment_base.h"

#include <optional>

namespace orva::experiments {

class ChemistryExperiment : public LabExperimentBase {
public:
    bool needsRebuild() const final { return false; }

    void step(double dt) final;
    void reset() final;

    // dt when the simulated time moved since the previous call, else 0 (also on the first call
    // after a scene build).
    double animationDt(double dt);

protected:
    ChemistryExperiment() = default;

    // Second construction phase; the concrete constructor calls it last.
    void initialise() { seedValues(); }

    // Hooks. fullReset: the parameters applied since the previous reset were a complete set.
    virtual void resetState(bool fullReset) = 0;

    void sceneBuilt();
    // Stores x coerced through its parameter (clamped, snapped); sets no flag, calls no hook.
    void setValue(const QString& key, double x);

private:
    void paramsStored(const ParamChanges& changes) final;

    bool m_fullReset = false;
    std::optional<double> m_lastAnimatedTime;
};

} // namespace orva::experiments
