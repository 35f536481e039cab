// School years, units, lessons, summaries and lesson progress.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

namespace {

// The reference points into the seed. Here and in the two helpers below, the dereference is valid
// only because notFound leaves by an exception.
const SeedYear& yearOr404(DemoFrame& frame, qint64 id) {
    const SeedYear* year = frame.seed().year(id);
    if (!year)
        DemoFrame::notFound();
    return *year;
}

const SeedUnit& unitOr404(DemoFrame& frame, qint64 id) {
    const SeedUnit* unit = frame.seed().unit(id);
    if (!unit)
        DemoFrame::notFound();
    return *unit;
}

const SeedLesson& lessonOr404(DemoFrame& frame, qint64 id) {
    const SeedLesson* lesson = frame.seed().lesson(id);
    if (!lesson)
        DemoFrame::notFound();
    return *lesson;
}

// No stream is always accepted. A stream of another year is reported as an error on the stream_id
// field, not as a missing page.
void checkStream(const SeedYear& year, std::optional<qint64> streamId) {
    if (!streamId)
        return;
    for (const SeedStream& stream : year.streams)
        if (stream.id == *streamId)
            return;
    throw DemoFrame::field(QStringLiteral("stream_id"),
                           QStringLiteral("الشعبة لا تنتمي إلى السنة المختارة."));
}

// A lesson may have several summaries; the lowest sort order wins, then the lowest id. With
// (order, id) pairs (2, 5), (1, 9) and (1, 4), the one with id 4 is returned.
const SeedSummary& visibleLessonSummary(DemoFrame& frame, qint64 lessonId) {
    const SeedSummary* first = nullptr;
    for (const SeedSummary& summary : frame.seed().summaries()) {
        // Unit-wide summaries have no lessonId, so they never match here, and other kinds are
        // passed over.
        if (summary.lessonId != lessonId || summary.kind != u"summary")
            continue;
        if (!first ||
            std::tie(summary.sortOrder, summary.id) < std::tie(first->sortOrder, first->id))
            first = &summary;
    }
    if (!first)
        DemoFrame::notFound();
    return *first;
}

// Uses the anonymous context because the list is offered before sign-in, when there is no pupil
// whose data could be read.
Task<QList<SchoolYear>> yearsBody(DemoFrame& frame) {
    const DemoContext context = frame.anonymousContext();
    const DemoResources resources = frame.resources(context);
    QList<const SeedYear*> years;
    for (const SeedYear& year : frame.seed().years())
        years.append(&year);
    // Stable, so years with equal sort orders stay in seed order.
    std::stable_sort(years.begin(), years.end(), [](const SeedYear* a, const SeedYear* b) {
        return a->sortOrder < b->sortOrder;
    });
    QList<SchoolYear> result;
    for (const SeedYear* year : std::as_const(years))
        result.append(SchoolYear::fromJson(resources.yearJson(*year, std::nullopt)));
    co_return result;
}

// The year is looked up before the stream is checked, so an unknown year gives not found whatever
// stream came with it.
Task<YearDetail> yearBody(DemoFrame& frame, qint64 id, std::optional<qint64> streamId) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const SeedYear& year = yearOr404(frame, id);
    checkStream(year, streamId);
    Json json = resources.yearJson(year, streamId);
    // When another subject is selected the year itself is still described, but its counts are set
    // to zero to agree with the empty unit list below.
    const bool gated = frame.otherSubject();
    if (gated) {
        json["units_count"] = 0;
        json["lessons_count"] = 0;
    }
    json["selected_stream_id"] = demo_json::intOrNull(streamId);
    // Starts as an array so that a gated year sends an empty list, not null.
    Json units = Json::array();
    if (!gated)
        for (const SeedUnit* unit : resources.unitsOfYear(id, streamId))
            units.push_back(resources.unitSummaryJson(*unit));
    json["units"] = std::move(units);
    co_return YearDetail::fromJson(json);
}

// Must treat streams and other subjects as yearBody does, or the two calls would disagree about
// the same year.
Task<QList<UnitSummary>> yearUnitsBody(DemoFrame& frame, qint64 id,
                                       std::optional<qint64> streamId) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    checkStream(yearOr404(frame, id), streamId);
    QList<UnitSummary> result;
    // Tested after the year and stream checks, so wrong ids are still refused when another subject
    // is selected.
    if (frame.otherSubject())
        co_return result;
    for (const SeedUnit* unit : resources.unitsOfYear(id, streamId))
        result.append(UnitSummary::fromJson(resources.unitSummaryJson(*unit)));
    co_return result;
}

Task<QList<LessonListItem>> unitLessonsBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    // Called only for its check; it lets an unknown unit give not found while a unit without
    // lessons gives an empty list.
    unitOr404(frame, id);
    QList<LessonListItem> result;
    for (const SeedLesson* lesson : resources.lessonsOfUnit(id))
        result.append(LessonListItem::fromJson(resources.lessonSummaryJson(*lesson)));
    co_return result;
}

Task<QList<SummaryListItem>> unitSummariesBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    unitOr404(frame, id);
    const DemoSeed& seed = frame.seed();
    QList<const SeedSummary*> summaries = resources.summariesOfUnit(id);
    // Lesson summaries by lesson number; unit-wide ones after all of them.
    const auto lessonNumber = [&seed](const SeedSummary* summary) -> qint64 {
        // 2^30 is 1,073,741,824, far above a real lesson number, so summaries of the whole unit
        // sort last.
        if (!summary->lessonId)
            return qint64(1) << 30;
        const SeedLesson* lesson = seed.lesson(*summary->lessonId);
        // A summary whose lesson is not in the seed gets 0 and sorts ahead of lesson 1.
        return lesson ? lesson->number : 0;
    };
    // Lesson number decides first, then sort order, then id, so the order is fully determined as
    // long as ids differ.
    std::stable_sort(summaries.begin(), summaries.end(),
                     [&](const SeedSummary* a, const SeedSummary* b) {
                         return std::tuple(lessonNumber(a), a->sortOrder, a->id) <
                                std::tuple(lessonNumber(b), b->sortOrder, b->id);
                     });
    QList<SummaryListItem> result;
    for (const SeedSummary* summary : std::as_const(summaries))
        result.append(SummaryListItem::fromJson(resources.summaryItemJson(*summary)));
    co_return result;
}

