// One second of the quiz player's clock on a timed paper of 40 questions (offscreen, 420 x 860,
// the player pushed on a page navigator over the scripted backend of its tests): the session
// publishes its new elapsed time, the player recomputes the 40 cells, the bars and the hint,
// hands the question view nothing new, and the window repaints what changed. `per_tick_us` is
// the mean processor time from the tick to the end of that repaint; `views_built` counts the
// question views built during the run (the tick must build none), `pill_paints` and
// `view_paints` the repaints per tick of the timer pill (the repaint did happen) and of the
// question view (it should not).
#include "core/async/post_frame.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/quiz_routes.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_top_bar.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "scripted_quiz_api.h"
#include "state/provider_container.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/platform/app_fonts.h"
#include "ui/screen/screen_context.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace orva;

namespace {

double playerCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void BM_PlayerTick40(benchmark::State& state) {
    core::AppMotion::setUserReduced(true);
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    auto prefs = std::make_shared<core::PrefsLocalStore>();
    auto api = std::make_shared<test::ScriptedQuizApi>(clock);
    core::ManualPostFrameScheduler frames;
    state::ProviderContainer container(
        {providers::localStoreProvider.overrideWithValue(prefs),
         providers::clockProvider.overrideWithValue(&clock),
         providers::physicsApiProvider.overrideWithValue(api),
         providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(7)),
         features::quiz::quizDataInvalidatorProvider.overrideWithValue(
             [](state::ProviderContainer&, bool, std::optional<qint64>) {})},
        &clock);
    ui::ScreenContext context(container, frames);
    features::quiz::installQuizRoutes(context.routes);

    models::Quiz quiz;
    quiz.id = 5;
    for (qint64 id = 1; id <= 40; ++id)
        quiz.questions.append(test::question(id));
    quiz.timeLimitSeconds = 24 * 3600;
    api->answer("quiz", quiz);
    const models::QuizLaunch launch{models::QuizSource::quiz, 5, models::QuizModeArg::practice,
                                    std::nullopt};

    ui::PageNavigator navigator(
        context, &ui::rootNavigatorKey(),
        ui::AppPage{QStringLiteral("home"),
                    [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
    navigator.resize(420, 860);
    navigator.show();
    auto opened = navigator.push(ui::Routes::quizPlayer(launch));
    const auto settle = [&] {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            clock.flush();
        }
    };
    settle();
    auto* player = dynamic_cast<features::quiz::QuizPlayerScreen*>(navigator.topPage());
    auto* session = container.notifierHandle(features::quiz::quizSessionProvider(launch)).get();
    if (!player || !session || !player->topBar() || !player->topBar()->timer()) {
        state.SkipWithError("the player did not open on a timed paper");
        return;
    }
    // Some of each kind of cell, the current question answered.
    for (qint64 id = 1; id <= 12; ++id)
        session->setAnswer(id, test::choice(QStringLiteral("a")));
    session->goTo(6);
    settle();

    PaintCounter counter, viewCounter;
    player->topBar()->timer()->installEventFilter(&counter);
    player->questionView()->installEventFilter(&viewCounter);
    const int builtBefore = player->viewsBuilt();
    double cpu = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        const double start = playerCpuSeconds();
        clock.advance(core::Millis(1000));
        QCoreApplication::processEvents();
        cpu += playerCpuSeconds() - start;
        ++ticks;
    }
    state.counters["per_tick_us"] = ticks ? cpu / double(ticks) * 1e6 : 0;
    state.counters["views_built"] = player->viewsBuilt() - builtBefore;
    state.counters["pill_paints"] = ticks ? double(counter.paints) / double(ticks) : 0;
    state.counters["view_paints"] = ticks ? double(viewCounter.paints) / double(ticks) : 0;
    player->topBar()->timer()->removeEventFilter(&counter);
    player->questionView()->removeEventFilter(&viewCounter);
    core::AppMotion::setUserReduced(false);
}
BENCHMARK(BM_PlayerTick40)->Unit(benchmark::kMillisecond)->Iterations(2000);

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
