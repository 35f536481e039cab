#pragma once
// One exercise's page and its worked solution.

#include "models/exercise.h"
#include "state/future_provider.h"

#include <QtGlobal>

namespace orva::providers {

extern const state::FutureProviderFamily<models::ExerciseDetail, qint64> exerciseProvider;
// Read afresh on each opening; a progress in the answer goes into the exercise overlay.
extern const state::FutureProviderFamily<models::ExerciseSolution, qint64> exerciseSolutionProvider;

} // namespace orva::providers
