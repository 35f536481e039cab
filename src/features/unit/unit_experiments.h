#pragma once
// The lab experiments of one unit: those whose own unit it is or that link to it.

#include "models/experiment.h"
#include "state/future_provider.h"

#include <QList>

namespace orva::features::unit {

// Keyed by unit id; follows the unit (for its school year) and the year's experiments.
extern const state::FutureProviderFamily<QList<models::ExperimentSummary>, qint64>
    unitExperimentsProvider;

} // namespace orva::features::unit
