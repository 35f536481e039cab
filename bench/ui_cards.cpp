// The news ticker's per-frame work (offset step, band layout and repaint of the band), the
// ticker widget running for a second beside a floor, and the solid segmented tabs laid out for
// six labels.
#include "models/font_settings.h"
#include "ui/cards/news_ticker.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/platform/app_fonts.h"
#include "ui/theme/app_theme.h"

#include "frame_floor.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace orva;
using namespace orva::ui;

namespace {

const QList<NewsTickerItem>& benchNews() {
    static const QList<NewsTickerItem> items{
        {QStringLiteral("نتائج البكالوريا يوم 15 جويلية"), std::nullopt},
        {QStringLiteral("درس جديد في البصريات الهندسية"), QUrl(QStringLiteral("https://a.dz/1"))},
        {QStringLiteral("مسابقة الفيزياء الوطنية: التسجيل مفتوح"), std::nullopt},
        {QStringLiteral("تحديث التطبيق متاح الآن"), QUrl(QStringLiteral("https://a.dz/2"))}};
    return items;
}

void BM_TickerFrame(benchmark::State& state) {
    const AppTheme theme = AppTheme::light({});
    QImage target(360, 48, QImage::Format_ARGB32_Premultiplied);
    qreal offset = 0;
    const qreal copy = layoutNewsTicker(360, benchNews(), 0, Qt::RightToLeft, theme).copyWidth;
    for (auto _ : state) {
        offset = advanceTicker(offset, 1.0 / 60, copy);
        const NewsTickerState s =
            layoutNewsTicker(360, benchNews(), offset, Qt::RightToLeft, theme);
        QPainter p(&target);
        paintNewsTicker(p, s);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_TickerFrame)->Unit(benchmark::kMicrosecond);

// Qt's animation clock moved by hand, one 60 Hz frame at a time.
class FrameClock : public QAnimationDriver {
public:
    FrameClock() { install(); }
    ~FrameClock() override { uninstall(); }
    void step(qint64 ms) {
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }
    qint64 elapsed() const override { return m_now; }

private:
    qint64 m_now = 0;
};

// The ticker at rest on the home tab: the widget in a 360 × 48 window, driven for one second of
// its clock at 60 frames (each frame painted and flushed), beside a floor in the same run: the
// same window repainting the running part each frame from a picture drawn beforehand.
// `core_pct` is the ticker's processor time per second of running, in % of one core.
void BM_TickerWidgetSecond(benchmark::State& state) {
    FrameClock clock;
    NewsTicker ticker(benchNews(), {});
    ticker.setLayoutDirection(Qt::RightToLeft);
    ticker.resize(360, 48);
    ticker.show();
    clock.step(16);
    const QRect running = ticker.state().running.toAlignedRect();
    bench::PictureRegions floor(ticker.grab().toImage());
    floor.resize(360, 48);
    floor.show();
    bench::FrameTimes shown, base;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            shown.frame(&ticker, [&] { clock.step(f % 3 == 2 ? 16 : 17); });
            base.frame(&floor, [&] { floor.update(running); });
        }
    }
    bench::reportAgainstFloor(state, shown, base);
    state.counters["core_pct"] = shown.cpuMs / double(state.iterations()) / 10;
    state.counters["floor_core_pct"] = base.cpuMs / double(state.iterations()) / 10;
}
BENCHMARK(BM_TickerWidgetSecond)->Unit(benchmark::kMillisecond);

void BM_SolidTabsLayout(benchmark::State& state) {
    const AppTheme theme = AppTheme::light({});
    SegmentedTabsInput in;
    for (const char* l : {"البيانات", "القراءات", "النظرية", "التجربة", "الأسئلة", "الملخص"})
        in.labels << QString::fromUtf8(l);
    in.insets = QMargins(16, 0, 16, 0);
    for (auto _ : state) {
        const auto s = layoutSegmentedTabs(360, in, Qt::RightToLeft, theme);
        benchmark::DoNotOptimize(s.segments.data());
    }
}
BENCHMARK(BM_SolidTabsLayout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
