/*
 * Reads lessons, their web pages, their exercises and summaries from the service, one request per
 * load. Each load requires a session before it asks for the backend. Lesson and summary answers
 * are also passed to forgetViewOnly before they are returned, so a failed request never gets that
 * far.
 */
#include "providers/lesson_providers.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/session_providers.h"
#include "providers/view_only.h"

#include <chrono>

namespace orva::providers {

using namespace std::chrono_literals;
using models::SummaryDetail;
using state::autoDispose;
using state::Ref;

const state::FutureProviderFamily<models::LessonDetail, qint64>
    lessonProvider(autoDispose, [](Ref& ref, qint64 lessonId) -> QCoro::Task<models::LessonDetail> {
        requireSession(ref);
        ref.cacheFor(300s);
        const auto backend = ref.watch(physicsApiProvider);
        auto lesson = co_await backend->lesson(lessonId);
        // Gives the list item form of the lesson, which is what the `.lessons` field is built
        // from; the documents come from the detail itself.
        const models::LessonListItem& asItem = lesson;
        forgetViewOnly(ref, {.documents = lesson.documents, .lessons = {asItem}});
        co_return lesson;
    });

const state::FutureProviderFamily<QString, qint64>
    lessonHtmlProvider(autoDispose, [](Ref& ref, qint64 lessonId) -> QCoro::Task<QString> {
        requireSession(ref);
        // The web page is kept for 600 s, twice as long as the lesson and its exercises.
        ref.cacheFor(600s);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->lessonHtml(lessonId);
    });

const state::FutureProviderFamily<QList<models::ExerciseListItem>, qint64> lessonExercisesProvider(
    autoDispose, [](Ref& ref, qint64 lessonId) -> QCoro::Task<QList<models::ExerciseListItem>> {
        requireSession(ref);
        ref.cacheFor(300s);
        const auto backend = ref.watch(physicsApiProvider);
        co_return co_await backend->lessonExercises(lessonId);
    });

// Keyed by the lesson's id, while summaryProvider takes the summary's own id, so the same summary
// opened both ways has two separate entries.
const state::FutureProviderFamily<SummaryDetail, qint64>
    lessonSummaryProvider(autoDispose, [](Ref& ref, qint64 lessonId) -> QCoro::Task<SummaryDetail> {
        requireSession(ref);
        const auto backend = ref.watch(physicsApiProvider);
        auto summary = co_await backend->lessonSummary(lessonId);
        forgetViewOnly(ref, {.summaries = {summary}});
        co_return summary;
    });

const state::FutureProviderFamily<SummaryDetail, qint64>
    summaryProvider(autoDispose, [](Ref& ref, qint64 summaryId) -> QCoro::Task<SummaryDetail> {
        requireSession(ref);
        const auto backend = ref.watch(physicsApiProvider);
        auto summary = co_await backend->summary(summaryId);
        forgetViewOnly(ref, {.summaries = {summary}});
        co_return summary;
    });

} // namespace orva::providers
