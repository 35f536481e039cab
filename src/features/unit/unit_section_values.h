#pragma once
// The lessons and the exercises tabs of the unit hub as one value each, folded from the unit's
// lists and the pupil's local progress, so that the tab's page follows one provider beside the
// unit.

#include "models/curriculum.h"
#include "models/exercise.h"
#include "providers/exercise_status_overlay.h"
#include "state/async_value.h"
#include "state/provider.h"

namespace orva::features::unit {

// The unit's lessons, each with the progress screens show (the local entry merged over the
// service's).
extern const state::ProviderFamily<state::AsyncValue<QList<models::LessonListItem>>, qint64>
    unitLessonsSectionProvider;

struct ExercisesSection {
    state::AsyncValue<QList<models::ExerciseListItem>> exercises;
    // None while they load or after they failed: the groups follow the exercises.
    QList<models::LessonListItem> lessons;
    providers::ExerciseProgressMap overlay;
};
extern const state::ProviderFamily<ExercisesSection, qint64> unitExercisesSectionProvider;

} // namespace orva::features::unit
