// Glyphs by name and the three tiles that frame them.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "../manual_animation_driver.h"
#include "core/storage/asset_bundle.h"
#include "models/font_settings.h"
#include "ui/pictures/app_glyph.h"
#include "ui/pictures/glyph_tile.h"
#include "ui/pictures/menu_tile.h"
#include "ui/pictures/stat_tile.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/ink_ripple.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "support/color_near.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// The root is the source tree given by the build, so the tests read the real drawings under
// assets/icons rather than copies.
const QString glyphSourceRoot = QStringLiteral(ORVA_SOURCE_DIR);

// Glyph drawings are reached in two ways here, and both are given the same root: the shared one
// for tiles, whose layout takes no drawings argument, and the member for direct calls to
// layoutAppGlyph. The base SetUp runs first, and the fonts are loaded before a test lays out text
// or icon ligatures.
struct GlyphsTilesTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
        GlyphDrawings::setSharedRoot(glyphSourceRoot);
    }
    GlyphDrawings drawings{std::make_shared<const core::AssetBundle>(glyphSourceRoot)};
    std::shared_ptr<const AppTheme> theme = std::make_shared<AppTheme>(AppTheme::light({}));
};

// Each match adds one, as a bool converts to 0 or 1. The predicate receives colours with their
// alpha, so it has to rule out transparent pixels itself if they matter.
int glyphInkCount(const QImage& image, const std::function<bool(QColor)>& matches) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += matches(image.pixelColor(x, y));
    return n;
}

// The 48 x 48 size matches the box used by the callers. The format stores colour apart from alpha,
// so a faint edge pixel can still be judged by its colour.
QImage paintedGlyphImage(const AppGlyphState& state) {
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintAppGlyph(p, state);
    return image;
}

TEST_F(GlyphsTilesTest, GlyphNamesResolveToDrawingsOrIcons) {
    const QRectF box(0, 0, 48, 48);
    const AppGlyphState surface =
        layoutAppGlyph(box, QStringLiteral("surface"), Qt::black, drawings);
    // A glyph name is looked up rather than used as a file name: "surface" leads to gem.svg.
    ASSERT_TRUE(surface.svg.has_value());
    EXPECT_EQ(*surface.svg,
              core::AssetBundle(glyphSourceRoot).load(QStringLiteral("assets/icons/gem.svg")));

    // An unknown name has no drawing and ends at the default icon, "science". An absent name has
    // no drawing either.
    const AppGlyphState unknown = layoutAppGlyph(box, QStringLiteral("zzz"), Qt::black, drawings);
    EXPECT_FALSE(unknown.svg.has_value());
    EXPECT_EQ(unknown.icon.ligature, u"science");
    EXPECT_FALSE(layoutAppGlyph(box, std::nullopt, Qt::black, drawings).svg.has_value());

    // A drawing whose file is missing gives the icon of its name.
    QTemporaryDir empty;
    // The bundle points at an empty directory, so "magnet" is a known name whose file cannot be
    // read. It must fall back to its own icon and not to the default one.
    const GlyphDrawings none(std::make_shared<const core::AssetBundle>(empty.path()));
    const AppGlyphState magnet = layoutAppGlyph(box, QStringLiteral("magnet"), Qt::black, none);
    EXPECT_FALSE(magnet.svg.has_value());
    EXPECT_EQ(magnet.icon, AppIcons::material(u"magnet"));
}

