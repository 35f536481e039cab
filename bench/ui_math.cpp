// The math engine over the formula corpus: parse and lay out without a cache (cold), look up
// in a filled cache, and paint.
#include "ui/math/math_font.h"
#include "ui/math/math_layout_cache.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace orva::math;

namespace {

// The file is read on the first call and the list is kept, so later calls only share it. A file
// that cannot be opened gives an empty list, which main() turns into an error.
QStringList corpus() {
    static const QStringList formulas = [] {
        QStringList list;
        QFile file(QStringLiteral(ORVA_FORMULA_CORPUS));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            while (!in.atEnd()) {
                const QString line = in.readLine().trimmed();
                // The line is trimmed before this test, so blank lines and indented lines starting
                // with # are skipped too.
                if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                    list.append(line);
            }
        }
        return list;
    }();
    return formulas;
}

// The benchmark argument picks the style: 0 is text, 1 is display.
MathLayoutOptions optionsFor(const benchmark::State& state) {
    MathLayoutOptions options;
    options.style = state.range(0) ? MathStyle::display : MathStyle::text;
    options.fontSize = 20;
    options.textFont = QFont(QStringLiteral("Noto Sans"));
    return options;
}

// The library multiplies the corpus size by the iterations, divides by the time and inverts the
// result, giving seconds per formula: 50 formulas over 10 iterations in 1 s show as 2 ms.
void perFormula(benchmark::State& state) {
    state.counters["per_formula"] =
        benchmark::Counter(double(corpus().size()), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// Parse and lay out every formula as if never seen (the font's glyph data stays warm, as it
// does in the running application).
void BM_MathLayoutCold(benchmark::State& state) {
    const auto font = MathFont::systemDefault();
    const MathLayoutOptions options = optionsFor(state);
    for (auto _ : state) {
        // A new cache in each pass keeps earlier passes from supplying results, while the font,
        // obtained once above, is shared by all of them.
        MathLayoutCache cache(font);
        for (const QString& tex : corpus())
            benchmark::DoNotOptimize(cache.layout(tex, options));
    }
    perFormula(state);
}
BENCHMARK(BM_MathLayoutCold)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MathLayoutCached(benchmark::State& state) {
    MathLayoutCache cache(MathFont::systemDefault());
    const MathLayoutOptions options = optionsFor(state);
    // The filling pass must use the same options as the timed loop, or the loop would measure
    // layouts instead of lookups.
    for (const QString& tex : corpus())
        cache.layout(tex, options);
    for (auto _ : state) {
        for (const QString& tex : corpus())
            benchmark::DoNotOptimize(cache.layout(tex, options));
    }
    perFormula(state);
}
BENCHMARK(BM_MathLayoutCached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Painting laid-out formulas into an antialiased image, one after another.
void BM_MathPaint(benchmark::State& state) {
    MathLayoutCache cache(MathFont::systemDefault());
    const MathLayoutOptions options = optionsFor(state);
    QList<MathBox> boxes;
    // std::get throws if the layout produced something other than a box, so each corpus line must
    // be a formula the engine can lay out.
    for (const QString& tex : corpus())
        boxes.append(std::get<MathBox>(cache.layout(tex, options)));
    QImage image(1200, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The image is cleared once per pass, not per formula, so the formulas are painted over
        // one another and the cost of clearing is spread across them.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const MathBox& box : boxes)
            box.paint(painter, QPointF(10, 100), Qt::black);
    }
    perFormula(state);
}
BENCHMARK(BM_MathPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Loading the font from its file and reading its MATH table, once per process in the app.
void BM_MathFontLoad(benchmark::State& state) {
    // Takes the first candidate that exists, or an empty path if none does. The search stays
    // outside the timing.
    const QString path = [] {
        for (const QString& p : MathFont::candidatePaths()) {
            if (QFile::exists(p))
                return p;
        }
        return QString();
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(MathFont::fromFile(path));
}
BENCHMARK(BM_MathFontLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, and without a check, so it replaces any platform
    // the user has chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // This stops the run with exit code 1 before any benchmark starts. It also reads the corpus
    // here, so the file access does not fall into a timed loop.
    if (!MathFont::systemDefault() || corpus().isEmpty()) {
        std::fprintf(stderr, "bench_ui_math: needs the math font and the corpus\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
