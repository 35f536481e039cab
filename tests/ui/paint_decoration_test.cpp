// Box decorations read back from pixels: the band's mirrored gradient and bottom hairline,
// the card's light-only shadow.
#include "brand_guard.h"

#include "models/font_settings.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// Draws one decoration on a fresh 200 x 100 image filled with `ground`. The ground is opaque in
// these tests, so a pixel that the decoration leaves alone reads back as exactly that colour.
QImage paint(const BoxDecoration& d, const QRectF& box, QColor ground = Qt::white) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter p(&image);
    paintBoxDecoration(p, box, d);
    return image;
}

// Sum of the differences in red, green and blue, from 0 to 765; alpha is left out. It serves where
// a gradient or a blurred shadow makes an exact colour unpredictable.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

TEST_F(BrandGuard, BarGradientStartsAtTheStartCornerWithAHairlineBelow) {
    // Comes first, because the theme, the palette reference and the bands below are all taken for
    // the brand that is current at that moment.
    core::AppPalette::setCurrentBrand(core::AppBrand::amber);
    const AppTheme light = AppTheme::light({});
    const BrandPalette& pal = AppPalette::current();
    const QRectF box(0, 0, 200, 60);
    const QImage rtl = paint(AppBands::bar(light, Qt::RightToLeft), box);
    // One or two pixels in from the corner the gradient has already moved a little towards its
    // other colour, hence a limit of 6 and not equality.
    EXPECT_LT(distance(rtl.pixelColor(198, 1), pal.brand100), 6); // top right starts in RTL
    EXPECT_LT(distance(rtl.pixelColor(1, 57), pal.brand200), 6);
    EXPECT_EQ(rtl.pixelColor(100, 59), pal.brandPale); // the 1 px hairline
    // The box ends at y = 60, so row 59 is its last and holds the hairline, while row 61 is bare
    // ground.
    EXPECT_EQ(rtl.pixelColor(100, 61), QColor(Qt::white));
    const QImage ltr = paint(AppBands::bar(light, Qt::LeftToRight), box);
    EXPECT_LT(distance(ltr.pixelColor(1, 1), pal.brand100), 6);

    const QImage dark = paint(AppBands::bar(AppTheme::dark({}), Qt::LeftToRight), box);
    // An exact match in the middle of the band: in dark it is a flat fill with no gradient.
    EXPECT_EQ(dark.pixelColor(100, 30), pal.surfaceAltDark);
    EXPECT_EQ(dark.pixelColor(100, 59), pal.dividerDark);
}

TEST_F(BrandGuard, CardCastsItsShadowOnlyInLight) {
    // Covers x 20..180 and y 20..70. Row 20 is therefore the border, row 45 the fill, and row 72
    // lies two pixels below the card, where only a shadow can change the ground.
    const QRectF box(20, 20, 160, 50);
    const AppTheme light = AppTheme::light({});
    const QColor page = light.colors.page;
    const QImage lit = paint(AppSurfaces::card(light), box, page);
    EXPECT_EQ(lit.pixelColor(100, 45), light.scheme.surface);
    EXPECT_EQ(lit.pixelColor(100, 20), light.tokens->hairline);
    EXPECT_GT(distance(lit.pixelColor(100, 72), page), 0); // shadow below the card
    // The false argument drops the shadow in light too, so the same pixel goes back to the page
    // colour.
    const QImage flat = paint(AppSurfaces::card(light, false), box, page);
    EXPECT_EQ(flat.pixelColor(100, 72), page);
    const AppTheme dark = AppTheme::dark({});
    const QImage night = paint(AppSurfaces::card(dark), box, dark.colors.page);
    EXPECT_EQ(night.pixelColor(100, 72), dark.colors.page);
}

} // namespace
} // namespace orva::ui
