/*
 * Waits for the unit, then for the experiments of its school year, and filters those with
 * experimentsOfUnit.
 */
#include "features/unit/unit_experiments.h"

#include "features/unit/unit_hub_model.h"
#include "providers/curriculum_providers.h"
#include "providers/lab_providers.h"

namespace orva::features::unit {

const state::FutureProviderFamily<QList<models::ExperimentSummary>, qint64> unitExperimentsProvider(
    state::autoDispose,
    [](state::Ref& ref, const qint64& unitId) -> QCoro::Task<QList<models::ExperimentSummary>> {
        const models::UnitDetail detail =
            co_await ref.watch(providers::unitProvider(unitId).future());
        // The key needs the unit's school year, so the second read cannot start before the unit
        // has loaded; a failure of either one becomes this provider's failure.
        const providers::ExperimentsKey key{std::nullopt, detail.schoolYearId};
        const QList<models::ExperimentSummary> all =
            co_await ref.watch(providers::experimentsProvider(key).future());
        co_return experimentsOfUnit(all, unitId);
    });

} // namespace orva::features::unit
