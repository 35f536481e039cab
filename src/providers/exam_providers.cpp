/*
 * Loads exam lists, single papers and series from the API and fits lists and series to the pupil's
 * stream. Each loader first requires a session and sets up its watches before the request, then
 * hands the exams it got to forgetViewOnly and returns its result.
 */
#include "providers/exam_providers.h"

#include "providers/backend_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "providers/view_only.h"

#include <chrono>

namespace orva::providers {

using namespace std::chrono_literals;
using models::ExamListEntry;
using state::autoDispose;
using state::Ref;

const state::FutureProviderFamily<QList<ExamListEntry>, data::ExamsFilter> examsProvider(
    autoDispose,
    [](Ref& ref, const data::ExamsFilter& filter) -> QCoro::Task<QList<ExamListEntry>> {
        requireSession(ref);
        ref.cacheFor(300s);
        const auto streamId = ref.watch(myStreamIdProvider);
        // The value is not used: the watch is there so that a change of subject loads the list
        // again.
        ref.watch(activeSubjectIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        auto entries = ExamListEntry::forStream(co_await backend->exams(filter), streamId);
        // Runs after the stream filter, so papers that were left out are not handed over.
        forgetViewOnly(ref, {.exams = examsOf(entries)});
        co_return entries;
    });

const state::FutureProviderFamily<models::Exam, qint64>
    examProvider(autoDispose, [](Ref& ref, qint64 examId) -> QCoro::Task<models::Exam> {
        requireSession(ref);
        const auto backend = ref.watch(physicsApiProvider);
        auto exam = co_await backend->exam(examId);
        forgetViewOnly(ref, {.exams = {exam}});
        co_return exam;
    });

const state::FutureProviderFamily<models::ExamSeries, qint64> examSeriesProvider(
    autoDispose, [](Ref& ref, qint64 seriesId) -> QCoro::Task<models::ExamSeries> {
        requireSession(ref);
        const auto streamId = ref.watch(myStreamIdProvider);
        const auto backend = ref.watch(physicsApiProvider);
        // The brackets make the filter work on the awaited series, not on the task.
        auto series = (co_await backend->examSeries(seriesId)).forStream(streamId);
        forgetViewOnly(ref, {.exams = series.exams});
        co_return series;
    });

} // namespace orva::providers
