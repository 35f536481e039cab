// One turn of a 360 × 480 flash card (each frame of its 300 ms on a hand-driven animation clock:
// the pictures taken at its start, then the turned picture drawn), and the reviews hub built and
// laid out at the service's caps (200 summaries, 100 mind maps, 50 decks), offscreen on the
// test fakes.
#include "features/reviews/flashcards_views.h"
#include "features/reviews/reviews_hub_screen.h"
#include "features/reviews/widgets/flip_card.h"
#include "reviews/reviews_graph.h"
#include "ui/manual_animation_driver.h"
#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"

#include "widget_bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

using namespace orva;
using features::reviews::CardFace;
using features::reviews::FlipCard;

namespace {

using Clock = std::chrono::steady_clock;

// The calling thread's processor time, ms: a frame's own cost, whatever the machine's load.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

models::Flashcard benchCard() {
    models::Flashcard c;
    c.id = 1;
    c.front = QStringLiteral("ما هي العلاقة بين التوتر وشدة التيار في ناقل أومي؟");
    c.back = QStringLiteral("يتناسب التوتر طرداً مع الشدة: $U = R \\cdot I$، حيث $R$ المقاومة.");
    c.hint = QStringLiteral("قانون أوم");
    return c;
}

void BM_FlipCardTurn(benchmark::State& state) {
    ui::ManualAnimationDriver animations;
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(360, 480);
    const models::Flashcard card = benchCard();
    auto* flip =
        new FlipCard(new CardFace(card, false), new CardFace(card, true), false, {}, &window);
    flip->resize(360, 480);
    window.show();
    QApplication::processEvents();
    QImage frame(QSize(360, 480), QImage::Format_ARGB32_Premultiplied);
    constexpr int step = 16;
    double total = 0, worst = 0, firstTurnFirstFrame = 0, firstTurnFirstFrameCpu = 0,
           laterFirstFrames = 0, worstCpu = 0;
    int frames = 0, turns = 0;
    bool flipped = false;
    for (auto _ : state) {
        flipped = !flipped;
        // The first frame takes the faces' pictures.
        auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        flip->setFlipped(flipped);
        flip->render(&frame);
        double ms = msSince(start);
        const double cpuMs = threadCpuMs() - cpuStart;
        worstCpu = std::max(worstCpu, cpuMs);
        total += ms;
        worst = std::max(worst, ms);
        ++frames;
        // The very first turn's first frame (the faces never drawn before) apart from the rest.
        if (turns++ == 0) {
            firstTurnFirstFrame = ms;
            firstTurnFirstFrameCpu = cpuMs;
        } else
            laterFirstFrames = std::max(laterFirstFrames, ms);
        for (int t = step; t <= FlipCard::turnMs; t += step) {
            animations.advanceBy(step);
            start = Clock::now();
            const double frameCpuStart = threadCpuMs();
            flip->render(&frame);
            ms = msSince(start);
            worstCpu = std::max(worstCpu, threadCpuMs() - frameCpuStart);
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
        animations.advanceBy(step);
    }
    state.counters["frame_mean_ms"] = total / frames;
    state.counters["frame_worst_ms"] = worst;
    state.counters["first_turn_first_frame_ms"] = firstTurnFirstFrame;
    state.counters["first_turn_first_frame_cpu_ms"] = firstTurnFirstFrameCpu;
    // Wall figures on a loaded machine include time the thread waited for a core.
    state.counters["frame_worst_cpu_ms"] = worstCpu;
    state.counters["later_first_frames_worst_ms"] = laterFirstFrames;
}
BENCHMARK(BM_FlipCardTurn)->Unit(benchmark::kMillisecond);

models::ReviewsHub hubAtCaps() {
    models::ReviewsHub hub;
    for (int i = 0; i < 200; ++i) {
        models::SummaryListItem s;
        s.id = i + 1;
        s.title = QStringLiteral("ملخص الدرس %1").arg(i + 1);
        hub.summaries << s;
    }
    for (int i = 0; i < 100; ++i) {
        models::SummaryListItem m;
        m.id = 1000 + i;
        m.kind = models::SummaryKind::mindmap;
        m.title = QStringLiteral("خريطة الوحدة %1").arg(i + 1);
        hub.mindmaps << m;
    }
    for (int i = 0; i < 50; ++i) {
        models::FlashcardDeck d;
        d.unitId = i + 1;
        d.unitNumber = i + 1;
        d.unitTitle = QStringLiteral("الوحدة %1").arg(i + 1);
        d.cardsCount = 20;
        d.dueCount = i % 3;
        d.newCount = i % 2;
        hub.flashcardDecks << d;
    }
    hub.dailyChallenge.status = models::DailyStatus::available;
    hub.dailyChallenge.questionsCount = 5;
    hub.mistakesCount = 12;
    return hub;
}

void BM_HubAtCaps(benchmark::State& state) {
    test::reviews::ReviewsGraph graph;
    graph.api->answer(QStringLiteral("reviews"), hubAtCaps());
    for (auto _ : state) {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(420, 900);
        auto* screen = new features::reviews::ReviewsHubScreen(*graph.context, std::nullopt);
        screen->setParent(&window);
        screen->resize(window.size());
        window.show();
        // The hub arrives, is built, laid out and painted once.
        while (screen->body() != features::reviews::ReviewsHubScreen::Body::content)
            graph.settle();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_HubAtCaps)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::runWidgetBenchmarks(argc, argv);
}
