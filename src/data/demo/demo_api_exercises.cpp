// Exercises with their solutions and the pupil's marks; exam lists, papers and series.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

constexpr qint64 kNoExerciseLesson = qint64(1) << 30; // exercises without a lesson come last
constexpr qsizetype kExamListCap = 200;

const QString& exerciseStatusKind() {
    static const QString kind = QStringLiteral("exercise_status");
    return kind;
}

// The returned reference points at the seed's own entry, so it must not outlive the seed. The
// dereference on the last line relies on notFound() not returning, and callers can use the result
// without a null check.
const SeedExercise& exerciseOr404(DemoFrame& frame, qint64 id) {
    const SeedExercise* exercise = frame.seed().exercise(id);
    if (!exercise)
        DemoFrame::notFound();
    return *exercise;
}

QList<ExerciseListItem> exerciseRows(const DemoResources& resources,
                                     const QList<const SeedExercise*>& exercises) {
    QList<ExerciseListItem> rows;
    for (const SeedExercise* exercise : exercises)
        rows.append(ExerciseListItem::fromJson(resources.exerciseSummaryJson(*exercise)));
    return rows;
}

// Lists a unit's exercises in lesson order. An unknown unit ends in notFound(), while a known unit
// without exercises gives an empty list.
Task<QList<ExerciseListItem>> unitExercisesBody(DemoFrame& frame, qint64 unitId) {
    const DemoContext context = frame.context();
    const DemoSeed& seed = frame.seed();
    if (!seed.unit(unitId))
        DemoFrame::notFound();
    // Gives the first sort key. An exercise without a lesson gets 1073741824 and goes to the end;
    // one whose lesson id is not in the seed gets 0 and goes before lesson 1.
    const auto lessonNumber = [&seed](const SeedExercise* exercise) -> qint64 {
        if (!exercise->lessonId)
            return kNoExerciseLesson;
        const SeedLesson* lesson = seed.lesson(*exercise->lessonId);
        return lesson ? lesson->number : 0;
    };
    QList<const SeedExercise*> exercises;
    for (const SeedExercise& exercise : seed.exercises())
        if (exercise.unitId == unitId)
            exercises.append(&exercise);
    // The keys are compared in turn: lesson, sort order, number, id. std::sort does not keep the
    // order of equal elements, so the id settles the remaining ties. The tuples hold copies
    // because lessonNumber returns a temporary, which std::tie could not bind.
    std::sort(exercises.begin(), exercises.end(),
              [&lessonNumber](const SeedExercise* a, const SeedExercise* b) {
                  return std::tuple(lessonNumber(a), a->sortOrder, a->number, a->id) <
                         std::tuple(lessonNumber(b), b->sortOrder, b->number, b->id);
              });
    co_return exerciseRows(frame.resources(context), exercises);
}

// The order comes from exercisesOfLesson; unlike in unitExercisesBody, nothing is sorted here.
Task<QList<ExerciseListItem>> lessonExercisesBody(DemoFrame& frame, qint64 lessonId) {
    const DemoContext context = frame.context();
    if (!frame.seed().lesson(lessonId))
        DemoFrame::notFound();
    const DemoResources resources = frame.resources(context);
    co_return exerciseRows(resources, resources.exercisesOfLesson(lessonId));
}

Task<ExerciseDetail> exerciseBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedExercise& exercise = exerciseOr404(frame, id);
    co_return ExerciseDetail::fromJson(frame.resources(context).exerciseJson(exercise));
}

// Reads the status record afresh, lets `change` edit the exercise's entry and writes it back.
template <class Change>
Task<void> updateExerciseStatus(DemoFrame& frame, const DemoContext& context, qint64 id,
                                Change change) {
    const QString key = DemoStore::userKey(exerciseStatusKind(), context.userId);
    Json record = frame.store().readMap(key);
    const std::string entryKey = std::to_string(id);
    // Works on a copy of the entry, so the fields that change does not set are kept when it is put
    // back.
    Json entry = asMap(field(record, entryKey));
    change(entry);
    record[entryKey] = std::move(entry);
    // The whole record is written, with the entries of the other exercises. Nothing suspends
    // between readMap and this write, so no other coroutine on the same thread can slip in a
    // change that would be overwritten here.
    co_await frame.store().write(key, std::move(record));
    co_await frame.touch(context);
}

