// The colours a component takes from one hue, and the band, card and shadow decorations.
#include "brand_guard.h"

#include "models/font_settings.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using core::AppBrand;

// Compares colours and box decorations with the theme they were made for: values that follow the
// brand are read from the live palette or theme tokens, and values made by a formula are written
// out as numbers. light() and dark() build a new theme at each call, so a test that switches the
// brand must do so before it calls them. hue() accepts a hue name or hex digits and falls back to
// the first named hue when the text can't be read.
class HueInkSurfaces : public BrandGuard {
protected:
    AppTheme light() const { return AppTheme::light({}); }
    AppTheme dark() const { return AppTheme::dark({}); }
    static AppHue hue(const char* name) {
        return AppHues::resolve(QString::fromLatin1(name), AppHues::named().front());
    }
};

TEST_F(HueInkSurfaces, BlueHueUsesTheBrandTokensWhateverTheBrand) {
    for (AppBrand brand : {AppBrand::blue, AppBrand::amber}) {
        // The brand is static state, set before the themes below are built, so both sides of each
        // comparison belong to the same brand.
        core::AppPalette::setCurrentBrand(brand);
        for (const AppTheme& t : {light(), dark()}) {
            EXPECT_EQ(AppHueInk::ink(hue("blue"), t), t.tokens->brandInk);
            EXPECT_EQ(AppHueInk::brandWash(hue("blue"), t), t.tokens->brandSoft);
        }
        EXPECT_EQ(AppHueInk::brandMark(hue("blue"), light()), AppPalette::current().brand);
        EXPECT_EQ(AppHueInk::brandMark(hue("blue"), dark()), AppPalette::current().primaryLight);
    }
}

TEST_F(HueInkSurfaces, OtherHuesMixTowardBlackInLightAndTintWithTheLightColour) {
    // The hex digits give 100, 150 and 200, so the light ink expected below is 68, 102 and 136.
    const AppHue custom = hue("#6496C8");
    EXPECT_EQ(AppHueInk::ink(custom, light()),
              QColor(qRound(100 * 0.68), qRound(150 * 0.68), qRound(200 * 0.68)));
    EXPECT_EQ(AppHueInk::ink(custom, dark()), custom.dark());
    const QColor tint = AppHueInk::tint(custom, dark());
    // QColor::rgb() reports the colour as opaque, so this compares the hue alone; the alpha is
    // checked on the next line.
    EXPECT_EQ(tint.rgb(), custom.light().rgb());
    EXPECT_NEAR(tint.alphaF(), 0.16, 0.003);
    EXPECT_NEAR(AppHueInk::tint(custom, light()).alphaF(), 0.08, 0.003);
    // Of the two alphas passed, the light theme takes the first.
    EXPECT_NEAR(AppHueInk::tint(custom, light(), 0.28, 0.4).alphaF(), 0.28, 0.003);
    EXPECT_EQ(AppHueInk::brandMark(custom, dark()), custom.dark());
    EXPECT_EQ(AppHueInk::brandWash(custom, light()), custom.wash(Brightness::light));
}

TEST_F(HueInkSurfaces, CardShadowOnlyWhenElevatedAndLight) {
    const BoxDecoration elevated = AppSurfaces::card(light());
    ASSERT_TRUE(elevated.shadows.has_value());
    ASSERT_EQ(elevated.shadows->size(), 1);
    // fromRgba reads the top byte as alpha, here 10 of 255; the QColor constructor taking a plain
    // number would make the shadow opaque.
    EXPECT_EQ(elevated.shadows->front(),
              (BoxShadow{QColor::fromRgba(0x0A1E2A38), QPointF(0, 2), 6, 0}));
    EXPECT_FALSE(AppSurfaces::card(dark()).shadows.has_value());
    EXPECT_FALSE(AppSurfaces::card(light(), false).shadows.has_value());
    EXPECT_FALSE(AppSurfaces::card(dark(), false).shadows.has_value());
    EXPECT_EQ(elevated.radius, 16);
    EXPECT_EQ(elevated.color, light().scheme.surface);
    EXPECT_EQ(elevated.border, BoxBorder::all({light().tokens->hairline, 1}));
}

TEST_F(HueInkSurfaces, BarIsGradientInLightAndFlatInDarkWithPaletteHairlines) {
    core::AppPalette::setCurrentBrand(AppBrand::violet);
    const BrandPalette& p = AppPalette::current();
    const BoxDecoration l = AppBands::bar(light(), Qt::RightToLeft);
    EXPECT_FALSE(l.color.has_value());
    ASSERT_TRUE(l.gradient.has_value());
    EXPECT_EQ(l.gradient->startColor, p.brand100);
    EXPECT_EQ(l.gradient->begin, QPointF(1, 0)); // top-start is the right in RTL
    ASSERT_TRUE(l.border && l.border->bottom);
    EXPECT_FALSE(l.border->top.has_value());
    EXPECT_EQ(l.border->bottom->color, p.brandPale);
    EXPECT_FALSE(l.radius.has_value());
    EXPECT_FALSE(l.shadows.has_value());

    const BoxDecoration d = AppBands::bar(dark(), Qt::LeftToRight);
    // An empty optional never equals a value, so this also proves that the flat colour is set.
    EXPECT_EQ(d.color, p.surfaceAltDark);
    EXPECT_FALSE(d.gradient.has_value());
    EXPECT_EQ(d.border->bottom->color, p.dividerDark);

    const BoxDecoration hero = AppBands::hero(dark(), Qt::LeftToRight);
    EXPECT_EQ(hero.radius, 24);
    EXPECT_EQ(hero.border, BoxBorder::all({p.dividerDark, 1}));
    EXPECT_EQ(AppBands::hairline(light()), p.brandPale);
    // Keeps the two hairlines apart: bands take theirs from the palette, cards from the theme
    // tokens.
    EXPECT_NE(AppBands::hairline(light()), light().tokens->hairline);
}

} // namespace
} // namespace orva::ui
