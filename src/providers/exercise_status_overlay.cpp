/*
 * Lays this session's progress changes over the values the API delivered earlier. setStatus shows
 * the new status at once, then replaces it with the API's answer or, on failure, puts back the
 * former entry. shownProgress prefers the overlay's entry to the service's. m_generation tells an
 * answer for the present session from one that comes too late.
 */
#include "providers/exercise_status_overlay.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/library_providers.h"
#include "providers/session_providers.h"

#include <optional>

namespace orva::providers {

using models::ExerciseProgress;

ExerciseProgressMap ExerciseStatusOverlayNotifier::build(state::Ref& ref) {
    watchSession(ref);
    // A rebuild makes earlier calls stale: one that started at generation 3 now finds 4 and leaves
    // the new map alone.
    ++m_generation;
    return {};
}

void ExerciseStatusOverlayNotifier::put(qint64 exerciseId, const ExerciseProgress& progress) {
    ExerciseProgressMap next = state();
    next.insert(exerciseId, progress);
    setState(std::move(next));
}

void ExerciseStatusOverlayNotifier::record(const ExerciseProgress& progress) {
    put(progress.exerciseId, progress);
    ref().invalidate(libraryProvider);
}

QCoro::Task<ExerciseProgress>
ExerciseStatusOverlayNotifier::setStatus(qint64 exerciseId, models::ExerciseStatus status,
                                         ExerciseProgress current) {
    auto self = retain();
    const quint64 generation = m_generation;
    const auto it = state().constFind(exerciseId);
    // Empty means there was no entry; a failure then removes the one put below, and the service's
    // value shows again.
    const std::optional<ExerciseProgress> previous =
        it == state().constEnd() ? std::nullopt : std::optional(*it);
    const QDateTime now = ref().read(clockProvider)->now().toUTC();
    // An overlay entry goes before current, which serves only when there is none.
    put(exerciseId, previous.value_or(current).withStatus(status, now));

    const auto backend = ref().read(physicsApiProvider);
    std::optional<ExerciseProgress> answer;
    std::exception_ptr failure;
    try {
        answer = co_await backend->setExerciseStatus(exerciseId, status);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool sameSession = mounted() && generation == m_generation;
    if (failure) {
        if (sameSession) {
            ExerciseProgressMap next = state();
            next.remove(exerciseId);
            if (previous)
                next.insert(exerciseId, *previous);
            setState(std::move(next));
        }
        // The caller hears of the failure even when the session has changed and nothing was put
        // back.
        std::rethrow_exception(failure);
    }
    if (sameSession) {
        put(exerciseId, *answer);
        ref().invalidate(libraryProvider);
    }
    co_return ExerciseProgress(*answer);
}

const state::NotifierProvider<ExerciseStatusOverlayNotifier> exerciseStatusOverlayProvider;

ExerciseProgress shownProgress(qint64 exerciseId, const ExerciseProgress& service,
                               const ExerciseProgressMap& overlay) {
    const auto it = overlay.constFind(exerciseId);
    return it == overlay.constEnd() ? service : *it;
}

} // namespace orva::providers
