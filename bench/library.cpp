// The library's recent activity: the latest attempt of each quiz and run of each experiment,
// newest first, picked from an overview of 1,000 attempts and 1,000 lab runs. Then the saved
// tab (offscreen, on the test fakes) with 50, 200 and 800 favourites and as many review marks:
// built and laid out, the cost of a row at 800 against one at 50, and a mark or a favourite
// removed and put back as its undo does.
#include "core/run_task.h"
#include "features/library/library_rules.h"
#include "features/library/saved_tab.h"
#include "providers/favorites_notifier.h"
#include "providers/review_marks_notifier.h"
#include "shell/study_graph.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"
#include "ui/theme/app_motion.h"

#include "frame_floor.h"
#include "widget_bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orva;

namespace {

models::LibraryData bigOverview() {
    models::LibraryData data;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    for (int i = 0; i < 1000; ++i) {
        models::QuizAttemptSummary a;
        a.id = i;
        // A quarter are practice attempts; the others spread over 200 quizzes.
        if (i % 4)
            a.quizId = i % 200;
        a.source = i % 4 ? QStringLiteral("quiz") : QStringLiteral("practice");
        a.title = QStringLiteral("Quiz %1").arg(i % 200);
        a.submittedAt = start.addSecs((i * 7919) % 100000);
        data.recentAttempts << a;
        models::LabRunSummary r;
        r.id = i;
        r.experimentId = i % 150;
        r.slug = i % 3 ? QStringLiteral("exp-%1").arg(i % 150) : QString();
        r.title = QStringLiteral("Run %1").arg(i % 150);
        r.finished = i % 2;
        if (i % 10)
            r.createdAt = start.addSecs((i * 104729) % 100000);
        data.labRuns << r;
    }
    return data;
}

void BM_RecentActivity1000x1000(benchmark::State& state) {
    const models::LibraryData data = bigOverview();
    for (auto _ : state)
        benchmark::DoNotOptimize(features::library::recentActivity(data));
}
BENCHMARK(BM_RecentActivity1000x1000)->Unit(benchmark::kMicrosecond);

providers::ReviewMark markOf(int i) {
    providers::ReviewMark m;
    m.lessonId = 1000 + i;
    m.sectionIndex = i % 3;
    m.unitId = 7;
    m.lessonTitle = QStringLiteral("الدرس %1").arg(i);
    m.sectionTitle = QStringLiteral("الجزء %1").arg(i % 3 + 1);
    m.markedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i * 60, Qt::UTC);
    return m;
}

// A pupil with `n` favourites of every type and `n` marked sections.
struct SavedGraph {
    test::study::StudyGraph graph{test::study::studyPupil(1)};
    std::unique_ptr<ui::PageNavigator> navigator;
    QList<models::FavoriteItem> favorites;

    explicit SavedGraph(int n) {
        for (int i = 0; i < n; ++i) {
            models::FavoriteItem f;
            f.type = models::FavoriteType(i % 6);
            f.id = i + 1;
            f.title = QStringLiteral("العنصر %1").arg(i);
            f.subtitle = QStringLiteral("الوحدة %1").arg(i % 8);
            f.slug = QStringLiteral("exp-%1").arg(i);
            favorites << f;
        }
        graph.api->answer(QStringLiteral("favorites"), favorites);
        auto marks = graph.container->notifierHandle(providers::reviewMarksProvider);
        for (int i = 0; i < n; ++i)
            test::runTask(marks->toggle(markOf(i)));
    }
    features::library::SavedTab* open() {
        features::library::SavedTab* tab = nullptr;
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("library"), [&tab](ui::ScreenContext& c) {
                            tab = new features::library::SavedTab(c);
                            return static_cast<QWidget*>(tab);
                        }});
        navigator->resize(420, 760);
        navigator->show();
        graph.settle();
        return tab;
    }
    void close() {
        navigator.reset();
        QApplication::processEvents();
    }
};

// Processor time of one opening of the tab, in ms.
double openOnce(SavedGraph& g) {
    const double start = bench::threadCpuMs();
    g.open();
    const double spent = bench::threadCpuMs() - start;
    g.close();
    return spent;
}

// Each iteration opens the tab over `n` favourites and `n` marks; "item" is the time per row.
void BM_SavedTabBuild(benchmark::State& state) {
    const int n = int(state.range(0));
    SavedGraph g(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.open());
        g.close();
    }
    state.counters["item"] = benchmark::Counter(
        2.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SavedTabBuild)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// The cost of a row at 800 + 800 against one at 50 + 50, both taken in the same run, turn
// about, so that the machine's load weighs on both alike.
void BM_SavedTabBuildPerRowRatio(benchmark::State& state) {
    SavedGraph small(50), large(800);
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        smallMs += openOnce(small);
        largeMs += openOnce(large);
    }
    const double perSmall = smallMs / 100, perLarge = largeMs / 1600;
    state.counters["row_us_50"] = 1000 * perSmall / double(state.iterations());
    state.counters["row_us_800"] = 1000 * perLarge / double(state.iterations());
    state.counters["ratio"] = perLarge / perSmall;
}
BENCHMARK(BM_SavedTabBuildPerRowRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

// Undo puts the removed mark back through the notifier; the tab lists it in its place again.
void removeAndUndo(benchmark::State& state, int index) {
    const int n = int(state.range(0));
    SavedGraph g(n);
    g.open();
    auto marks = g.graph.container->notifierHandle(providers::reviewMarksProvider);
    const providers::ReviewMark mark = markOf(index < 0 ? n + index : index);
    for (auto _ : state) {
        test::runTask(marks->toggle(mark));
        g.graph.settle();
        test::runTask(marks->toggle(mark));
        g.graph.settle();
    }
}

// A mark in the middle of the list, out of view.
void BM_SavedTabRemoveAndUndoAMark(benchmark::State& state) {
    removeAndUndo(state, int(state.range(0)) / 2);
}
BENCHMARK(BM_SavedTabRemoveAndUndoAMark)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

// The newest mark, the first row in view: its row goes and is built again, the rows below it
// move up and back.
void BM_SavedTabRemoveAndUndoTheTopMark(benchmark::State& state) {
    removeAndUndo(state, -1);
}
BENCHMARK(BM_SavedTabRemoveAndUndoTheTopMark)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

// A favourite taken away and added back; the list is read again for its full record, as the
// undo does.
void BM_SavedTabRemoveAndUndoAFavourite(benchmark::State& state) {
    const int n = int(state.range(0));
    SavedGraph g(n);
    g.open();
    auto favorites = g.graph.container->notifierHandle(providers::favoritesProvider);
    const models::FavoriteItem item = g.favorites[n / 2];
    for (auto _ : state) {
        test::runTask(favorites->toggle(item.type, item.id));
        g.graph.settle();
        test::runTask(favorites->toggle(item.type, item.id, item.title));
        g.graph.container->invalidate(providers::favoritesProvider);
        g.graph.settle();
    }
}
BENCHMARK(BM_SavedTabRemoveAndUndoAFavourite)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::runWidgetBenchmarks(argc, argv,
                                            [] { orva::ui::AppMotion::setPlatformReduced(true); });
}