TEST_F(GlyphsTilesTest, DrawingsPaintInTheInkAndBrokenOnesFallBackToTheIcon) {
    const QRectF box(0, 0, 48, 48);
    const QImage red =
        paintedGlyphImage(layoutAppGlyph(box, QStringLiteral("prism"), QColor(Qt::red), drawings));
    const auto isRed = [](QColor c) {
        return c.alpha() > 200 && c.red() > 200 && c.green() < 40 && c.blue() < 40;
    };
    EXPECT_GT(glyphInkCount(red, isRed), 20);
    // No visible pixel may have much green, which a colour from the drawing itself, left in place
    // of the ink, could show. Edge pixels pass because they stay red and differ only in alpha.
    EXPECT_EQ(glyphInkCount(red, [](QColor c) { return c.alpha() > 0 && c.green() > 80; }), 0);

    // The layout finds valid bytes, and they are spoilt afterwards. That moves the failure to
    // painting, where the icon has to be chosen a second time.
    AppGlyphState broken = layoutAppGlyph(box, QStringLiteral("prism"), QColor(Qt::red), drawings);
    broken.svg = QByteArray("not a drawing");
    EXPECT_GT(glyphInkCount(paintedGlyphImage(broken), isRed), 20); // the icon took its place
}

// When both are given, the icon wins and the glyph's box stays in the layout. The box is half the
// tile and centred: for 52 it is 26 wide and starts at (52 - 26) / 2 = 13.
TEST_F(GlyphsTilesTest, GlyphTileShowsTheIconOverTheGlyph) {
    GlyphTileInput input;
    input.glyph = QStringLiteral("atom");
    input.hue = *AppHues::byName(u"green");
    input.size = 52;
    input.icon = MaterialIcon{QStringLiteral("description")};
    const GlyphTileState withIcon = layoutGlyphTile(input, *theme);
    ASSERT_TRUE(withIcon.icon.has_value());
    EXPECT_EQ(withIcon.icon->ligature, u"description");
    EXPECT_EQ(withIcon.glyph.box, QRectF(13, 13, 26, 26));
    EXPECT_EQ(withIcon.mark, AppHueInk::brandMark(input.hue, *theme));

    // The same input is used again without its icon, so the glyph shows. The explicit colour
    // replaces the mark on the glyph, while the fill still comes from the hue.
    input.icon.reset();
    input.color = QColor(Qt::red);
    const GlyphTileState withGlyph = layoutGlyphTile(input, *theme);
    EXPECT_FALSE(withGlyph.icon.has_value());
    EXPECT_TRUE(withGlyph.glyph.svg.has_value());
    EXPECT_EQ(withGlyph.glyph.color, QColor(Qt::red));
    EXPECT_EQ(withGlyph.fill, AppHueInk::brandWash(input.hue, *theme));
}

// The widget supplies the spoken name and the pure layout supplies the geometry. At a width of 120
// the circle of 44 starts at (120 - 44) / 2 = 38, and being centred it does not depend on the
// reading direction.
TEST_F(GlyphsTilesTest, StatTileIsOneItemReadAsLabelColonValue) {
    StatTile tile(
        {std::nullopt, QStringLiteral("12"), QStringLiteral("Cards due"), *AppHues::byName(u"sky")},
        theme);
    EXPECT_EQ(tile.accessibleName(), u"Cards due: 12");
    const StatTileState s =
        layoutStatTile(120, {std::nullopt, QStringLiteral("12"), QStringLiteral("Cards due"), {}},
                       Qt::RightToLeft, *theme);
    EXPECT_EQ(s.circle, QRectF(38, 12, 44, 44));
    EXPECT_EQ(s.glyph.icon.ligature, u"science"); // the default glyph
    EXPECT_EQ(s.value.lines, 1);
    EXPECT_GT(s.labelAt.y(), s.valueAt.y());
}

