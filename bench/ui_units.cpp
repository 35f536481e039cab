// The units screen of a year of 40 units (offscreen, on the test fakes, 400 × 800): scrolled
// from the top to the end and back in 40-px steps, the whole screen rendered after each step
// (the slim header fades in and out on the way). `per_frame`: the mean processor time of the
// calling thread for a step and its render; `wall_per_frame`: the same in wall time, the raster
// engine's threads included; `list_builds`: the unit list's builds during the scrolling (0:
// scrolling builds nothing); `header_flips`: how often the header was told to show or hide.
// BM_UnitsScrollWindow: the same steps through the window's backing store (only what Qt marks
// dirty is painted and flushed), beside the floor: a window of the same size scrolling a picture
// of the same list taken beforehand (the pixels shown move, the uncovered strip is drawn).
// `ratio_cpu`: the screen's processor time per frame over the floor's; `max_wall_ms`: the
// screen's longest frame; `paint_kpx`: the pixels handed to
// the screen's paint events per frame (a widget over another counts them again), in thousands.
#include "features/curriculum/units_screen.h"
#include "shell/study_graph.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"

#include "frame_floor.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace orva;
using features::curriculum::UnitsScreen;
using test::study::StudyGraph;

namespace {

models::YearDetail benchYear() {
    static const char* const domains[] = {"mechanics", "electricity", "nuclear", "chemistry",
                                          "optics",    "heat",        "waves"};
    static const char* const colors[] = {"blue", "amber", "violet", "teal", "green", "rose"};
    models::YearDetail detail;
    detail.year = test::study::schoolYear(2, "السنة الثانية ثانوي", {21});
    for (int i = 1; i <= 40; ++i) {
        models::UnitSummary u;
        u.id = i;
        u.schoolYearId = 2;
        u.number = i;
        u.title = QStringLiteral("الوحدة %1: تطور جملة ميكانيكية").arg(i);
        u.description = QStringLiteral("قوانين نيوتن وحركة السقوط الشاقولي");
        u.lessonsCount = i % 7 == 0 ? 0 : 8;
        u.completedLessonsCount = i % 9;
        u.progressPercent = (i * 13) % 101;
        u.domain = QString::fromLatin1(domains[i % 7]);
        u.color = QString::fromLatin1(colors[i % 6]);
        detail.units << u;
    }
    return detail;
}

// Runs the event loop for `ms` of wall time: entrances and the first covers finish.
void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_UnitsScrollFrame(benchmark::State& state) {
    StudyGraph graph(test::study::studyPupil(2, 21));
    graph.api->answer("year", benchYear());
    auto* screen = new UnitsScreen(*graph.context, 2, std::nullopt);
    QWidget window;
    screen->setParent(&window);
    window.resize(400, 800);
    screen->resize(window.size());
    window.show();
    graph.settle();
    runFor(1500);
    QImage frame(screen->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = screen->scrollArea()->verticalScrollBar();
    const int builds = screen->listBuilds();
    const int flips = screen->headerFlips();
    int steps = 0;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        const auto step = [&](int y) {
            bar->setValue(y);
            QApplication::processEvents();
            QPainter p(&frame);
            screen->render(&p);
            ++steps;
        };
        for (int y = 0; y <= bar->maximum(); y += 40)
            step(y);
        for (int y = bar->maximum(); y >= 0; y -= 40)
            step(y);
    }
    state.counters["per_frame"] = benchmark::Counter(
        double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["wall_per_frame"] = wall.nsecsElapsed() / 1e9 / steps;
    state.counters["frames"] = steps / double(state.iterations());
    state.counters["list_builds"] = screen->listBuilds() - builds;
    state.counters["header_flips"] = (screen->headerFlips() - flips) / double(state.iterations());
    state.counters["content_px"] = bar->maximum() + bar->pageStep();
}
BENCHMARK(BM_UnitsScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Top to end and back in 40-px steps.
QList<int> scrollSteps(int maximum) {
    QList<int> steps;
    for (int y = 0; y <= maximum; y += 40)
        steps << y;
    for (int y = maximum; y >= 0; y -= 40)
        steps << y;
    return steps;
}

void BM_UnitsScrollWindow(benchmark::State& state) {
    StudyGraph graph(test::study::studyPupil(2, 21));
    graph.api->answer("year", benchYear());
    auto* screen = new UnitsScreen(*graph.context, 2, std::nullopt);
    QWidget window;
    screen->setParent(&window);
    window.resize(400, 800);
    screen->resize(window.size());
    window.show();
    graph.settle();
    runFor(1500);
    QScrollBar* bar = screen->scrollArea()->verticalScrollBar();
    const QList<int> steps = scrollSteps(bar->maximum());

    QWidget* content = screen->scrollArea()->widget();
    QImage picture(content->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(window.palette().window().color());
    {
        QPainter p(&picture);
        content->render(&p);
    }
    bench::PictureScroller floor(picture);
    floor.resize(window.size());
    floor.show();
    bench::syncWindow(&floor);
    bench::syncWindow(&window);

    bench::FrameTimes floorTimes, screenTimes;
    bench::PaintTally tally(&window);
    for (auto _ : state) {
        for (int y : steps)
            floorTimes.frame(&floor, [&] { floor.scrollTo(y); });
        for (int y : steps)
            screenTimes.frame(&window, [&] { bar->setValue(y); });
    }
    reportAgainstFloor(state, screenTimes, floorTimes);
    state.counters["paint_kpx"] = double(tally.pixels) / 1e3 / double(screenTimes.frames);
    state.counters["paints"] = double(tally.paints) / double(screenTimes.frames);
}
BENCHMARK(BM_UnitsScrollWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::runWidgetBenchmarks(argc, argv);
}
