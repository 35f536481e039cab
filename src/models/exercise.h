#pragma once
// A unit's exercises: the row, the page with its statement, the step-by-step solution
// and the pupil's progress in one exercise.

#include "core/json/json_fwd.h"
#include "models/content_block.h"
#include "models/curriculum.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::models {

enum class ExerciseStatus { solved, unsolved };

// The member name: "solved" or "unsolved".
QString wire(ExerciseStatus value);

struct ExerciseProgress {
    qint64 exerciseId = 0;
    bool solved = false;
    std::optional<QDateTime> solvedAt;
    bool solutionViewed = false;
    std::optional<QDateTime> solutionViewedAt;

    // `exerciseId` stands when the object has no "exercise_id".
    static ExerciseProgress fromJson(const Json& json, qint64 exerciseId);
    // Solved (at `at`) or not; the solution-viewed fields are kept.
    ExerciseProgress withStatus(ExerciseStatus status, const QDateTime& at) const;
    bool operator==(const ExerciseProgress&) const = default;
};

struct ExerciseListItem {
    qint64 id = 0;
    qint64 unitId = 0;
    std::optional<qint64> lessonId;
    std::optional<QString> lessonTitle;
    qint64 number = 0;
    QString title;
    Difficulty difficulty = Difficulty::medium;
    bool hasSolution = true;
    bool isFavorite = false;
    bool isDownloadable = true;
    ExerciseProgress progress;
    std::optional<LessonRef> lesson;

    static ExerciseListItem fromJson(const Json& json);
    bool operator==(const ExerciseListItem&) const = default;
};

struct ExerciseDetail : ExerciseListItem {
    std::optional<UnitRef> unit;
    QList<ContentBlock> statement;
    QStringList questions;

    static ExerciseDetail fromJson(const Json& json);
    bool operator==(const ExerciseDetail&) const = default;
};

struct ExerciseSolution {
    QList<ContentBlock> blocks; // the example blocks are the steps
    std::optional<ExerciseProgress> progress;

    static ExerciseSolution fromJson(const Json& json, qint64 exerciseId);
};

} // namespace orva::models
