#pragma once
// The unit hub as one value: the unit, its lists, the pupil's local progress and review marks,
// folded so that the hub follows a single provider.

#include "features/unit/unit_hub_model.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <optional>

namespace orva::features::unit {

struct UnitHub {
    state::AsyncValue<models::UnitDetail> unit;
    // The lists as far as they are loaded; none while one loads or after it failed.
    OptList<models::LessonListItem> lessons;
    OptList<models::ExerciseListItem> exercises;
    OptList<models::QuizListItem> quizzes;
    // Followed only while the unit counts summaries or mind maps.
    OptList<models::SummaryListItem> summaries;
    state::AsyncValue<QList<models::ExperimentSummary>> experiments;
    providers::LessonProgressMap lessonOverlay;
    providers::ExerciseProgressMap exerciseOverlay;
    int reviewCount = 0;

    // The figures of the hub; the unit must be loaded.
    UnitHubModel model() const;
    // The unit's own summary for the bar, when its list holds one.
    std::optional<models::SummaryListItem> summary() const;
};

// Keyed by unit id. Before the unit is loaded (or when it failed) only `unit` is set.
extern const state::ProviderFamily<UnitHub, qint64> unitHubProvider;

} // namespace orva::features::unit
