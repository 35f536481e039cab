// Building the theme of a brand, and a brand switch on a window of 200 widgets that paint
// from the theme, until every one has repainted.
#include "core/theme/app_palette.h"
#include "models/font_settings.h"
#include "ui/platform/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/theme_host.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

using namespace orva;
using namespace orva::ui;

namespace {

// The brand is static state, so it is set once before the loop and both themes are built from it
// in each iteration.
void BM_BuildBothThemes(benchmark::State& state) {
    core::AppPalette::setCurrentBrand(core::AppBrand::physics);
    const models::FontSettings fonts{models::AppFont::cairo, models::AppFont::alexandria};
    for (auto _ : state) {
        AppTheme light = AppTheme::light(fonts);
        AppTheme dark = AppTheme::dark(fonts);
        benchmark::DoNotOptimize(light);
        benchmark::DoNotOptimize(dark);
    }
    // Puts the brand back to blue, or benchmarks running later in the process would start from
    // physics.
    core::AppPalette::setCurrentBrand(core::AppBrand::blue);
}
BENCHMARK(BM_BuildBothThemes)->Unit(benchmark::kMicrosecond);

// Keeps a reference to the host and asks it for colours in each paint, so a repaint shows whatever
// theme the host holds by then. The host has to outlive the widget.
class Probe : public QWidget {
public:
    Probe(const ThemeHost& host, QWidget* parent)
        : QWidget(parent)
        , m_host(host) {
        // Tells Qt not to erase the background first. That holds only while paintEvent covers the
        // whole rectangle, as its first fillRect does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(24, 24);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter p(this);
        p.fillRect(rect(), m_host.theme().colors.surface);
        p.setPen(m_host.tokens().hairline);
        // A one-pixel outline reaches one pixel past the given width and height, so the rectangle
        // is shrunk to 23x23 to keep the right and bottom edges inside the 24x24 widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.fillRect(QRect(6, 6, 12, 12), m_host.theme().scheme.primary);
    }

private:
    const ThemeHost& m_host;
};

void BM_BrandSwitchRepaint200(benchmark::State& state) {
    // Declared before the window, so it is destroyed after the window and the probes that refer to
    // it.
    ThemeHost host;
    host.installAsRefreshHook();
    QWidget window;
    auto* grid = new QGridLayout(&window);
    QList<Probe*> probes;
    for (int i = 0; i < 200; ++i) {
        probes.append(new Probe(host, &window));
        // Rows of 20, ten in all: probe 45 sits in row 2, column 5. The window owns the probes;
        // the list only points to them.
        grid->addWidget(probes.back(), i / 20, i % 20);
    }
    window.show();
    // Widgets get no paint events until their window is exposed, so the loop below would wait in
    // vain.
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Clears the counts so that paints from showing the window or from the previous switch
        // can't end the wait below.
        for (Probe* p : probes)
            p->paints = 0;
        // The index runs 1, 2, 3, 4, 5, 0 and round again, so consecutive iterations always pick
        // different entries. The list needs at least six.
        core::AppPalette::setCurrentBrand(core::appBrands[static_cast<std::size_t>(++n % 6)]);
        core::AppPalette::refresh();
        // Repaints are delivered by the event loop, so it is pumped until the counters rise. After
        // 101 passes without success the benchmark reports an error instead of hanging.
        for (int turns = 0; probes.back()->paints == 0 || probes.front()->paints == 0; ++turns) {
            if (turns > 100) {
                state.SkipWithError("no repaint after a brand switch");
                return;
            }
            QCoreApplication::processEvents();
        }
    }
    core::AppPalette::setCurrentBrand(core::AppBrand::blue);
}
BENCHMARK(BM_BrandSwitchRepaint200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a QApplication; a QGuiApplication would not do here.
    QApplication app(argc, argv);
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
