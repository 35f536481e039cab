// Generated covers: each motif painted at the sizes the screens use, cold (a fresh layer) and
// from the painted layer, and a list of 50 unit covers.
#include "ui/pictures/app_glyph.h"
#include "ui/pictures/cover_view.h"
#include "ui/platform/app_fonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace orva::ui;

namespace {

// The unbounded default, a 16:9 card 360 wide, the horizontal card picture, the year card.
const QSize benchSizes[] = {{160, 100}, {360, 203}, {115, 148}, {72, 64}};

// Glyph and seed are fixed, so between the runs that use it only the motif of the art differs and
// their times can be compared.
CoverArt benchArt(CoverMotif motif) {
    CoverArt art;
    art.motif = motif;
    art.glyph = QStringLiteral("atom");
    art.seed = 457621310;
    return art;
}

// The painter lives only for this call: its destructor ends painting on the target, so the next
// call can open a new painter on the same image.
void paintOnce(const CoverState& cover, CoverLayer& layer, QImage& target) {
    QPainter p(&target);
    paintCover(p, cover, layer, 1);
}

// The first argument is cast to the motif, the second indexes benchSizes: Args({3, 1}) paints
// motif 3 at 360x203. The layout and the target image are made before the loop, so neither is
// timed.
void BM_CoverCold(benchmark::State& state) {
    const auto motif = static_cast<CoverMotif>(state.range(0));
    const QSize size = benchSizes[state.range(1)];
    const CoverState cover =
        layoutCover(QSizeF(size), benchArt(motif), Brightness::light, Qt::LeftToRight);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Declared inside the loop so that no iteration finds a layer painted by the one before;
        // its construction and destruction are part of the measured time.
        CoverLayer layer;
        paintOnce(cover, layer, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    // mid(11) drops the first 11 characters of the motif's text, so the label depends on the
    // length of that prefix.
    state.SetLabel(coverMotifText(motif).mid(11).toStdString() + " " +
                   std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

void BM_CoverCached(benchmark::State& state) {
    const auto motif = static_cast<CoverMotif>(state.range(0));
    const QSize size = benchSizes[state.range(1)];
    const CoverState cover =
        layoutCover(QSizeF(size), benchArt(motif), Brightness::light, Qt::LeftToRight);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    CoverLayer layer;
    // This untimed paint fills the layer. Without it the first timed iteration would include the
    // cold cost.
    paintOnce(cover, layer, target);
    for (auto _ : state) {
        paintOnce(cover, layer, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(coverMotifText(motif).mid(11).toStdString() + " " +
                   std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

// Registers 9 motifs by 4 sizes, 36 runs for each benchmark it is applied to. Both bounds are
// written by hand: 8 has to stay the last motif value and 4 the length of benchSizes, which is
// indexed unchecked.
void motifBySize(benchmark::internal::Benchmark* b) {
    for (int motif = 0; motif <= 8; ++motif)
        for (int size = 0; size < 4; ++size)
            b->Args({motif, size});
}

BENCHMARK(BM_CoverCold)->Apply(motifBySize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoverCached)->Apply(motifBySize)->Unit(benchmark::kMicrosecond);

// A list of 50 unit covers at the default size: every domain, distinct seeds.
void BM_UnitCoverList50(benchmark::State& state) {
    const bool cached = state.range(0) == 1;
    const char* domains[] = {"mechanics", "chemistry", "electricity", "optics",
                             "nuclear",   "heat",      "waves",       "other"};
    const char* glyphs[] = {"pendulum", "beaker", "circuit", "prism", "atom", "flask", "wave"};
    QList<CoverState> covers;
    // The two cycles have lengths 8 and 7, so a domain and glyph pair would repeat only after 56
    // covers: all 50 pairs differ. Cover 49 gets domain 1 (chemistry) and glyph 0 (pendulum).
    for (int i = 0; i < 50; ++i)
        covers.append(
            layoutCover(QSizeF(160, 100),
                        CoverArt::unit(QString::number(i), QString::fromLatin1(domains[i % 8]),
                                       QString::fromLatin1(glyphs[i % 7])),
                        Brightness::light, Qt::LeftToRight));
    QImage target(160, 50 * 100, QImage::Format_ARGB32_Premultiplied);
    // Layer i belongs to cover i. paintList indexes both by the same number, so a vector passed to
    // it needs at least 50 layers.
    std::vector<CoverLayer> layers(50);
    const auto paintList = [&](std::vector<CoverLayer>& with) {
        QPainter p(&target);
        for (int i = 0; i < 50; ++i) {
            // Save and restore undo each translation. Without them the offsets would add up, and
            // cover 2 would land at y = 300 (0 + 100 + 200) instead of 200.
            p.save();
            p.translate(0, i * 100);
            paintCover(p, covers[i], with[i], 1);
            p.restore();
        }
    };
    paintList(layers);
    for (auto _ : state) {
        if (cached) {
            paintList(layers);
        } else {
            // The cold case also times building and destroying the 50 layers.
            std::vector<CoverLayer> fresh(50);
            paintList(fresh);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(cached ? "from the layers" : "cold");
}
BENCHMARK(BM_UnitCoverList50)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Has to run before the application object, whose constructor picks the platform plugin. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Comes after the application object, since Qt's font database needs one.
    registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    GlyphDrawings::setSharedRoot(QStringLiteral(ORVA_SOURCE_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
