// Generated covers: the seed, the generator, the palette, the eight motifs and their painting.
#include "../brand_guard.h"

#include "ui/pictures/cover_art.h"
#include "ui/pictures/cover_lcg.h"
#include "ui/pictures/cover_motifs.h"
#include "ui/pictures/cover_painter.h"
#include "ui/pictures/cover_view.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// The two seeds differ in the parity of the first number they yield, 12571170 being even and
// 35093299 odd. The electricity motif picks its orientation by that parity, so between them they
// reach both of its forms.
constexpr int evenFirstSeed = 0;        // first number 12571170
constexpr int oddFirstSeed = 457621310; // first number 35093299

// The image is cleared first because a new QImage holds undefined pixels, and the tests compare
// whole images, including areas that a painter might leave untouched. A size with a zero side
// gives a null image, which is returned as it is.
QImage paintedCover(const CoverPainter& painter, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    return image;
}

// The palette is that of a default cover in the light theme, so two painters built here can differ
// in motif, seed or mirroring but not in colour.
CoverPainter coverPainter(CoverMotif motif, int seed, bool mirrored = false) {
    return {CoverArt::paletteOf(CoverArt{}, Brightness::light), motif, seed, mirrored};
}

// Base of the cases that need a palette. The seed and generator cases use plain TEST because they
// work on numbers alone.
struct CoverTest : BrandGuard {};

// The list leaves out CoverMotif::none, which draws no motif and so could not show a change of
// seed. It is kept by hand: a new motif is covered by the determinism test once it is added here.
const CoverMotif allMotifs[] = {CoverMotif::mechanics,   CoverMotif::chemistry,
                                CoverMotif::electricity, CoverMotif::optics,
                                CoverMotif::nuclear,     CoverMotif::heat,
                                CoverMotif::waves,       CoverMotif::constellation};

// The seeds are pinned as literals, since a changed seed means a different picture for the same
// content. The number of parts counts, so "mechanics" followed by one absent part and by three
// absent parts gives two different seeds. An absent part and an empty one in the same place give
// the same seed.
TEST(CoverSeedTest, SeedOfTable) {
    const std::optional<QString> none;
    const QString mech = QStringLiteral("mechanics");
    EXPECT_EQ(CoverArt::seedOf({QString()}), 534);
    EXPECT_EQ(CoverArt::seedOf({}), 17);
    EXPECT_EQ(CoverArt::seedOf({mech, none, none, none}), 457621310);
    EXPECT_EQ(CoverArt::seedOf({mech, none}), 536788446);
    EXPECT_EQ(CoverArt::seedOf({mech, QString()}), 536788446);
    // Position counts too: the same two parts in the other order must not give the same seed.
    EXPECT_NE(CoverArt::seedOf({none, mech}), 536788446);
}

TEST(CoverSeedTest, GeneratorSequences) {
    // The constructor already mixes the seed, so seed 0 starts from state 98495718 rather than 0.
    // That state is not handed out as a number; the first next() gives 12571170.
    CoverLcg zero(0);
    EXPECT_EQ(zero.state(), 98495718u);
    EXPECT_EQ(zero.next(), 12571170u);
    EXPECT_EQ(zero.next(), 12949965u);
    EXPECT_EQ(zero.next(), 50235623u);
    CoverLcg mech(457621310);
    EXPECT_EQ(mech.next(), 35093299u);
    EXPECT_EQ(mech.next(), 68642465u);
    EXPECT_EQ(mech.next(), 23863545u);
    // The counter goes up by one for each next() and does not count the mixing in the constructor.
    // The motif tests rely on this to measure how many numbers a motif consumes.
    EXPECT_EQ(mech.drawn(), 3);
}

