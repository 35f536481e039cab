// The unit hub's figures, computed on every build of the hub: UnitHubModel::of over 200 items
// of each list (a quarter of the lessons and exercises changed on this device), and the
// exercises grouped under 200 lessons.
#include "features/unit/unit_hub_model.h"

#include <benchmark/benchmark.h>

using namespace orva;

namespace {

constexpr int kItems = 200;

QList<models::LessonListItem> benchLessons() {
    QList<models::LessonListItem> out;
    for (int i = 0; i < kItems; ++i) {
        models::LessonListItem l;
        l.id = i + 1;
        l.title = QStringLiteral("Lesson %1").arg(i);
        l.progress.completed = i % 3 == 0;
        if (i % 5 == 0)
            l.progress.lastOpenedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i);
        out << l;
    }
    return out;
}

QList<models::ExerciseListItem> benchExercises() {
    QList<models::ExerciseListItem> out;
    for (int i = 0; i < kItems; ++i) {
        models::ExerciseListItem e;
        e.id = i + 1;
        e.lessonId = i % 7 == 0 ? std::nullopt : std::optional<qint64>((i * 37) % kItems + 1);
        e.progress.solved = i % 2 == 0;
        out << e;
    }
    return out;
}

void BM_UnitHubModelOf(benchmark::State& state) {
    const auto lessons = benchLessons();
    const auto exercises = benchExercises();
    QList<models::QuizListItem> quizzes;
    QList<models::ExperimentSummary> experiments;
    providers::LessonProgressMap lessonOverlay;
    providers::ExerciseProgressMap exerciseOverlay;
    for (int i = 0; i < kItems; ++i) {
        models::QuizListItem q;
        q.id = i + 1;
        q.progress.bestPassed = i % 4 == 0;
        quizzes << q;
        models::ExperimentSummary e;
        e.id = i + 1;
        e.runsCount = i % 3;
        experiments << e;
        if (i % 4 == 0) {
            models::LessonProgress p;
            p.lessonId = i + 1;
            p.progressPercent = 50;
            lessonOverlay.insert(i + 1, p);
            exerciseOverlay.insert(i + 1, models::ExerciseProgress{i + 1, true});
        }
    }
    models::UnitDetail unit;
    unit.id = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(features::unit::UnitHubModel::of(
            unit, lessons, lessonOverlay, exercises, exerciseOverlay, quizzes, experiments));
}
BENCHMARK(BM_UnitHubModelOf);

void BM_GroupExercisesByLesson(benchmark::State& state) {
    const auto lessons = benchLessons();
    const auto exercises = benchExercises();
    for (auto _ : state)
        benchmark::DoNotOptimize(features::unit::groupExercisesByLesson(exercises, lessons));
}
BENCHMARK(BM_GroupExercisesByLesson);

} // namespace

BENCHMARK_MAIN();