// The three kinds of row are taken in turn: a destructive one with no chevron, a plain one with a
// chevron, and one whose trailing widget takes the chevron's place.
TEST_F(GlyphsTilesTest, MenuTileRowsByKind) {
    MenuTileInput input;
    input.icon = MaterialIcon{QStringLiteral("logout")};
    input.title = QStringLiteral("Sign out");
    input.destructive = true;
    const MenuTileState danger =
        layoutMenuTile(360, input, std::nullopt, false, Qt::LeftToRight, *theme);
    EXPECT_EQ(danger.accent, dangerRed());
    EXPECT_EQ(danger.title.color, dangerRed());
    EXPECT_FALSE(danger.chevronBox.has_value());
    // The height of 68 is the icon box of 40 with 14 above and below it.
    EXPECT_EQ(danger.row.height(), 68);

    input.destructive = false;
    const MenuTileState ltr =
        layoutMenuTile(360, input, std::nullopt, false, Qt::LeftToRight, *theme);
    EXPECT_EQ(ltr.accent, theme->tokens->brandInk);
    ASSERT_TRUE(ltr.chevronBox.has_value());
    EXPECT_EQ(ltr.chevronBox->right(), 360 - 16);
    EXPECT_EQ(ltr.iconBox, QRectF(16, 14, 40, 40));
    const MenuTileState rtl =
        layoutMenuTile(360, input, std::nullopt, false, Qt::RightToLeft, *theme);
    // The row is mirrored about its width: the icon box of 40 with its margin of 16 starts at 360
    // - 16 - 40 = 304, and the chevron moves to the left margin.
    EXPECT_EQ(rtl.iconBox, QRectF(304, 14, 40, 40));
    EXPECT_EQ(rtl.chevronBox->left(), 16);

    MenuTile tile(input, theme);
    auto* toggle = new QCheckBox;
    // The tile becomes the parent of the trailing widget, and a Qt parent deletes its children.
    // That is why the widgets can be created with a bare new.
    tile.setTrailing(toggle);
    tile.resize(360, tile.heightForWidth(360));
    tile.show();
    const MenuTileState withSwitch = tile.state();
    EXPECT_FALSE(withSwitch.chevronBox.has_value());
    ASSERT_TRUE(withSwitch.trailingBox.has_value());
    EXPECT_EQ(toggle->parentWidget(), &tile);
    EXPECT_EQ(toggle->geometry(), withSwitch.trailingBox->toAlignedRect());

    // A fixed-size widget without a size hint of its own still sits inside the row.
    auto* mark = new QWidget;
    mark->setFixedSize(22, 22);
    tile.setTrailing(mark);
    EXPECT_EQ(mark->size(), QSize(22, 22));
    EXPECT_TRUE(tile.state().row.toAlignedRect().contains(mark->geometry()));

    int taps = 0;
    tile.setOnTap([&] { ++taps; });
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(100, 30));
    // The widget is taller than its row, and the strip below it separates it from the next tile. A
    // click four pixels above the bottom edge lands in that strip and must not count as a tap.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(100, tile.height() - 4)); // the gap
    EXPECT_EQ(taps, 1);
}