Task<SummaryDetail> lessonSummaryBody(DemoFrame& frame, qint64 lessonId) {
    const DemoContext context = frame.context();
    // Called for its check alone. A missing lesson and a lesson without a summary both end as not
    // found.
    lessonOr404(frame, lessonId);
    const SeedSummary& summary = visibleLessonSummary(frame, lessonId);
    co_return SummaryDetail::fromJson(frame.resources(context).summaryJson(summary));
}

// Finds a summary of whatever kind by its id, unlike lessonSummaryBody, which accepts only the
// kind "summary".
Task<SummaryDetail> summaryBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedSummary* summary = frame.seed().summary(id);
    if (!summary)
        DemoFrame::notFound();
    co_return SummaryDetail::fromJson(frame.resources(context).summaryJson(*summary));
}

// Merges the update into the stored record, writes the pupil's whole progress map back, and
// answers from a fresh read. Fields the update leaves out keep their stored values.
Task<LessonProgress> saveLessonProgressBody(DemoFrame& frame, qint64 lessonId,
                                            LessonProgressUpdate update) {
    const DemoContext context = frame.context();
    const SeedLesson& lesson = lessonOr404(frame, lessonId);
    const QString key = DemoStore::userKey(QStringLiteral("progress"), context.userId);
    const std::string lessonKey = std::to_string(lessonId);
    // The whole map is read because write replaces the value under the key; writing just this
    // lesson would lose the others. No await comes between this read and the call to write, so
    // another body on the same thread cannot slip a change in between.
    Json all = frame.store().readMap(key);
    Json record = core::asMap(core::field(all, lessonKey.c_str()));
    const QString now = models::isoUtc(context.now);

    if (update.watchedSeconds) {
        // A lesson of 600 seconds turns 700 into 600 and -5 into 0. Without a usable duration the
        // ceiling is 86,400 seconds, or 24 hours. Unlike the percentage, this value may go down.
        const qint64 limit = lesson.durationSeconds && *lesson.durationSeconds >= 1
                                 ? *lesson.durationSeconds
                                 : 86400;
        record["watched_seconds"] = std::clamp<qint64>(*update.watchedSeconds, 0, limit);
    }
    qint64 percent = core::asInt(core::field(record, "progress_percent")).value_or(0);
    // Progress never moves backwards: with 60 stored, an update of 40 leaves 60, and one of 130 is
    // first cut to 100.
    if (update.progressPercent)
        percent = std::max(percent, std::clamp<qint64>(*update.progressPercent, 0, 100));
    // Reaching 90 percent completes the lesson without an explicit flag, but the percentage stays
    // as reported: 92 remains 92. Only the flag raises it to 100.
    if (update.completed || percent >= 90) {
        // The time of the first completion is kept; opening the lesson again later changes
        // last_opened_at alone.
        if (core::field(record, "completed_at").is_null())
            record["completed_at"] = demo_json::text(now);
        if (update.completed)
            percent = 100;
    }
    record["progress_percent"] = percent;
    record["last_opened_at"] = demo_json::text(now);
    all[lessonKey] = std::move(record);
    co_await frame.store().write(key, std::move(all));
    // Comes after the write has been awaited, so a write that throws leaves this step undone.
    co_await frame.touch(context);

    // The first context was taken before the write, so a new one is needed for the answer to show
    // the saved progress.
    const DemoContext fresh = frame.context();
    co_return LessonProgress::fromJson(frame.resources(fresh).lessonProgressJson(lessonId),
                                       lessonId);
}

} // namespace

// Needs no signed-in pupil, which is why yearsBody works with the anonymous context; the other
// calls here pass true.
Task<QList<SchoolYear>> DemoPhysicsApi::years() {
    return m_frame->run(false, &yearsBody);
}

Task<YearDetail> DemoPhysicsApi::year(qint64 id, std::optional<qint64> streamId) {
    return m_frame->run(true, &yearBody, id, streamId);
}

Task<QList<UnitSummary>> DemoPhysicsApi::yearUnits(qint64 id, std::optional<qint64> streamId) {
    return m_frame->run(true, &yearUnitsBody, id, streamId);
}

Task<QList<LessonListItem>> DemoPhysicsApi::unitLessons(qint64 id) {
    return m_frame->run(true, &unitLessonsBody, id);
}

Task<QList<SummaryListItem>> DemoPhysicsApi::unitSummaries(qint64 id) {
    return m_frame->run(true, &unitSummariesBody, id);
}

Task<SummaryDetail> DemoPhysicsApi::lessonSummary(qint64 lessonId) {
    return m_frame->run(true, &lessonSummaryBody, lessonId);
}

Task<SummaryDetail> DemoPhysicsApi::summary(qint64 id) {
    return m_frame->run(true, &summaryBody, id);
}

Task<LessonProgress> DemoPhysicsApi::saveLessonProgress(qint64 lessonId,
                                                        LessonProgressUpdate update) {
    return m_frame->run(true, &saveLessonProgressBody, lessonId, update);
}

} // namespace orva::data
