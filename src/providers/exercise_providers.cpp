/*
 * Fetches an exercise and, separately, its solution, each for a signed-in pupil. The solution's
 * answer can also carry a progress, which is passed to the overlay so that views reading it show
 * that status without loading the exercise again.
 */
#include "providers/exercise_providers.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/exercise_status_overlay.h"
#include "providers/session_providers.h"

#include <chrono>

namespace orva::providers {

using namespace std::chrono_literals;
using state::autoDispose;
using state::Ref;

const state::FutureProviderFamily<models::ExerciseDetail, qint64>
    exerciseProvider(autoDispose,
                     [](Ref& ref, qint64 exerciseId) -> QCoro::Task<models::ExerciseDetail> {
                         requireSession(ref);
                         ref.cacheFor(300s);
                         const auto backend = ref.watch(physicsApiProvider);
                         co_return co_await backend->exercise(exerciseId);
                     });

const state::FutureProviderFamily<models::ExerciseSolution, qint64> exerciseSolutionProvider(
    autoDispose, [](Ref& ref, qint64 exerciseId) -> QCoro::Task<models::ExerciseSolution> {
        requireSession(ref);
        const auto backend = ref.watch(physicsApiProvider);
        auto solution = co_await backend->exerciseSolution(exerciseId);
        // An answer without progress leaves the overlay alone; otherwise record also invalidates
        // the library.
        if (solution.progress)
            ref.notifierHandle(exerciseStatusOverlayProvider)->record(*solution.progress);
        co_return solution;
    });

} // namespace orva::providers
