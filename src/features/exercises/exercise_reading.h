#pragma once
// The exercise as its page shows it: the service's exercise and this exercise's entry in the
// pupil's local statuses, as one value, so that the page follows one provider for both.

#include "models/exercise.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <optional>

namespace orva::features::exercises {

struct ExerciseReading {
    state::AsyncValue<models::ExerciseDetail> exercise;
    std::optional<models::ExerciseProgress> local; // none until the pupil set a status here

    bool operator==(const ExerciseReading&) const = default;
};

// Keyed by exercise id.
extern const state::ProviderFamily<ExerciseReading, qint64> exerciseReadingProvider;

} // namespace orva::features::exercises
