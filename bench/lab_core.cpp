// The lab's own work around the engine: one frame of the experiment controller at speed 4
// (48 fixed steps, the scene moved and the events drained) for each of the sixteen
// experiments; one cover picture per slug at the header size of a 375 px screen (343 × 193,
// pixel ratio 2); 50 symbol texts laid out; the RLC circuit's u_C chart at its fullest (three
// series of 900 points) laid out and painted at 360 × 220; and one UI tick of the readouts panel
// and the live card following a running RLC circuit whose values all changed since the last.
#include "data/physics_api_operations.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/controllers/lab_run_recorder.h"
#include "features/lab/views/lab_chart_view.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/widgets/lab_cover_art.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/registry.h"

#include <QApplication>
#include <QImage>

#include <cmath>

#include <benchmark/benchmark.h>

using namespace orva;
using namespace orva::features::lab;
using namespace std::chrono_literals;

namespace orva::data {
namespace {

template <class R> Task<R> labBenchAnswer() {
    if constexpr (std::is_void_v<R>)
        co_return;
    else
        co_return R{};
}

// Answers every call at once with an empty value: runs are "queued".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class LabBenchApi final : public PhysicsApi {
public:
#define ORVA_LAB_BENCH_OP(Result, name, params, args)                                              \
    Task<Result> name params override {                                                            \
        return labBenchAnswer<Result>();                                                           \
    }
    ORVA_PHYSICS_API_OPERATIONS(ORVA_LAB_BENCH_OP)
#undef ORVA_LAB_BENCH_OP
};
#pragma GCC diagnostic pop

} // namespace
} // namespace orva::data

namespace {

struct LabBenchTimers final : core::TimerSource {
    TimerId startTimer(core::Millis, std::function<void()>) override { return ++next; }
    void cancelTimer(TimerId) override {}
    TimerId next = 0;
};

void BM_LabControllerTick(benchmark::State& state) {
    const auto& entry = experiments::ExperimentRegistry::entries()[size_t(state.range(0))];
    LabBenchTimers timers;
    auto recorder = std::make_shared<const LabRunRecorder>(std::make_shared<data::LabBenchApi>(),
                                                           std::function<void()>());
    models::ExperimentDetail detail;
    detail.slug = entry.slug.toString();
    ExperimentController controller(detail, entry.create(), recorder, timers);
    state.SetLabel(detail.slug.toStdString());
    controller.cycleSpeed(); // 2
    controller.cycleSpeed(); // 4
    std::chrono::microseconds now{0};
    controller.play();
    controller.onTick(now);
    for (auto _ : state) {
        if (!controller.playing()) {
            state.PauseTiming();
            controller.replay();
            controller.play();
            state.ResumeTiming();
        }
        now += 100ms; // capped frame: 0.1 s × 4 = 48 steps
        controller.onTick(now);
    }
}
BENCHMARK(BM_LabControllerTick)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);

void BM_LabCoverArt(benchmark::State& state) {
    const auto& entry = experiments::ExperimentRegistry::entries()[size_t(state.range(0))];
    const QString slug = entry.slug.toString();
    state.SetLabel(slug.toStdString());
    const QSizeF size = labCoverArtSize(375);
    for (auto _ : state) {
        auto image = renderLabCoverArt(slug, size, 2, lab3d::Brightness::light);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LabCoverArt)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

void BM_LabSymbolTexts(benchmark::State& state) {
    QStringList texts;
    for (int i = 0; i < 50; ++i)
        texts << QStringLiteral("\u0627\u0644\u062A\u0648\u062A\u0631 u_C = %1 V, v_lim, 10^{-%2}")
                     .arg(i)
                     .arg(i % 7);
    LabSymbolText view(ui::LiveText::literal(QString()), nullptr);
    for (auto _ : state) {
        int height = 0;
        for (const auto& t : texts) {
            view.setText(ui::LiveText::literal(t));
            height += view.heightForWidth(320);
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_LabSymbolTexts)->Unit(benchmark::kMillisecond);

std::unique_ptr<ExperimentController> rlcController(LabBenchTimers& timers) {
    auto recorder = std::make_shared<const LabRunRecorder>(std::make_shared<data::LabBenchApi>(),
                                                           std::function<void()>());
    models::ExperimentDetail detail;
    detail.slug = QStringLiteral("rlc-oscillations");
    return std::make_unique<ExperimentController>(
        detail, experiments::ExperimentRegistry::create(detail.slug), recorder, timers);
}

void BM_LabChartRlcUc(benchmark::State& state) {
    const auto experiment = experiments::ExperimentRegistry::create(u"rlc-oscillations");
    experiments::LabChart chart = experiment->charts().front();
    // A damped swing between its two envelopes, as a finished run leaves them.
    for (int i = 0; i < 900; ++i) {
        const double t = i * 0.02, envelope = 6 * std::exp(-t / 8);
        const double ys[3] = {envelope * std::cos(2.1 * t), envelope, -envelope};
        for (int s = 0; s < 3; ++s) {
            chart.series[s].xs << t;
            chart.series[s].ys << ys[s];
        }
    }
    LabChartView view(chart, 220, false);
    view.resize(360, 220);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.refresh();
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LabChartRlcUc)->Unit(benchmark::kMicrosecond);

void BM_LabReadoutsTick(benchmark::State& state) {
    LabBenchTimers timers;
    auto controller = rlcController(timers);
    ReadoutsPanel panel(*controller);
    panel.resize(360, 900);
    LiveReadoutCard card(*controller, 200);
    card.resize(card.sizeHint());
    controller->play();
    std::chrono::microseconds now{0};
    controller->onTick(now);
    // Between two timed ticks the run moves on 16 ms (untimed), so every value shown changes.
    for (auto _ : state) {
        state.PauseTiming();
        if (!controller->playing()) {
            controller->replay();
            controller->play();
        }
        now += 16ms;
        controller->onTick(now);
        state.ResumeTiming();
        controller->uiTick.bump();
    }
}
BENCHMARK(BM_LabReadoutsTick)->Unit(benchmark::kMicrosecond);

} // namespace

// The symbol texts are widgets, and labels are laid out with the platform's fonts.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
