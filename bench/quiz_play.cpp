// The quiz result and review screens (offscreen, 440 × 860, light theme):
// - BM_ResultFrame: one frame of the result of an excellent attempt while the score ring fills
//   and the confetti flies: the animation clock steps 16 ms, then the whole window is drawn
//   into an image. The screen is built afresh (untimed) once the burst is over, so every timed
//   frame has the ring moving or particles in the air; `particles` is their mean number.
// - BM_ResultFrameWindow: the same frames through the window's backing store (only what Qt marks
//   dirty is painted and flushed), each followed by the floor's: a still picture of the screen in
//   a window of the same size, of which only the ring and the particles' boxes (where they were
//   and where they are) are painted again. `ratio_cpu`: processor time per frame over the floor's.
// - BM_ReviewBuild50: the review of a 50-verdict attempt handed its result, built and laid out
//   until shown (50 locked question cards with their verdict cards).
// - BM_ReviewFilterSwitch: on that review, the wrong filter and back to all (two list builds).
#include "core/async/post_frame.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "features/quiz/quiz_result_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/widgets/score_ring.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/manual_animation_driver.h"
#include "ui/platform/app_fonts.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/confetti_burst.h"

#include "frame_floor.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace orva;

namespace {

struct PlayBenchGraph {
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    core::ManualPostFrameScheduler frames;
    state::ProviderContainer container{
        std::initializer_list<state::Override>{providers::localStoreProvider.overrideWithValue(
                                                   std::make_shared<core::PrefsLocalStore>()),
                                               providers::clockProvider.overrideWithValue(&clock)},
        &clock};
    ui::ScreenContext context{container, frames};
};

models::QuizQuestion playBenchQuestion(qint64 id) {
    models::QuizQuestion q;
    q.id = id;
    q.type = models::QuestionType::singleChoice;
    q.stem = QStringLiteral("ماذا يحدث لسرعة جسم لا تؤثر عليه أي قوة؟");
    q.points = 1;
    Json items = Json::array();
    for (const char* key : {"a", "b", "c", "d"})
        items.push_back({{"key", key}, {"role", "option"}, {"text", "تزداد السرعة بانتظام"}});
    q.payload = Json::object();
    q.payload["items"] = items;
    return q;
}

models::QuizAttemptResult playBenchResult(int count) {
    models::QuizAttemptResult r;
    r.id = 41;
    r.title = QStringLiteral("الحركة المستقيمة");
    r.percent = 90;
    r.passed = true;
    r.score = 9;
    r.maxScore = 10;
    r.questionsCount = count;
    r.correctCount = count - count / 5;
    r.durationSeconds = 400;
    QList<models::QuestionVerdict> verdicts;
    for (int i = 1; i <= count; ++i) {
        models::QuestionVerdict v;
        v.questionId = i;
        v.type = models::QuestionType::singleChoice;
        v.correct = i % 5 != 0;
        v.scoreFraction = v.correct ? 1 : 0;
        v.points = 1;
        v.answer = Json{{"selected", {"a"}}};
        models::QuestionReveal reveal;
        reveal.key = {{"correct", {v.correct ? "a" : "b"}}};
        v.reveal = reveal;
        verdicts << v;
    }
    r.results = verdicts;
    return r;
}

QList<models::QuizQuestion> playBenchQuestions(int count) {
    QList<models::QuizQuestion> out;
    for (int i = 1; i <= count; ++i)
        out << playBenchQuestion(i);
    return out;
}

void BM_ResultFrame(benchmark::State& state) {
    core::AppMotion::setUserReduced(false);
    ui::ManualAnimationDriver clock;
    PlayBenchGraph g;
    const models::QuizLaunch launch{models::QuizSource::quiz, 5, models::QuizModeArg::practice,
                                    std::nullopt};
    QImage frame(440, 860, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<features::quiz::QuizResultScreen> screen;
    const auto rebuild = [&] {
        state.PauseTiming();
        screen.reset();
        screen = std::make_unique<features::quiz::QuizResultScreen>(
            g.context, playBenchResult(10), playBenchQuestions(10), launch, false);
        screen->resize(440, 860);
        screen->show();
        QApplication::processEvents();
        clock.advanceBy(0);
        state.ResumeTiming();
    };
    qint64 frames = 0, particles = 0;
    for (auto _ : state) {
        if (!screen || !screen->confetti() || !screen->confetti()->isPlaying())
            rebuild();
        clock.advanceBy(16);
        screen->render(&frame);
        particles += screen->confetti()->field().particles().size();
        ++frames;
    }
    state.counters["particles"] = frames ? double(particles) / double(frames) : 0;
}
BENCHMARK(BM_ResultFrame)->Unit(benchmark::kMillisecond);

// Where the particles of `burst` lie, in `screen`'s coordinates.
QRegion particleBoxes(const ui::ConfettiBurst* burst, const QWidget* screen) {
    QRegion region;
    const QPoint offset = burst->mapTo(screen, QPoint(0, 0));
    for (const ui::ConfettiParticle& p : burst->field().particles()) {
        const qreal r = std::hypot(p.size.width(), p.size.height()) / 2 + 1;
        region += QRectF(p.position - QPointF(r, r), QSizeF(2 * r, 2 * r))
                      .toAlignedRect()
                      .translated(offset);
    }
    return region;
}

void BM_ResultFrameWindow(benchmark::State& state) {
    core::AppMotion::setUserReduced(false);
    ui::ManualAnimationDriver clock;
    PlayBenchGraph g;
    const models::QuizLaunch launch{models::QuizSource::quiz, 5, models::QuizModeArg::practice,
                                    std::nullopt};
    std::unique_ptr<features::quiz::QuizResultScreen> screen;
    std::unique_ptr<bench::PictureRegions> floor;
    const auto rebuild = [&] {
        screen.reset();
        screen = std::make_unique<features::quiz::QuizResultScreen>(
            g.context, playBenchResult(10), playBenchQuestions(10), launch, false);
        screen->resize(440, 860);
        screen->show();
        QApplication::processEvents();
        clock.advanceBy(0);
        bench::syncWindow(screen.get());
        if (!floor) {
            QImage picture(screen->size(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&picture);
            screen->render(&p);
            p.end();
            floor = std::make_unique<bench::PictureRegions>(picture);
            floor->resize(screen->size());
            floor->show();
            bench::syncWindow(floor.get());
        }
    };
    bench::FrameTimes floorTimes, screenTimes;
    qint64 particles = 0, paintedPx = 0, paints = 0;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            if (!screen || !screen->confetti() || !screen->confetti()->isPlaying())
                rebuild();
            const QRect ring(screen->ring()->mapTo(screen.get(), QPoint(0, 0)),
                             screen->ring()->size());
            QRegion changed = particleBoxes(screen->confetti(), screen.get()) + ring;
            {
                bench::PaintTally tally(screen.get());
                screenTimes.frame(screen.get(), [&] { clock.advanceBy(16); });
                paintedPx += tally.pixels;
                paints += tally.paints;
            }
            changed += particleBoxes(screen->confetti(), screen.get());
            particles += screen->confetti()->field().particles().size();
            floorTimes.frame(floor.get(), [&] { floor->update(changed); });
        }
    }
    const double frames = double(screenTimes.frames);
    state.counters["particles"] = double(particles) / frames;
    reportAgainstFloor(state, screenTimes, floorTimes);
    state.counters["paint_kpx"] = double(paintedPx) / 1e3 / frames;
    state.counters["paints"] = double(paints) / frames;
}
BENCHMARK(BM_ResultFrameWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReviewBuild50(benchmark::State& state) {
    core::AppMotion::setUserReduced(true);
    PlayBenchGraph g;
    const auto result = playBenchResult(50);
    const auto questions = playBenchQuestions(50);
    for (auto _ : state) {
        features::quiz::QuizReviewScreen review(g.context, 41, result, questions);
        review.resize(440, 860);
        review.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(review.items().size());
    }
}
BENCHMARK(BM_ReviewBuild50)->Unit(benchmark::kMillisecond);

void BM_ReviewFilterSwitch(benchmark::State& state) {
    core::AppMotion::setUserReduced(true);
    PlayBenchGraph g;
    features::quiz::QuizReviewScreen review(g.context, 41, playBenchResult(50),
                                            playBenchQuestions(50));
    review.resize(440, 860);
    review.show();
    QApplication::processEvents();
    for (auto _ : state) {
        review.setFilter(features::quiz::ReviewFilter::wrong);
        QApplication::processEvents();
        review.setFilter(features::quiz::ReviewFilter::all);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ReviewFilterSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
