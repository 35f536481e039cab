/*
 * Gathers what the unit hub shows into one value. The provider watches the unit first and the
 * lists, overlays and review marks only once it is there, so a change in one of them builds a new
 * UnitHub. model() and summary() then derive figures from that snapshot and watch nothing
 * themselves.
 */
#include "features/unit/unit_hub_provider.h"

#include "features/unit/unit_experiments.h"
#include "providers/curriculum_providers.h"
#include "providers/review_marks_notifier.h"
#include "state/provider_container.h"

#include <algorithm>

namespace orva::features::unit {

namespace {

// A list that failed counts as missing: the figures fall back to the unit's counts.
template <class T> OptList<T> loaded(const state::AsyncValue<QList<T>>& value) {
    // The error is tested first, so a value that comes together with an error is not used either.
    if (value.hasError() || !value.valueOrNull())
        return std::nullopt;
    return *value.valueOrNull();
}

} // namespace

UnitHubModel UnitHub::model() const {
    // Experiments stay an AsyncValue in the hub, unlike the other lists, and are narrowed only
    // here.
    const OptList<models::ExperimentSummary> experimentList = loaded(experiments);
    return UnitHubModel::of(*unit.valueOrNull(), lessons, lessonOverlay, exercises, exerciseOverlay,
                            quizzes, experimentList);
}

std::optional<models::SummaryListItem> UnitHub::summary() const {
    if (!summaries)
        return std::nullopt;
    return unitLevelSummary(*summaries);
}

const state::ProviderFamily<UnitHub, qint64>
    unitHubProvider(state::autoDispose, [](state::Ref& ref, const qint64& unitId) {
        UnitHub hub;
        hub.unit = ref.watch(providers::unitProvider(unitId));
        // Points into hub.unit, so that field must not be assigned again before the last use of
        // the pointer below.
        const models::UnitDetail* unit = hub.unit.valueOrNull();
        if (!unit || hub.unit.hasError())
            return hub;
        hub.lessons = loaded(ref.watch(providers::unitLessonsProvider(unitId)));
        hub.exercises = loaded(ref.watch(providers::unitExercisesProvider(unitId)));
        hub.quizzes = loaded(ref.watch(providers::unitQuizzesProvider(unitId)));
        hub.experiments = ref.watch(unitExperimentsProvider(unitId));
        hub.lessonOverlay = ref.watch(providers::progressOverlayProvider);
        hub.exerciseOverlay = ref.watch(providers::exerciseStatusOverlayProvider);
        const QList<providers::ReviewMark> marks = ref.watch(providers::reviewMarksProvider);
        hub.reviewCount = int(std::count_if(marks.begin(), marks.end(),
                                            [&](const auto& m) { return m.unitId == unitId; }));
        // One mind map and no summaries is enough to watch the list; with both at 0 it stays none
        // and summary() returns none.
        if (unit->counts.summaries + unit->counts.mindmaps >= 1)
            hub.summaries = loaded(ref.watch(providers::unitSummariesProvider(unitId)));
        return hub;
    });

} // namespace orva::features::unit