// With no hue given, the category chooses both the hue and the motif. The match is exact, so
// "Optics" with a capital falls back to blue and to no motif.
TEST_F(CoverTest, UnitCoverTakesItsHueAndMotifFromTheExactCategory) {
    const QString glyph = QStringLiteral("prism");
    const CoverArt optics = CoverArt::unit(std::nullopt, QStringLiteral("optics"), glyph);
    EXPECT_EQ(optics.hue.name, u"indigo");
    EXPECT_EQ(optics.motif, CoverMotif::optics);
    // The absent parts are passed on to seedOf rather than dropped. Leaving them out would change
    // the seed, because seedOf depends on the number of parts.
    EXPECT_EQ(optics.seed,
              CoverArt::seedOf({QStringLiteral("optics"), std::nullopt, glyph, std::nullopt}));
    const CoverArt capital = CoverArt::unit(std::nullopt, QStringLiteral("Optics"), glyph);
    EXPECT_EQ(capital.hue.name, u"blue");
    EXPECT_EQ(capital.motif, CoverMotif::none);
    // Hue does not colour the painting: same domain, same palette.
    const CoverArt red = CoverArt::unit(QStringLiteral("red"), QStringLiteral("optics"), glyph);
    EXPECT_EQ(CoverArt::paletteOf(red, Brightness::light),
              CoverArt::paletteOf(optics, Brightness::light));
    // The explicit hue still goes into the seed, so the red cover differs in its numbers although
    // its palette is equal.
    EXPECT_NE(red.seed, optics.seed);
    EXPECT_EQ(coverMotifText(CoverMotif::constellation), u"CoverMotif.constellation");
}

// Exact colours are compared for the opaque parts, while alpha gets a tolerance of 0.003 because a
// colour stores it rounded. In eight bits, for example, 0.22 would become 56/255, about 0.2196.
TEST_F(CoverTest, PaletteByThemeAndItsFainterVariant) {
    const BrandPalette& p = AppPalette::current();
    const CoverPalette dark = CoverArt::paletteOf(CoverArt{}, Brightness::dark);
    EXPECT_EQ(dark.tileFill, p.surfaceDark);
    EXPECT_EQ(dark.tileBorder, p.dividerDark);
    EXPECT_DOUBLE_EQ(dark.intensity, 0.3);
    const CoverPalette light = CoverArt::paletteOf(CoverArt{}, Brightness::light);
    EXPECT_EQ(light.groundStart, p.brand100);
    EXPECT_EQ(light.tileFill, QColor(Qt::white));
    EXPECT_NEAR(light.motifInk.alphaF(), 0.22, 0.003);

    // Without an argument the factor is 0.45. The ink's alpha goes from 0.22 to 0.099 and the
    // intensity from 0.28 to 0.126, while the ground keeps its colours.
    const CoverPalette faint = light.withMotifScaled();
    EXPECT_NEAR(faint.motifInk.alphaF(), 0.22 * 0.45, 0.003);
    EXPECT_DOUBLE_EQ(faint.intensity, 0.28 * 0.45);
    EXPECT_EQ(faint.groundStart, light.groundStart);
    EXPECT_NE(faint, light);
    // Unequal values may share a hash in general. This check pins that the scaled fields take part
    // in the hash as well as in the comparison.
    EXPECT_NE(qHash(faint), qHash(light));
}

// A motif must take a fixed count of numbers for a given shape. One extra draw would shift the
// numbers that follow it and so change the pictures of existing seeds.
TEST_F(CoverTest, MotifsDrawTheirShareOfNumbers) {
    const CoverPalette palette = CoverArt::paletteOf(CoverArt{}, Brightness::light);
    const auto drawn = [&](CoverMotif motif, QSizeF size) {
        CoverLcg lcg(oddFirstSeed);
        // The third argument is the unit u, a tenth of the shorter side: 10 for a 160 x 100 card,
        // 20 for 320 x 200.
        drawMotif(motif, size, std::min(size.width(), size.height()) / 10, lcg, palette);
        return lcg.drawn();
    };
    const QSizeF card(160, 100);
    EXPECT_EQ(drawn(CoverMotif::none, card), 0);
    EXPECT_EQ(drawn(CoverMotif::mechanics, card), 0);
    EXPECT_EQ(drawn(CoverMotif::optics, card), 0);
    EXPECT_EQ(drawn(CoverMotif::electricity, card), 1);
    EXPECT_EQ(drawn(CoverMotif::heat, card), 1);
    EXPECT_EQ(drawn(CoverMotif::waves, card), 1);
    EXPECT_EQ(drawn(CoverMotif::nuclear, card), 3);
    EXPECT_EQ(drawn(CoverMotif::constellation, card), 18);
    // The lattice scales with u: a larger cover of one shape has as many sites.
    EXPECT_EQ(drawn(CoverMotif::chemistry, card), 63);
    EXPECT_EQ(drawn(CoverMotif::chemistry, QSizeF(320, 200)), 63);
    // At 600 x 300 the unit is 30, so the cover measures 20 by 10 units instead of 16 by 10. The
    // wider shape holds more lattice sites, and the count rises from 63 to 77.
    EXPECT_EQ(drawn(CoverMotif::chemistry, QSizeF(600, 300)), 77);
}

