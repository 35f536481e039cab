/*
 * Takes over an experiment's parameters and readouts, and heads its results with the finished
 * state, time and distinct event ids.
 */
#include "lab3d/experiments/kit/mechanics_experiment.h"

#include "core/json/json.h"

namespace orva::experiments {

MechanicsExperiment::MechanicsExperiment(LabParamState params, QList<LabReadout> readouts)
    : m_params(std::move(params))
    , m_readouts(std::move(readouts)) {}

orva::Json MechanicsExperiment::resultsHead() const {
    return labResultsHead(m_finished, m_time, m_events.distinctIds());
}

} // namespace orva::experiments
