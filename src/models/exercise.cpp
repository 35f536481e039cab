/*
 * Turns exercise JSON into value records and back to a wire name for the status. A detail is a
 * list row plus its page parts, so its reader runs the row reader first. Progress is shared by
 * rows and solutions: the caller passes in the exercise id, which fills the gap when the progress
 * object carries none.
 */
#include "models/exercise.h"

#include "models/model_json.h"

namespace orva::models {

QString wire(ExerciseStatus value) {
    return value == ExerciseStatus::solved ? QStringLiteral("solved") : QStringLiteral("unsolved");
}

ExerciseProgress ExerciseProgress::fromJson(const Json& json, qint64 exerciseId) {
    ExerciseProgress p;
    p.exerciseId = optInteger(json, "exercise_id").value_or(exerciseId);
    p.solvedAt = instant(json, "solved_at");
    // The timestamp is read first because it is the fallback: a `solved_at` without `solved`
    // counts as solved. An explicit false still wins.
    p.solved = flag(json, "solved", p.solvedAt.has_value());
    p.solutionViewedAt = instant(json, "solution_viewed_at");
    p.solutionViewed = flag(json, "solution_viewed", p.solutionViewedAt.has_value());
    return p;
}

// Works on a copy. `at` is stored as given, without conversion to UTC, and is ignored for
// unsolved, which clears any earlier time.
ExerciseProgress ExerciseProgress::withStatus(ExerciseStatus status, const QDateTime& at) const {
    ExerciseProgress p = *this;
    p.solved = status == ExerciseStatus::solved;
    p.solvedAt = p.solved ? std::optional(at) : std::nullopt;
    return p;
}

ExerciseListItem ExerciseListItem::fromJson(const Json& json) {
    ExerciseListItem e;
    e.id = integer(json, "id");
    e.unitId = integer(json, "unit_id");
    e.lesson = LessonRef::maybe(field(json, "lesson"));
    e.lessonId = optInteger(json, "lesson_id");
    // The explicit key wins; a nested lesson with id 7 only fills a missing `lesson_id`.
    if (!e.lessonId && e.lesson)
        e.lessonId = e.lesson->id;
    e.lessonTitle = optText(json, "lesson_title");
    if (!e.lessonTitle && e.lesson)
        e.lessonTitle = e.lesson->title;
    e.number = integer(json, "number");
    e.title = text(json, "title");
    e.difficulty = difficultyFromWire(optText(json, "difficulty"));
    e.hasSolution = flag(json, "has_solution", true);
    e.isFavorite = flag(json, "is_favorite");
    e.isDownloadable = flag(json, "is_downloadable", true);
    const Json& progress = field(json, "progress");
    // Without a nested object the progress keys are looked up on the row itself. `e.id` must
    // already be set here.
    e.progress = ExerciseProgress::fromJson(progress.is_object() ? progress : json, e.id);
    return e;
}

ExerciseDetail ExerciseDetail::fromJson(const Json& json) {
    ExerciseDetail d;
    static_cast<ExerciseListItem&>(d) = ExerciseListItem::fromJson(json);
    d.unit = UnitRef::maybe(field(json, "unit"));
    d.statement = ContentBlock::listFromJson(field(json, "statement"));
    d.questions = stringList(field(json, "questions"));
    return d;
}

ExerciseSolution ExerciseSolution::fromJson(const Json& json, qint64 exerciseId) {
    ExerciseSolution s;
    if (const Json* blocks = firstOfRef(json, {"blocks", "solution"}))
        s.blocks = ContentBlock::listFromJson(*blocks);
    const Json& progress = field(json, "progress");
    // Unlike a row, a solution without a progress object keeps `progress` empty instead of reading
    // flat keys.
    if (progress.is_object())
        s.progress = ExerciseProgress::fromJson(
            progress, optInteger(json, "exercise_id").value_or(exerciseId));
    return s;
}

} // namespace orva::models