// An odd first number turns the circuit upside down. On a cover 100 high, the first wire moves
// from y = 22 to y = 100 - 22 = 78.
TEST_F(CoverTest, ElectricityFlipsOnAnOddFirstNumber) {
    const CoverPalette palette = CoverArt::paletteOf(CoverArt{}, Brightness::light);
    const QSizeF size(160, 100);
    for (const auto& [seed, firstWireY] : {std::pair{evenFirstSeed, 22.0}, {oddFirstSeed, 78.0}}) {
        CoverLcg lcg(seed);
        const MotifDrawing d = drawMotif(CoverMotif::electricity, size, 10, lcg, palette);
        // This has to be an ASSERT, because first() on an empty list is undefined and the lines
        // below use it.
        ASSERT_FALSE(d.isEmpty());
        EXPECT_NEAR(d.first().path.elementAt(0).y, firstWireY, 1e-9) << seed;
        ASSERT_TRUE(d.first().clip.has_value()); // the gap at the capacitor
    }
}

// With u = 3 the ordinary strokes would be thinner than a pixel and are raised to 1. The spectrum
// is exempt: its seven bands, entries 2 to 8, keep 0.12 * 3 = 0.36, as widening them to the floor
// would make them overlap or spread.
TEST_F(CoverTest, OpticsSpectrumKeepsItsThinWidthWhileStrokesStayAtOnePixel) {
    const CoverPalette palette = CoverArt::paletteOf(CoverArt{}, Brightness::light);
    CoverLcg lcg(0);
    const MotifDrawing d = drawMotif(CoverMotif::optics, QSizeF(40, 30), 3, lcg, palette);
    // The drawing has nine entries in a fixed order, and the indexes below depend on it, so a
    // wrong count stops the test here.
    ASSERT_EQ(d.size(), 9);
    EXPECT_DOUBLE_EQ(d[0].pen.widthF(), 1.0); // 3 * 0.11 * 0.9 is below the floor
    for (int i = 2; i < 9; ++i) {
        EXPECT_NEAR(d[i].pen.widthF(), 0.36, 1e-9);
        EXPECT_EQ(d[i].pen.capStyle(), Qt::FlatCap);
        EXPECT_NEAR(d[i].pen.color().alphaF(), 0.28, 0.003);
    }
}

// The limit is a height of 24. At 23 a cover with a motif must equal one without, pixel for pixel,
// and at 24 the two must differ.
TEST_F(CoverTest, ShortCoversShowOnlyTheGround) {
    const QSize thin(200, 23);
    EXPECT_EQ(paintedCover(coverPainter(CoverMotif::mechanics, 1), thin),
              paintedCover(coverPainter(CoverMotif::none, 1), thin));
    const QSize tall(200, 24);
    EXPECT_NE(paintedCover(coverPainter(CoverMotif::mechanics, 1), tall),
              paintedCover(coverPainter(CoverMotif::none, 1), tall));
    // A QImage with a zero side is null and cannot be painted on, so this checks that the painter
    // gets through an empty size.
    EXPECT_TRUE(paintedCover(coverPainter(CoverMotif::waves, 1), QSize(1, 0)).isNull());
}

TEST_F(CoverTest, PaintingIsDeterministicAndSeededOnlyWhereTheMotifDrawsNumbers) {
    const QSize size(160, 100);
    for (CoverMotif motif : allMotifs) {
        const QImage a = paintedCover(coverPainter(motif, evenFirstSeed), size);
        EXPECT_EQ(a, paintedCover(coverPainter(motif, evenFirstSeed), size))
            << coverMotifText(motif).toStdString();
        const QImage b = paintedCover(coverPainter(motif, oddFirstSeed), size);
        const bool seeded = motif != CoverMotif::mechanics && motif != CoverMotif::optics;
        // The comparison works both ways. Mechanics and optics draw no numbers, so the two seeds
        // must give identical images; the other six must differ between them.
        EXPECT_EQ(a != b, seeded) << coverMotifText(motif).toStdString();
    }
}

