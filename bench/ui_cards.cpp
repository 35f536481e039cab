// The news ticker's per-frame work (offset step, band layout and repaint of the band) and the
// solid segmented tabs laid out for six labels.
#include "models/font_settings.h"
#include "ui/cards/news_ticker.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/platform/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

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
    QGuiApplication app(argc, argv);
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
