/*
 * Joins the watched exercise and its entry in the status overlay into one value, which is computed
 * again when either of the two changes.
 */
#include "features/exercises/exercise_reading.h"

#include "providers/exercise_providers.h"
#include "providers/exercise_status_overlay.h"
#include "state/provider_container.h"

namespace orva::features::exercises {

const state::ProviderFamily<ExerciseReading, qint64>
    exerciseReadingProvider(state::autoDispose, [](state::Ref& ref, const qint64& exerciseId) {
        ExerciseReading reading;
        const providers::ExerciseProgressMap& overlay =
            ref.watch(providers::exerciseStatusOverlayProvider);
        // No entry leaves local empty, which is not the same as an entry with false flags.
        if (const auto it = overlay.constFind(exerciseId); it != overlay.constEnd())
            reading.local = *it;
        reading.exercise = ref.watch(providers::exerciseProvider(exerciseId));
        return reading;
    });

} // namespace orva::features::exercises
