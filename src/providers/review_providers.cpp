/*
 * Fetches the review hub and the flashcard lists for a signed-in pupil, again whenever the active
 * subject changes. The pupil's own year is watched only when the key leaves the choice to it.
 */
#include "providers/review_providers.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/key_hash.h"

#include <chrono>

namespace orva::providers {

// Covers both fields of operator==, so due cards and all cards of one unit are separate members.
size_t qHash(const FlashcardsKey& key, size_t seed) {
    return state::hashFields(seed, key.due, key.unitId);
}

const state::FutureProviderFamily<models::ReviewsHub, std::optional<qint64>> reviewsProvider(
    state::autoDispose,
    [](state::Ref& ref,
       const std::optional<qint64>& schoolYearId) -> QCoro::Task<models::ReviewsHub> {
        requireSession(ref);
        ref.cacheFor(std::chrono::seconds(300));
        ref.watch(activeSubjectIdProvider);
        // A given year fixes the request, so a change in the profile need not fetch it again.
        if (!schoolYearId)
            watchProfileYear(ref);
        const auto api = ref.watch(physicsApiProvider);
        co_return co_await api->reviews(schoolYearId);
    });

const state::FutureProviderFamily<QList<models::Flashcard>, FlashcardsKey> flashcardsProvider(
    state::autoDispose,
    [](state::Ref& ref, const FlashcardsKey& key) -> QCoro::Task<QList<models::Flashcard>> {
        requireSession(ref);
        ref.watch(activeSubjectIdProvider);
        // A unit in the key makes the profile's year irrelevant in the same way.
        if (!key.unitId)
            watchProfileYear(ref);
        const auto api = ref.watch(physicsApiProvider);
        co_return co_await api->flashcards(key.due, key.unitId);
    });

} // namespace orva::providers
