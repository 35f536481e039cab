// Exercise rows and pages, the pupil's exercise progress, exam rows, pages and series.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Builds the JSON for exercises, exams and exam series by joining seed rows with the pupil's
// favourites and exercise status from the context. Each kind has a short row and a fuller page,
// and the page starts from the row or from the same list of exams. File addresses are relative
// paths made from the exam id, and they are given only when the seed holds a path for that file.
QString examFileUrl(qint64 id, const char* tail) {
    return QStringLiteral("/exams/%1/%2").arg(id).arg(QLatin1String(tail));
}

} // namespace

// The row nests the lesson reference and the pupil's progress, so a list can be drawn without
// further lookups. An exercise that belongs to no lesson has null for both lesson_id and lesson.
Json DemoResources::exerciseSummaryJson(const SeedExercise& exercise) const {
    return Json{
        {"id", exercise.id},
        {"unit_id", exercise.unitId},
        {"lesson_id", intOrNull(exercise.lessonId)},
        {"number", exercise.number},
        {"title", text(exercise.title)},
        {"difficulty", text(exercise.difficulty)},
        {"has_solution", exercise.hasSolution},
        {"is_favorite", m_context->isFavorite(QStringLiteral("exercise"), exercise.id)},
        {"progress", exerciseProgressJson(exercise.id)},
        {"lesson", lessonRefOf(exercise.lessonId)},
    };
}

Json DemoResources::exerciseProgressJson(qint64 exerciseId) const {
    // Status is keyed by the exercise id as text, as lesson progress is.
    const Json& entry = asMapRef(field(m_context->exerciseStatus(), std::to_string(exerciseId)));
    // Flags are derived from these converted values rather than from the raw fields. A solved_at
    // that isn't text therefore gives both a null time and solved false, and the two can't
    // disagree.
    const Json solvedAt = textOrNull(asString(field(entry, "solved_at")));
    const Json viewedAt = textOrNull(asString(field(entry, "solution_viewed_at")));
    return Json{
        {"solved", !solvedAt.is_null()},
        {"solved_at", solvedAt},
        {"solution_viewed", !viewedAt.is_null()},
        {"solution_viewed_at", viewedAt},
    };
}

// Extends the list row in place, so the shared keys keep one definition. The questions keep the
// order of the seed.
Json DemoResources::exerciseJson(const SeedExercise& exercise) const {
    Json json = exerciseSummaryJson(exercise);
    json["unit"] = unitRefOf(exercise.unitId);
    // Only null is replaced by an empty array; any other statement passes through with the shape
    // it has in the seed.
    json["statement"] = exercise.statement.is_null() ? Json::array() : exercise.statement;
    Json questions = Json::array();
    for (const QString& question : exercise.questions)
        questions.push_back(text(question));
    json["questions"] = std::move(questions);
    return json;
}

Json DemoResources::examSummaryJson(const SeedExam& exam) const {
    // The flags and the addresses below come from the same two values, so an address is present
    // exactly when its flag is true. What counts is that a path exists, not that the file can be
    // opened.
    const bool hasFile = exam.filePath.has_value();
    const bool hasSolution = exam.solutionFilePath.has_value();
    return Json{
        {"kind", "exam"},
        {"id", exam.id},
        {"school_year_id", exam.schoolYearId},
        {"unit_id", intOrNull(exam.unitId)},
        {"exam_series_id", intOrNull(exam.examSeriesId)},
        {"stream_id", intOrNull(exam.streamId)},
        {"title", text(exam.title)},
        {"type", text(exam.type)},
        {"term", intOrNull(exam.term)},
        {"year", intOrNull(exam.year)},
        {"duration_minutes", intOrNull(exam.durationMinutes)},
        {"has_file", hasFile},
        {"has_solution", hasSolution},
        {"file_url", hasFile ? text(examFileUrl(exam.id, "file")) : Json(nullptr)},
        {"solution_file_url",
         hasSolution ? text(examFileUrl(exam.id, "solution-file")) : Json(nullptr)},
        {"file_size_bytes", nullptr},
        {"solution_file_size_bytes", nullptr},
        {"is_favorite", m_context->isFavorite(QStringLiteral("exam"), exam.id)},
        {"updated_at", text(models::isoUtc(m_context->seed.contentDate()))},
        {"unit", unitRefOf(exam.unitId)},
        {"stream", streamRefOf(exam.streamId)},
    };
}

Json DemoResources::examJson(const SeedExam& exam) const {
    Json json = examSummaryJson(exam);
    json["school_year"] = yearRefOf(exam.schoolYearId);
    // Two cases end in a null series: the exam belongs to none, or its series id isn't in the
    // seed. The plain exam_series_id from the summary row stays as it was.
    const SeedExamSeries* series =
        exam.examSeriesId ? m_context->seed.series(*exam.examSeriesId) : nullptr;
    json["series"] =
        series ? Json{{"id", series->id}, {"title", text(series->title)}} : Json(nullptr);
    return json;
}

QList<const SeedExam*> DemoResources::examsOfSeries(qint64 seriesId) const {
    QList<const SeedExam*> exams;
    // The exam's series id is optional, and an empty one never equals a number, so standalone
    // exams are left out.
    for (const SeedExam& exam : m_context->seed.exams())
        if (exam.examSeriesId == seriesId)
            exams.append(&exam);
    // The id breaks ties in the sort order, so exams with distinct ids have one fixed order and a
    // stable sort isn't needed.
    std::sort(exams.begin(), exams.end(), [](const SeedExam* a, const SeedExam* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    return exams;
}

// The kind value "series" sets this row apart from an exam row, which carries "exam", so both can
// stand in one list. The count is taken by collecting the exams, which scans them all for each
// row.
Json DemoResources::examSeriesRowJson(const SeedExamSeries& series) const {
    return Json{
        {"kind", "series"},
        {"id", series.id},
        {"school_year_id", series.schoolYearId},
        {"title", text(series.title)},
        {"description", textOrNull(series.description)},
        {"exams_count", examsOfSeries(series.id).size()},
    };
}

Json DemoResources::examSeriesJson(const SeedExamSeries& series) const {
    // Fetched once and used for both the count and the rows, so exams_count always equals the
    // length of the exams array.
    const QList<const SeedExam*> exams = examsOfSeries(series.id);
    Json rows = Json::array();
    for (const SeedExam* exam : exams)
        rows.push_back(examSummaryJson(*exam));
    return Json{
        {"id", series.id},
        {"school_year_id", series.schoolYearId},
        {"title", text(series.title)},
        {"description", textOrNull(series.description)},
        {"exams_count", exams.size()},
        {"exams", std::move(rows)},
    };
}

} // namespace orva::data
