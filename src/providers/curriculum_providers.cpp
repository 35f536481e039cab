/*
 * Loads the curriculum from the backend, from the years down to the lists of one unit, and works
 * out whether a pupil still has to choose a year or stream. The reads by key first call begin()
 * for the session and the cache time, then watch what they depend on, and only then wait for the
 * backend. Lessons, summaries and exams also pass through forgetViewOnly before they are returned.
 */
#include "providers/curriculum_providers.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "providers/view_only.h"
#include "state/key_hash.h"

#include <chrono>

namespace orva::providers {

using namespace std::chrono_literals;
using models::ExamListEntry;
using state::autoDispose;
using state::Ref;

// Covers both fields because the backend is asked with both: year 2 in two different streams means
// two separate reads.
size_t qHash(const YearKey& key, size_t seed) {
    return state::hashFields(seed, key.streamId, key.yearId);
}

namespace {

// Year data stays cached for ten minutes, whatever belongs to a unit for five.
constexpr auto kYearKeep = 600s;
constexpr auto kUnitKeep = 300s;

// Every session-bound read starts so: it needs a signed-in user, then stays cached for `keep`.
void begin(Ref& ref, std::chrono::seconds keep) {
    requireSession(ref);
    ref.cacheFor(keep);
}

} // namespace

// Does without begin(): it asks for no session, sets no cache time and is not disposed
// automatically.
const state::FutureProvider<QList<models::SchoolYear>>
    yearsProvider([](Ref& ref) -> QCoro::Task<QList<models::SchoolYear>> {
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->years();
    });

const state::FutureProviderFamily<models::YearDetail, YearKey>
    yearProvider(autoDispose, [](Ref& ref, const YearKey& key) -> QCoro::Task<models::YearDetail> {
        begin(ref, kYearKeep);
        // The value is not used; watching it makes a change of subject load the year again, though
        // the key stays the same.
        ref.watch(activeSubjectIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->year(key.yearId, key.streamId);
    });

const state::FutureProviderFamily<QList<models::UnitSummary>, YearKey>
    yearUnitsProvider(autoDispose,
                      [](Ref& ref, const YearKey& key) -> QCoro::Task<QList<models::UnitSummary>> {
                          begin(ref, kYearKeep);
                          ref.watch(activeSubjectIdProvider);
                          const auto backend = ref.watch(physicsApiProvider);
                          co_return co_await backend->yearUnits(key.yearId, key.streamId);
                      });

const state::FutureProviderFamily<models::UnitDetail, qint64>
    unitProvider(autoDispose, [](Ref& ref, qint64 unitId) -> QCoro::Task<models::UnitDetail> {
        begin(ref, kUnitKeep);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->unit(unitId);
    });

const state::FutureProviderFamily<QList<models::LessonListItem>, qint64>
    unitLessonsProvider(autoDispose,
                        [](Ref& ref, qint64 unitId) -> QCoro::Task<QList<models::LessonListItem>> {
                            begin(ref, kUnitKeep);
                            const auto backend = ref.watch(physicsApiProvider);
                            auto lessons = co_await backend->unitLessons(unitId);
                            forgetViewOnly(ref, {.lessons = lessons});
                            co_return lessons;
                        });

const state::FutureProviderFamily<QList<models::SummaryListItem>, qint64> unitSummariesProvider(
    autoDispose, [](Ref& ref, qint64 unitId) -> QCoro::Task<QList<models::SummaryListItem>> {
        begin(ref, kUnitKeep);
        const auto backend = ref.watch(physicsApiProvider);
        auto summaries = co_await backend->unitSummaries(unitId);
        forgetViewOnly(ref, {.summaries = summaries});
        co_return summaries;
    });

const state::FutureProviderFamily<QList<models::ExerciseListItem>, qint64> unitExercisesProvider(
    autoDispose, [](Ref& ref, qint64 unitId) -> QCoro::Task<QList<models::ExerciseListItem>> {
        begin(ref, kUnitKeep);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->unitExercises(unitId);
    });

const state::FutureProviderFamily<QList<ExamListEntry>, qint64> unitExamsProvider(
    autoDispose, [](Ref& ref, qint64 unitId) -> QCoro::Task<QList<ExamListEntry>> {
        begin(ref, kUnitKeep);
        // Watched before the wait, so a change of the pupil's stream runs the read again and the
        // entries are picked for the new stream.
        const auto streamId = ref.watch(myStreamIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        auto entries = ExamListEntry::forStream(co_await backend->unitExams(unitId), streamId);
        // Works on the entries already picked for the stream, not on the backend's full answer.
        forgetViewOnly(ref, {.exams = examsOf(entries)});
        co_return entries;
    });

const state::FutureProviderFamily<QList<models::QuizListItem>, qint64>
    unitQuizzesProvider(autoDispose,
                        [](Ref& ref, qint64 unitId) -> QCoro::Task<QList<models::QuizListItem>> {
                            begin(ref, kUnitKeep);
                            const auto backend = ref.watch(physicsApiProvider);
                            co_return co_await backend->unitQuizzes(unitId);
                        });

// Decided in steps: nobody signed in gives false, no year gives true, year and stream both set
// give false. Only a year without a stream needs the list: if year 1 has no streams the answer is
// false, if it has two the answer is true.
const state::Provider<bool> needsOnboardingProvider([](Ref& ref) {
    if (!ref.watch(sessionUserIdProvider))
        return false;
    const auto yearId = ref.watch(myYearIdProvider);
    if (!yearId)
        return true;
    if (ref.watch(myStreamIdProvider))
        return false;
    // Watching the years loads them; the answer follows once they arrive.
    const auto years = ref.watch(yearsProvider);
    const auto* list = years.valueOrNull();
    // While the list is loading, or if it failed without an earlier value, the pupil counts as not
    // finished.
    if (!list)
        return true;
    for (const auto& year : *list) {
        if (year.id == *yearId)
            return !year.streams.isEmpty();
    }
    // The stored year is not in the list, so it has to be chosen again.
    return true;
});

} // namespace orva::providers
