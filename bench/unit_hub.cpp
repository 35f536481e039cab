// The unit hub's figures, computed on every build of the hub: UnitHubModel::of over 200 items
// of each list (a quarter of the lessons and exercises changed on this device), and the
// exercises grouped under 200 lessons. Then the hub (offscreen, on the test fakes, 60 items in
// each list): its first build, its first painted frame beside a plain floor, the longest step
// of the event loop while it opens, what is built again after an exercise is marked solved or
// unsolved on this device, and a language change.
#include "core/theme/app_motion.h"
#include "features/unit/unit_hub_model.h"
#include "features/unit/unit_screen.h"
#include "l10n/tr.h"
#include "providers/exercise_status_overlay.h"
#include "shell/study_graph.h"
#include "state/follow.h"
#include "ui/kit/kit_text.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"
#include "ui/widgets/live_change.h"

#include "widget_bench_main.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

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

// CPU time of the whole process, so that work handed to Qt's raster threads counts too.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Notes the paint events the window itself receives: one per frame drawn into its backing store.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget* window) { window->installEventFilter(this); }
    int frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++frames;
        return false;
    }
};

struct Opening {
    double firstFrameMs = 0; // from the first step to the end of the first frame that shows it
    double longestStepMs = 0;
    int stepsOver16 = 0;
    int steps = 0;
};

// Opens a window the way a tap does: `open` builds and shows it in one step (the tap's handler),
// then the event loop runs one pass per step. The first frame is the first pass that paints the
// window once `shown` holds; when `settled` is given, the passes go on (waiting for the next
// event, as the app does) until it holds, and every step's CPU counts towards the longest.
Opening openWindow(const std::function<QWidget*()>& open, const std::function<bool()>& shown,
                   const std::function<bool()>& settled = {}) {
    Opening o;
    const double start = processCpuMs();
    double before = start;
    const auto step = [&] {
        const double now = processCpuMs();
        const double ms = now - before;
        before = now;
        o.longestStepMs = std::max(o.longestStepMs, ms);
        o.stepsOver16 += ms > 16 ? 1 : 0;
        ++o.steps;
    };
    QWidget* window = open();
    step();
    FrameWatch watch(window);
    QElapsedTimer wall;
    wall.start();
    while (o.firstFrameMs == 0 && wall.elapsed() < 5000) {
        const int frames = watch.frames;
        QCoreApplication::processEvents();
        step();
        if (watch.frames > frames && shown())
            o.firstFrameMs = before - start;
    }
    while (settled && !settled() && wall.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        step();
    }
    return o;
}

// The floor: a scroll area showing one plain label per text the hub shows, in the hub's window.
struct LabelColumn {
    QWidget window;

    explicit LabelColumn(const QStringList& texts) {
        auto* scroll = new QScrollArea(&window);
        auto* column = new QWidget;
        auto* v = new QVBoxLayout(column);
        for (const QString& text : texts)
            v->addWidget(new QLabel(text));
        v->addStretch(1);
        scroll->setWidget(column);
        scroll->setWidgetResizable(true);
        window.resize(420, 900);
        scroll->resize(window.size());
        window.show();
    }
};

// Keeps the hub's value alive between openings, so that each opening finds it as a pupil coming
// back to a unit does, and measures the widgets alone.
struct LoadedHub {
    test::study::StudyGraph graph{test::study::studyPupil(2, 21)};
    core::Lifetime keep;
    QStringList texts;

    LoadedHub() {
        answerHub(graph);
        state::follow(keep, *graph.container, features::unit::unitHubProvider(7),
                      [](const features::unit::UnitHub&) {});
        for (int i = 0; i < 20; ++i)
            graph.settle();
        // The texts of a settled hub, for the floor.
        OpenHub hub(graph);
        for (const ui::KitText* text : hub.screen->findChildren<ui::KitText*>())
            if (!text->text().isEmpty())
                texts << text->text();
    }
    ~LoadedHub() { keep.end(); }
};

Opening openHub(LoadedHub& loaded,
                const std::function<bool(features::unit::UnitScreen&)>& settled) {
    QWidget window;
    features::unit::UnitScreen* screen = nullptr;
    const auto open = [&] {
        screen =
            new features::unit::UnitScreen(*loaded.graph.context, 7, std::nullopt, std::nullopt);
        screen->setParent(&window);
        window.resize(420, 900);
        screen->resize(window.size());
        window.show();
        return &window;
    };
    const auto shown = [&] { return screen->mode() == features::unit::UnitScreen::Mode::hub; };
    if (!settled)
        return openWindow(open, shown);
    return openWindow(open, shown, [&] { return settled(*screen); });
}

// The hub's first painted frame beside the floor's, by turns in one run; `ratio` is the goal's
// figure (hub / floor, CPU of the process). Argument 1: under reduced motion, where no card
// enters late and all are built for the first frame.
void BM_UnitHubFirstFrame(benchmark::State& state) {
    core::AppMotion::setUserReduced(state.range(0) != 0);
    LoadedHub loaded;
    double floorMs = 0, hubMs = 0;
    for (auto _ : state) {
        std::unique_ptr<LabelColumn> floor;
        const Opening f = openWindow(
            [&] {
                floor = std::make_unique<LabelColumn>(loaded.texts);
                return &floor->window;
            },
            [] { return true; });
        floorMs += f.firstFrameMs;
        floor.reset();
        hubMs += openHub(loaded, {}).firstFrameMs;
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = benchmark::Counter(floorMs / n);
    state.counters["hub_ms"] = benchmark::Counter(hubMs / n);
    state.counters["ratio"] = benchmark::Counter(hubMs / floorMs);
    state.counters["texts"] = benchmark::Counter(double(loaded.texts.size()));
    core::AppMotion::setUserReduced(false);
}
BENCHMARK(BM_UnitHubFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The hub opened until every entrance has played: the longest single step of the event loop
// (the goal: none over 16 ms) and how many steps went over. Argument 1: under reduced motion.
void BM_UnitHubOpeningSteps(benchmark::State& state) {
    core::AppMotion::setUserReduced(state.range(0) != 0);
    LoadedHub loaded;
    double longest = 0, over = 0, first = 0;
    const auto settled = [](features::unit::UnitScreen& screen) {
        for (const QAbstractAnimation* a : screen.findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running)
                return false;
        return screen.mode() == features::unit::UnitScreen::Mode::hub;
    };
    for (auto _ : state) {
        const Opening o = openHub(loaded, settled);
        longest = std::max(longest, o.longestStepMs);
        over += o.stepsOver16;
        first += o.firstFrameMs;
    }
    const double n = double(state.iterations());
    state.counters["first_frame_ms"] = benchmark::Counter(first / n);
    state.counters["longest_step_ms"] = benchmark::Counter(longest);
    state.counters["steps_over_16ms"] = benchmark::Counter(over / n);
    core::AppMotion::setUserReduced(false);
}
BENCHMARK(BM_UnitHubOpeningSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8);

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