// The image is the size of the row without the gap beneath it. The row starts at the origin, so
// widget positions can be used directly as pixel positions.
QImage paintedTile(const MenuTileState& s) {
    QImage image(s.row.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintMenuTile(painter, s);
    return image;
}

// `over` composited on `under`, as the painter does.
QColor composite(const QColor& under, const QColor& over) {
    // The format is the one used by paintedTile, so blending rounds in a similar way and the
    // expected colours stay within the tolerance of 2.
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(under);
    // The temporary painter is destroyed at the end of this statement, so painting is over when
    // the pixel is read.
    QPainter(&one).fillRect(0, 0, 1, 1, over);
    return one.pixelColor(0, 0);
}

TEST_F(GlyphsTilesTest, MenuTileIconBoxIsWashedInTheFixedDangerRedOrTheBrandInk) {
    for (const bool destructive : {true, false}) {
        MenuTileInput input{MaterialIcon{QStringLiteral("logout")}, QStringLiteral("Sign out")};
        input.destructive = destructive;
        const MenuTileState s =
            layoutMenuTile(360, input, std::nullopt, false, Qt::LeftToRight, *theme);
        const QColor accent = destructive ? dangerRed() : theme->tokens->brandInk;
        // Above the icon, inside the box: only the wash over the card.
        const QPoint probe(static_cast<int>(s.iconBox.center().x()),
                           static_cast<int>(s.iconBox.top()) + 4);
        // The wash depends on the theme's brightness and on the accent, and is laid over the row's
        // own surface. The expected colour is therefore blended here rather than written as a
        // constant.
        const QColor expected = composite(s.surface, AppSurfaces::wash(theme->brightness, accent));
        EXPECT_TRUE(orva::test::nearRgb(paintedTile(s).pixelColor(probe), expected, 2))
            << "destructive " << destructive;
    }
}

TEST_F(GlyphsTilesTest, MenuTileRippleGrowsFromThePressInsideTheRoundedRow) {
    // The clock is declared before the tile and so outlives it. Time moves only through advanceBy,
    // which lets the test stop the ripple halfway.
    ManualAnimationDriver clock;
    MenuTile tile({MaterialIcon{QStringLiteral("info")}, QStringLiteral("About")}, theme);
    // The empty handler is needed: a tile without a tap handler starts no ripple.
    tile.setOnTap([] {});
    tile.resize(360, tile.heightForWidth(360));
    tile.show();
    const QPoint at(260, 10);
    QTest::mousePress(&tile, Qt::LeftButton, {}, at);
    clock.advanceBy(AppMotion::transition.count() / 2);
    const MenuTileState mid = tile.state();
    ASSERT_GT(mid.rippleRadius, 1);
    EXPECT_LT(mid.rippleRadius, 300); // still growing
    const QImage midImage = paintedTile(mid);
    const QColor washed = composite(mid.surface, InkRipple::colorOf(*theme));
    // If the ripple's colour changed nothing, the comparisons below would pass without a ripple,
    // so the two colours must differ first.
    EXPECT_NE(washed, mid.surface);
    EXPECT_TRUE(orva::test::nearRgb(midImage.pixelColor(at), washed, 2));
    // Beyond the ripple's edge the card is bare.
    const QPoint far(10, 34);
    // The far point is about 251 pixels from the press, from 250 across and 24 down. The bound of
    // 300 above would not prove that it is still uncovered, so the distance is checked directly.
    ASSERT_GT(QLineF(far, at).length(), mid.rippleRadius);
    EXPECT_TRUE(orva::test::nearRgb(midImage.pixelColor(far), mid.surface, 2));

    // A further whole transition takes the animation past its end, and by then the ripple has
    // reached the far point as well.
    clock.advanceBy(AppMotion::transition.count());
    const QImage full = paintedTile(tile.state());
    EXPECT_TRUE(orva::test::nearRgb(full.pixelColor(far), washed, 2));
    EXPECT_EQ(full.pixelColor(0, 0).alpha(), 0); // clipped to the radius: corners stay clear

    QTest::mouseRelease(&tile, Qt::LeftButton, {}, at);
    // The ripple is gone right after the release, with no further advance of the clock.
    EXPECT_EQ(tile.state().rippleRadius, 0);
}

TEST_F(GlyphsTilesTest, MenuTileHasNoRippleUnderReducedMotionOrWithoutATap) {
    ManualAnimationDriver clock;
    MenuTile tile({MaterialIcon{QStringLiteral("info")}, QStringLiteral("About")}, theme);
    tile.resize(360, tile.heightForWidth(360));
    tile.show();
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(260, 10));
    clock.advanceBy(100);
    EXPECT_EQ(tile.state().rippleRadius, 0); // nothing to run
    QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(260, 10));

    AppMotion::setPlatformReduced(true);
    // A handler is set now, so the missing ripple can be put down to reduced motion and not to the
    // lack of a tap.
    tile.setOnTap([] {});
    const QImage before = paintedTile(tile.state());
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(260, 10));
    clock.advanceBy(100);
    EXPECT_EQ(tile.state().rippleRadius, 0);
    // Comparing the whole picture also rules out any other pressed look, not just a ripple with a
    // radius.
    EXPECT_TRUE(paintedTile(tile.state()) == before);
}

} // namespace
} // namespace orva::ui
