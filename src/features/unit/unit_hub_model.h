#pragma once
// The figures of the unit hub: counts, progress and the next item of each kind of content,
// from the unit record, the lists loaded so far and the pupil's local progress. Pure: rebuilt
// on every change, nothing kept.

#include "models/curriculum.h"
#include "models/exercise.h"
#include "models/experiment.h"
#include "models/lesson.h"
#include "models/quiz.h"
#include "models/summary.h"
#include "providers/exercise_status_overlay.h"
#include "providers/progress_overlay.h"
#include "ui/widgets/live_change.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::features::unit {

template <class T> using OptList = std::optional<QList<T>>;

struct UnitHubModel {
    qint64 lessonsTotal = 0;
    qint64 lessonsDone = 0;
    int percent = 0; // 0..100
    bool started = false;
    std::optional<models::LessonListItem> nextLesson;
    qint64 summariesTotal = 0;
    qint64 exercisesTotal = 0;
    std::optional<qint64> exercisesSolved; // none while the list is missing
    std::optional<models::ExerciseListItem> nextExercise;
    qint64 quizzesTotal = 0;
    std::optional<qint64> quizzesPassed; // none while the list is missing
    qint64 quizzesAttempted = 0;
    std::optional<models::QuizListItem> nextQuiz;
    qint64 examsTotal = 0;
    qint64 prepTotal = 0;
    qint64 seriesTotal = 0;
    OptList<models::ExperimentSummary> experiments;
    qint64 experimentsRun = 0;
    std::optional<models::ExperimentSummary> nextExperiment;

    // A missing list (loading or failed) leaves the figures that need it to the unit's counts.
    static UnitHubModel of(const models::UnitDetail& unit,
                           const OptList<models::LessonListItem>& lessons,
                           const providers::LessonProgressMap& lessonOverlay,
                           const OptList<models::ExerciseListItem>& exercises,
                           const providers::ExerciseProgressMap& exerciseOverlay,
                           const OptList<models::QuizListItem>& quizzes,
                           const OptList<models::ExperimentSummary>& experiments);

    // The hero's line of counts; empty when all are 0.
    ui::LiveText stats() const;
};

std::optional<models::LessonListItem> continueLesson(const QList<models::LessonListItem>& lessons,
                                                     const providers::LessonProgressMap& overlay);
bool exerciseSolved(const models::ExerciseListItem& exercise,
                    const providers::ExerciseProgressMap& overlay);
std::optional<models::ExerciseListItem>
continueExercise(const QList<models::ExerciseListItem>& exercises,
                 const providers::ExerciseProgressMap& overlay);
std::optional<models::QuizListItem> continueQuiz(const QList<models::QuizListItem>& quizzes);
std::optional<models::ExperimentSummary>
continueExperiment(const QList<models::ExperimentSummary>& experiments);
// The first summary of the unit itself that is not a mind map, else its first mind map.
std::optional<models::SummaryListItem>
unitLevelSummary(const QList<models::SummaryListItem>& summaries);

// The experiments of a list that belong to the unit, in list order.
QList<models::ExperimentSummary> experimentsOfUnit(const QList<models::ExperimentSummary>& all,
                                                   qint64 unitId);

struct ExerciseGroup {
    QList<models::ExerciseListItem> exercises;
    std::optional<qint64> lessonId; // none: the exercises of no lesson
    std::optional<QString> title;   // none exactly when lessonId is none
};
// Listed lessons first in their order, then lessons met only through exercises in the order of
// their first exercise, then the exercises of no lesson.
QList<ExerciseGroup> groupExercisesByLesson(const QList<models::ExerciseListItem>& exercises,
                                            const QList<models::LessonListItem>& lessons);

// "Unit {n}" number: at least two digits.
QString unitNumberText(qint64 number);

} // namespace orva::features::unit