// The right-to-left cover should match the left-to-right one flipped about its vertical axis. The
// tile is checked separately, through its box in the layout.
TEST_F(CoverTest, RightToLeftMirrorsGroundAndMotifButNotTheTile) {
    const QSize size(160, 100);
    const QImage ltr = paintedCover(coverPainter(CoverMotif::electricity, 5), size);
    const QImage rtl = paintedCover(coverPainter(CoverMotif::electricity, 5, true), size);
    EXPECT_NE(ltr, rtl);
    const QImage flipped = ltr.mirrored(true, false);
    int off = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor a = rtl.pixelColor(x, y), b = flipped.pixelColor(x, y);
            // Smoothed edges may round differently once mirrored, so a pixel counts as off when
            // its red or blue differs by more than 3. Fewer than 160 of the 16000 pixels may be
            // off.
            off += std::abs(a.red() - b.red()) > 3 || std::abs(a.blue() - b.blue()) > 3;
        }
    EXPECT_LT(off, size.width() * size.height() / 100);

    const CoverArt art = CoverArt::unit(std::nullopt, QStringLiteral("heat"), std::nullopt);
    const CoverState l = layoutCover(QSizeF(size), art, Brightness::light, Qt::LeftToRight);
    const CoverState r = layoutCover(QSizeF(size), art, Brightness::light, Qt::RightToLeft);
    EXPECT_TRUE(r.painter.mirrored);
    EXPECT_FALSE(l.painter.mirrored);
    EXPECT_EQ(l.tile.box, r.tile.box);
    EXPECT_EQ(l.tile.box, QRectF(59, 29, 42, 42)); // 100 * 0.42, centred
}

// The layer compares painters by value: the second call passes a separate but equal painter and
// reuses the stored image. A new pixel ratio, seed or palette each costs one repaint.
TEST_F(CoverTest, LayerIsRepaintedOnlyWhenWhatItShowsChanges) {
    CoverLayer layer;
    CoverPainter painter = coverPainter(CoverMotif::waves, 3);
    layer.image(painter, QSize(160, 100), 1);
    layer.image(coverPainter(CoverMotif::waves, 3), QSize(160, 100), 1);
    EXPECT_EQ(layer.paints(), 1);
    layer.image(painter, QSize(160, 100), 2);
    EXPECT_EQ(layer.paints(), 2);
    // At ratio 2 the stored image has twice the logical size in pixels. Asking again with the same
    // arguments adds no paint, so the count is still 2 before the seed changes.
    EXPECT_EQ(layer.image(painter, QSize(160, 100), 2).size(), QSize(320, 200));
    painter.seed = 4;
    layer.image(painter, QSize(160, 100), 2);
    painter.palette = painter.palette.withMotifScaled();
    layer.image(painter, QSize(160, 100), 2);
    EXPECT_EQ(layer.paints(), 4);
}

TEST_F(CoverTest, DarkTileIsPaintedInTheDarkSurfaceWithItsBorder) {
    const CoverArt art = CoverArt::unit(std::nullopt, QStringLiteral("waves"), std::nullopt);
    const CoverState state = layoutCover(QSizeF(160, 100), art, Brightness::dark, Qt::LeftToRight);
    QImage image(160, 100, QImage::Format_ARGB32_Premultiplied);
    CoverLayer layer;
    QPainter p(&image);
    paintCover(p, state, layer, 1);
    // The painter is ended before the pixels are read, so the drawing is complete and the image is
    // no longer in use by it.
    p.end();
    const BrandPalette& pal = AppPalette::current();
    // The straight top edge (the tile's box is 59, 29, 42 x 42) and the tile's body.
    EXPECT_EQ(image.pixelColor(80, 29), pal.dividerDark);
    // Row 32 lies three pixels below the tile's top edge, past the border and above the glyph, so
    // it shows the plain fill.
    EXPECT_EQ(image.pixelColor(80, 32), pal.surfaceDark);
}

} // namespace
} // namespace orva::ui