// Returns the solution blocks and records that the pupil looked at them. Both checks, for the
// exercise and for hasSolution, come before the write, so a request that ends in notFound() leaves
// the marks as they were.
Task<ExerciseSolution> exerciseSolutionBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedExercise& exercise = exerciseOr404(frame, id);
    if (!exercise.hasSolution)
        DemoFrame::notFound();
    const Json now = text(models::isoUtc(context.now));
    // Keeps the time of the first view: an entry that already has solution_viewed_at is left
    // alone. The lambda refers to the local now, which stays alive because the update is awaited
    // before this body ends.
    const auto markViewed = [&now](Json& entry) {
        if (field(entry, "solution_viewed_at").is_null())
            entry["solution_viewed_at"] = now;
    };
    co_await updateExerciseStatus(frame, context, id, markViewed);
    // A new context is taken after the write, and the progress in the answer is built from it
    // rather than from the one read before.
    const DemoContext after = frame.context();
    // A missing or null solution becomes an empty array in the answer, so blocks is not null
    // there.
    const Json* blocks = frame.seed().solutionOf(id);
    const Json json{
        {"exercise_id", id},
        {"blocks", blocks && !blocks->is_null() ? *blocks : Json::array()},
        {"progress", frame.resources(after).exerciseProgressJson(id)},
    };
    co_return ExerciseSolution::fromJson(json, id);
}

// The status itself is not stored: it becomes solved_at, which holds the current time for solved
// and null for other statuses. Marking a solved exercise again replaces the earlier time, and
// solution_viewed_at stays untouched.
Task<ExerciseProgress> setExerciseStatusBody(DemoFrame& frame, qint64 id, ExerciseStatus status) {
    const DemoContext context = frame.context();
    exerciseOr404(frame, id);
    const Json solvedAt =
        status == ExerciseStatus::solved ? text(models::isoUtc(context.now)) : Json(nullptr);
    const auto markSolved = [&solvedAt](Json& entry) { entry["solved_at"] = solvedAt; };
    co_await updateExerciseStatus(frame, context, id, markSolved);
    const DemoContext after = frame.context();
    co_return ExerciseProgress::fromJson(frame.resources(after).exerciseProgressJson(id), id);
}

// Serves both as the default choice and as the list of accepted values in examsBody, so a new type
// must be added here before it can be asked for.
const QStringList& examTypeWires() {
    static const QStringList wires{QStringLiteral("test"), QStringLiteral("exam"),
                                   QStringLiteral("bac"),  QStringLiteral("bac_mock"),
                                   QStringLiteral("prep"), QStringLiteral("exercise_series")};
    return wires;
}

