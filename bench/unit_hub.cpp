// The unit hub's figures, computed on every build of the hub: UnitHubModel::of over 200 items
// of each list (a quarter of the lessons and exercises changed on this device), and the
// exercises grouped under 200 lessons. Then the hub (offscreen, on the test fakes, 60 items in
// each list): its first build, what is built again after an exercise is marked solved or
// unsolved on this device, and a language change.
#include "features/unit/unit_hub_model.h"
#include "features/unit/unit_screen.h"
#include "l10n/tr.h"
#include "providers/exercise_status_overlay.h"
#include "shell/study_graph.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"
#include "ui/widgets/live_change.h"

#include "widget_bench_main.h"

#include <QApplication>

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

constexpr int kHubItems = 60;

// The service answers a unit with kHubItems of each kind of content.
void answerHub(test::study::StudyGraph& graph) {
    QList<models::LessonListItem> lessons;
    QList<models::ExerciseListItem> exercises;
    QList<models::QuizListItem> quizzes;
    QList<models::ExperimentSummary> experiments;
    for (int i = 0; i < kHubItems; ++i) {
        models::LessonListItem l;
        l.id = i + 1;
        l.unitId = 7;
        l.number = i + 1;
        l.title = QStringLiteral("الدرس %1").arg(i + 1);
        l.progress.lessonId = l.id;
        l.progress.completed = i % 3 == 0;
        lessons << l;
        models::ExerciseListItem e;
        e.id = i + 1;
        e.unitId = 7;
        e.lessonId = i % 7 == 0 ? std::nullopt : std::optional<qint64>(i % 20 + 1);
        e.progress.exerciseId = e.id;
        e.progress.solved = i % 2 == 0;
        exercises << e;
        models::QuizListItem q;
        q.id = i + 1;
        q.title = QStringLiteral("اختبار %1").arg(i + 1);
        q.progress.bestPassed = i % 4 == 0;
        quizzes << q;
        models::ExperimentSummary x;
        x.id = i + 1;
        x.slug = QStringLiteral("exp-%1").arg(i + 1);
        x.unitId = 7;
        x.schoolYearId = 2;
        experiments << x;
    }
    models::UnitDetail unit;
    unit.id = 7;
    unit.schoolYearId = 2;
    unit.number = 3;
    unit.title = QStringLiteral("الظواهر الكهربائية");
    unit.lessonsCount = kHubItems;
    unit.counts.lessons = kHubItems;
    unit.counts.exercises = kHubItems;
    unit.counts.quizzes = kHubItems;
    unit.counts.exams = 4;
    graph.api->answer("unit", unit);
    graph.api->answer("unitLessons", lessons);
    graph.api->answer("unitExercises", exercises);
    graph.api->answer("unitQuizzes", quizzes);
    graph.api->answer("unitSummaries", QList<models::SummaryListItem>{});
    graph.api->answer("experiments", experiments);
}

// The hub in a window, built and settled.
struct OpenHub {
    QWidget window;
    features::unit::UnitScreen* screen;

    explicit OpenHub(test::study::StudyGraph& graph) {
        screen = new features::unit::UnitScreen(*graph.context, 7, std::nullopt, std::nullopt);
        screen->setParent(&window);
        window.resize(420, 900);
        screen->resize(window.size());
        window.show();
        for (int i = 0; i < 20; ++i)
            graph.settle();
    }
};

void BM_UnitHubFirstBuild(benchmark::State& state) {
    test::study::StudyGraph graph(test::study::studyPupil(2, 21));
    answerHub(graph);
    for (auto _ : state) {
        OpenHub hub(graph);
        benchmark::DoNotOptimize(hub.screen->cards().size());
    }
}
BENCHMARK(BM_UnitHubFirstBuild)->Unit(benchmark::kMillisecond);

void BM_UnitHubRebuildAfterOverlay(benchmark::State& state) {
    test::study::StudyGraph graph(test::study::studyPupil(2, 21));
    answerHub(graph);
    OpenHub hub(graph);
    auto overlay = graph.container->notifierHandle(providers::exerciseStatusOverlayProvider);
    const int hubBefore = hub.screen->hubBuilds();
    const int cardsBefore = hub.screen->cardBuilds();
    bool solved = false;
    for (auto _ : state) {
        solved = !solved;
        overlay->record(models::ExerciseProgress{2, solved});
        // The old card goes and the new one is laid out.
        QApplication::processEvents();
    }
    const double n = double(state.iterations());
    state.counters["hub_builds"] =
        benchmark::Counter(double(hub.screen->hubBuilds() - hubBefore) / n);
    state.counters["card_builds"] =
        benchmark::Counter(double(hub.screen->cardBuilds() - cardsBefore) / n);
}
BENCHMARK(BM_UnitHubRebuildAfterOverlay)->Unit(benchmark::kMillisecond);

void BM_UnitHubLanguageChange(benchmark::State& state) {
    test::study::StudyGraph graph(test::study::studyPupil(2, 21));
    answerHub(graph);
    OpenHub hub(graph);
    const int hubBefore = hub.screen->hubBuilds();
    const int cardsBefore = hub.screen->cardBuilds();
    bool french = false;
    for (auto _ : state) {
        french = !french;
        l10n::Tr::setLanguage(french ? u"fr" : u"ar");
        ui::broadcastLanguageChange();
        QApplication::processEvents();
    }
    l10n::Tr::setLanguage(u"ar");
    const double n = double(state.iterations());
    state.counters["hub_builds"] =
        benchmark::Counter(double(hub.screen->hubBuilds() - hubBefore) / n);
    state.counters["card_builds"] =
        benchmark::Counter(double(hub.screen->cardBuilds() - cardsBefore) / n);
}
BENCHMARK(BM_UnitHubLanguageChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::runWidgetBenchmarks(argc, argv);
}
