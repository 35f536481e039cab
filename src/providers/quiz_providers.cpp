/*
 * Fetches quizzes, attempts, the daily challenge and the mistakes set from the service; each of
 * these providers requires a session first, then watches what should make it fetch again. The unit
 * table is the exception: it is read from the app's assets and asks for no session. After a
 * submission, invalidateAfterQuizSubmit drops the answers that the new attempt makes stale, among
 * them some that belong to the home, library and review providers.
 */
#include "providers/quiz_providers.h"

#include "core/storage/asset_bundle.h"
#include "grading/unit_table_loader.h"
#include "providers/backend_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/home_providers.h"
#include "providers/library_providers.h"
#include "providers/review_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/key_hash.h"

#include <chrono>

namespace orva::providers {

using namespace std::chrono_literals;
using state::autoDispose;
using state::Ref;

const state::FutureProvider<grading::UnitTable>
    quizUnitTableProvider([](Ref& ref) -> QCoro::Task<grading::UnitTable> {
        const std::shared_ptr<const core::AssetBundle> bundle = ref.watch(assetBundleProvider);
        // The lookup holds its own shared pointer, so the bundle lives as long as the lookup does.
        // A null bundle answers like a missing asset, with nullopt.
        co_return grading::loadUnitTable([bundle](const QString& key) -> std::optional<QByteArray> {
            return bundle ? bundle->tryLoad(key) : std::nullopt;
        });
    });

// Covers both fields that operator== compares, so page 1 of every quiz and page 1 of quiz 7 are
// separate members.
size_t qHash(const QuizAttemptsKey& key, size_t seed) {
    return state::hashFields(seed, key.page, key.quizId);
}

const state::FutureProviderFamily<QList<models::QuizListItem>, data::QuizzesFilter> quizzesProvider(
    autoDispose,
    [](Ref& ref, const data::QuizzesFilter& filter) -> QCoro::Task<QList<models::QuizListItem>> {
        requireSession(ref);
        // autoDispose alone would let the list go once nobody listens; this keeps it for 300 s, so
        // coming back to a screen need not fetch again.
        ref.cacheFor(300s);
        // The value is not used: the filter does not carry the active subject, so this watch is
        // what makes a change of subject fetch the list again.
        ref.watch(activeSubjectIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->quizzes(filter);
    });

const state::FutureProviderFamily<models::Quiz, qint64>
    quizProvider(autoDispose, [](Ref& ref, qint64 quizId) -> QCoro::Task<models::Quiz> {
        // The id alone names the paper, so neither the subject nor the year is watched here.
        requireSession(ref);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->quiz(quizId);
    });

const state::FutureProviderFamily<models::Paginated<models::QuizAttemptSummary>, QuizAttemptsKey>
    quizAttemptsProvider(autoDispose,
                         [](Ref& ref, const QuizAttemptsKey& key)
                             -> QCoro::Task<models::Paginated<models::QuizAttemptSummary>> {
                             requireSession(ref);
                             const auto backend = ref.watch(physicsApiProvider);
                             co_return co_await backend->quizAttempts(key.page, key.quizId);
                         });

const state::FutureProviderFamily<models::QuizAttemptResult, qint64>
    quizAttemptProvider(autoDispose,
                        [](Ref& ref, qint64 attemptId) -> QCoro::Task<models::QuizAttemptResult> {
                            requireSession(ref);
                            const auto backend = ref.watch(physicsApiProvider);
                            co_return co_await backend->quizAttempt(attemptId);
                        });

const state::FutureProvider<models::DailyChallenge>
    dailyChallengeProvider(autoDispose, [](Ref& ref) -> QCoro::Task<models::DailyChallenge> {
        requireSession(ref);
        // dailyChallenge() takes no arguments, so a change of year or subject reaches it only
        // through these two watches.
        watchProfileYear(ref);
        ref.watch(activeSubjectIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->dailyChallenge();
    });

const state::FutureProviderFamily<models::MistakesSet, std::optional<qint64>> mistakesProvider(
    autoDispose, [](Ref& ref, std::optional<qint64> unitId) -> QCoro::Task<models::MistakesSet> {
        requireSession(ref);
        ref.watch(activeSubjectIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->mistakes(unitId, 10);
    });

// The lists are dropped as whole families, because the filters and pages in use are not known
// here. The unit's quizzes are dropped by key: with `unitId` 4 only that member goes, and with
// none every unit's list stays as it is.
void invalidateAfterQuizSubmit(state::ProviderContainer& container, bool daily,
                               std::optional<qint64> unitId) {
    container.invalidate(quizzesProvider);
    container.invalidate(quizAttemptsProvider);
    if (unitId)
        container.invalidate(unitQuizzesProvider(*unitId));
    container.invalidate(homeProvider);
    container.invalidate(libraryProvider);
    container.invalidate(reviewsProvider);
    container.invalidate(mistakesProvider);
    if (daily)
        container.invalidate(dailyChallengeProvider);
}

} // namespace orva::providers