Task<QList<ExamListEntry>> examsBody(DemoFrame& frame, ExamsFilter filter) {
    // Answers before the type is checked, so here an unknown type gives an empty list instead of
    // an error.
    if (frame.otherSubject() && !filter.unitId) {
        QList<ExamListEntry> none;
        co_return none;
    }
    const DemoContext context = frame.context();
    // No type asked for: every type.
    const QStringList types = filter.type ? filter.type->split(QLatin1Char(',')) : examTypeWires();
    // Names must match exactly: "test,exam" passes, while "test, exam" fails because of the space
    // in the second name. An empty type text splits into one empty name and fails too.
    for (const QString& type : types)
        if (!examTypeWires().contains(type))
            throw DemoFrame::field(QStringLiteral("type"),
                                   QStringLiteral("نوع الامتحان غير صالح."));
    const DemoResources resources = frame.resources(context);
    const DemoSeed& seed = frame.seed();

    // Papers: those of no series, or those of the series asked for.
    QList<const SeedExam*> papers;
    for (const SeedExam& exam : seed.exams()) {
        // The series ids are compared as optionals, so with no series asked for, two empty values
        // match and papers inside a series are skipped.
        if (exam.examSeriesId != filter.seriesId ||
            (filter.schoolYearId && exam.schoolYearId != *filter.schoolYearId) ||
            (filter.unitId && exam.unitId != filter.unitId) || !types.contains(exam.type))
            continue;
        papers.append(&exam);
    }
    std::sort(papers.begin(), papers.end(), [](const SeedExam* a, const SeedExam* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    Json rows = Json::array();
    for (const SeedExam* exam : std::as_const(papers))
        rows.push_back(resources.examSummaryJson(*exam));

    // A unit or series filter gives papers alone. Otherwise series follow the papers as one row
    // each, and a series is listed when at least one of its papers has a wanted type, so a series
    // without papers stays out.
    if (!filter.unitId && !filter.seriesId) {
        QList<const SeedExamSeries*> series;
        for (const SeedExamSeries& entry : seed.examSeries()) {
            if (filter.schoolYearId && entry.schoolYearId != *filter.schoolYearId)
                continue;
            const QList<const SeedExam*> exams = resources.examsOfSeries(entry.id);
            if (std::any_of(exams.begin(), exams.end(),
                            [&types](const SeedExam* e) { return types.contains(e->type); }))
                series.append(&entry);
        }
        std::sort(series.begin(), series.end(),
                  [](const SeedExamSeries* a, const SeedExamSeries* b) {
                      return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
                  });
        for (const SeedExamSeries* entry : std::as_const(series))
            rows.push_back(resources.examSeriesRowJson(*entry));
    }
    QList<ExamListEntry> result;
    // Papers were added first, so the cap cuts series before papers: 190 papers and 30 series
    // leave 10 series rows.
    for (qsizetype i = 0; i < qsizetype(rows.size()) && i < kExamListCap; ++i)
        result.append(ExamListEntry::fromJson(rows.at(i)));
    co_return result;
}

// Papers that belong to a series are included here, unlike in examsBody without a series filter.
// The types prep and exercise_series are left out, and no cap applies.
Task<QList<ExamListEntry>> unitExamsBody(DemoFrame& frame, qint64 unitId) {
    const DemoContext context = frame.context();
    if (!frame.seed().unit(unitId))
        DemoFrame::notFound();
    const DemoResources resources = frame.resources(context);
    QList<const SeedExam*> exams;
    for (const SeedExam& exam : frame.seed().exams())
        if (exam.unitId == unitId && exam.type != u"prep" && exam.type != u"exercise_series")
            exams.append(&exam);
    std::sort(exams.begin(), exams.end(), [](const SeedExam* a, const SeedExam* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    QList<ExamListEntry> result;
    for (const SeedExam* exam : std::as_const(exams))
        result.append(ExamEntry{Exam::fromJson(resources.examSummaryJson(*exam))});
    co_return result;
}

Task<Exam> examBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedExam* exam = frame.seed().exam(id);
    if (!exam)
        DemoFrame::notFound();
    co_return Exam::fromJson(frame.resources(context).examJson(*exam));
}

Task<ExamSeries> examSeriesBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedExamSeries* series = frame.seed().series(id);
    if (!series)
        DemoFrame::notFound();
    co_return ExamSeries::fromJson(frame.resources(context).examSeriesJson(*series));
}

} // namespace

// The public methods hand a body function and its arguments to m_frame->run. The bodies take the
// frame by reference and their other arguments by value, so those values live in the coroutine's
// own state across a suspension.
Task<QList<ExerciseListItem>> DemoPhysicsApi::unitExercises(qint64 id) {
    return m_frame->run(true, &unitExercisesBody, id);
}

Task<QList<ExerciseListItem>> DemoPhysicsApi::lessonExercises(qint64 lessonId) {
    return m_frame->run(true, &lessonExercisesBody, lessonId);
}

Task<ExerciseDetail> DemoPhysicsApi::exercise(qint64 id) {
    return m_frame->run(true, &exerciseBody, id);
}

Task<ExerciseSolution> DemoPhysicsApi::exerciseSolution(qint64 id) {
    return m_frame->run(true, &exerciseSolutionBody, id);
}

Task<ExerciseProgress> DemoPhysicsApi::setExerciseStatus(qint64 id, ExerciseStatus status) {
    return m_frame->run(true, &setExerciseStatusBody, id, status);
}

Task<QList<ExamListEntry>> DemoPhysicsApi::exams(ExamsFilter filter) {
    return m_frame->run(true, &examsBody, std::move(filter));
}

Task<QList<ExamListEntry>> DemoPhysicsApi::unitExams(qint64 id) {
    return m_frame->run(true, &unitExamsBody, id);
}

Task<Exam> DemoPhysicsApi::exam(qint64 id) {
    return m_frame->run(true, &examBody, id);
}

Task<ExamSeries> DemoPhysicsApi::examSeries(qint64 id) {
    return m_frame->run(true, &examSeriesBody, id);
}

} // namespace orva::data
