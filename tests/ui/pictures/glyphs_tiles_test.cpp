// Glyphs by name and the three tiles that frame them.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "core/storage/asset_bundle.h"
#include "models/font_settings.h"
#include "ui/pictures/app_glyph.h"
#include "ui/pictures/glyph_tile.h"
#include "ui/pictures/menu_tile.h"
#include "ui/pictures/stat_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/v2_style.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

const QString glyphSourceRoot = QStringLiteral(ORVA_SOURCE_DIR);

struct GlyphsTilesTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
        GlyphDrawings::setSharedRoot(glyphSourceRoot);
    }
    GlyphDrawings drawings{std::make_shared<const core::AssetBundle>(glyphSourceRoot)};
    std::shared_ptr<const AppTheme> theme = std::make_shared<AppTheme>(AppTheme::light({}));
};

int glyphInkCount(const QImage& image, const std::function<bool(QColor)>& matches) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += matches(image.pixelColor(x, y));
    return n;
}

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
    ASSERT_TRUE(surface.svg.has_value());
    EXPECT_EQ(*surface.svg,
              core::AssetBundle(glyphSourceRoot).load(QStringLiteral("assets/icons/gem.svg")));

    const AppGlyphState unknown = layoutAppGlyph(box, QStringLiteral("zzz"), Qt::black, drawings);
    EXPECT_FALSE(unknown.svg.has_value());
    EXPECT_EQ(unknown.icon.ligature, u"science");
    EXPECT_FALSE(layoutAppGlyph(box, std::nullopt, Qt::black, drawings).svg.has_value());

    // A drawing whose file is missing gives the icon of its name.
    QTemporaryDir empty;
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
    EXPECT_EQ(glyphInkCount(red, [](QColor c) { return c.alpha() > 0 && c.green() > 80; }), 0);

    AppGlyphState broken = layoutAppGlyph(box, QStringLiteral("prism"), QColor(Qt::red), drawings);
    broken.svg = QByteArray("not a drawing");
    EXPECT_GT(glyphInkCount(paintedGlyphImage(broken), isRed), 20); // the icon took its place
}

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

    input.icon.reset();
    input.color = QColor(Qt::red);
    const GlyphTileState withGlyph = layoutGlyphTile(input, *theme);
    EXPECT_FALSE(withGlyph.icon.has_value());
    EXPECT_TRUE(withGlyph.glyph.svg.has_value());
    EXPECT_EQ(withGlyph.glyph.color, QColor(Qt::red));
    EXPECT_EQ(withGlyph.fill, AppHueInk::brandWash(input.hue, *theme));
}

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

TEST_F(GlyphsTilesTest, MenuTileRowsByKind) {
    MenuTileInput input;
    input.icon = MaterialIcon{QStringLiteral("logout")};
    input.title = QStringLiteral("Sign out");
    input.destructive = true;
    const MenuTileState danger = layoutMenuTile(360, input, std::nullopt, Qt::LeftToRight, *theme);
    EXPECT_EQ(danger.accent, QColor(0xDC2626));
    EXPECT_EQ(danger.title.color, QColor(0xDC2626));
    EXPECT_FALSE(danger.chevronBox.has_value());
    EXPECT_EQ(danger.row.height(), 68);

    input.destructive = false;
    const MenuTileState ltr = layoutMenuTile(360, input, std::nullopt, Qt::LeftToRight, *theme);
    EXPECT_EQ(ltr.accent, theme->tokens->brandInk);
    ASSERT_TRUE(ltr.chevronBox.has_value());
    EXPECT_EQ(ltr.chevronBox->right(), 360 - 16);
    EXPECT_EQ(ltr.iconBox, QRectF(16, 14, 40, 40));
    const MenuTileState rtl = layoutMenuTile(360, input, std::nullopt, Qt::RightToLeft, *theme);
    EXPECT_EQ(rtl.iconBox, QRectF(304, 14, 40, 40));
    EXPECT_EQ(rtl.chevronBox->left(), 16);

    MenuTile tile(input, theme);
    auto* toggle = new QCheckBox;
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
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(100, tile.height() - 4)); // the gap
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace orva::ui
