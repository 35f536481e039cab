// The ring and the thin bar: clamps, percentage texts, direction and the fill animation.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"
#include "../manual_animation_driver.h"

#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/cards/progress_views.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orva::ui {
namespace {

// The base set-up runs before the fonts are registered, and both are done before a test body
// measures any text. The light theme and the green hue are built anew for each test.
struct ProgressViewsTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    AppTheme theme = AppTheme::light({});
    AppHue hue = *AppHues::byName(u"green");
};

// The input is a fraction of one, and halves go up: 0.425 is 42.5 and reads 43%, 0.005 is 0.5 and
// reads 1%, while 0.004 stays at 0%. NaN has no order, so it can't be clamped like the infinities;
// it has to read 0%.
TEST_F(ProgressViewsTest, PercentTextsRoundHalvesUpAndClamp) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        const char* text;
    } rows[] = {{0.425, "43%"}, {0.005, "1%"}, {0.004, "0%"}, {2, "100%"},
                {nan, "0%"},    {-inf, "0%"},  {inf, "100%"}};
    for (const auto& r : rows)
        EXPECT_EQ(ThinProgress::percentText(r.x), QLatin1String(r.text)) << r.x;
}

TEST_F(ProgressViewsTest, RingClampsItsValueAndStroke) {
    // Unlike the bar, the ring takes a percentage from 0 to 100, so 42.5 becomes the fraction
    // 0.425.
    const struct {
        double percent;
        double fraction;
        const char* text;
    } rows[] = {{150, 1, "100%"}, {-5, 0, "0%"}, {std::nan(""), 0, "0%"}, {42.5, 0.425, "43%"}};
    for (const auto& r : rows) {
        const auto s = layoutProgressRing(r.percent, 60, hue, theme);
        EXPECT_DOUBLE_EQ(s.fraction, r.fraction);
        EXPECT_EQ(s.text.layout->text(), QLatin1String(r.text));
        EXPECT_EQ(s.text.layout->textOption().textDirection(), Qt::LeftToRight);
    }
    // The three widths agree with a size divided by 11 and held between 3 and 10: 60 / 11 is
    // 5.4545, 22 / 11 is 2 and is raised to 3, 200 / 11 is about 18 and is cut to 10.
    EXPECT_EQ(ringStrokeWidth(22), 3);
    EXPECT_EQ(ringStrokeWidth(200), 10);
    EXPECT_NEAR(ringStrokeWidth(60), 5.4545, 1e-3);
}

TEST_F(ProgressViewsTest, RingRunsClockwiseFromTheTop) {
    // A quarter: the right side is painted, the left side only has the track.
    const auto s = layoutProgressRing(25, 100, hue, theme);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintProgressRing(p, s);
    p.end();
    // Half a stroke in from the edge is the middle of the band, where neither its inner nor its
    // outer rim blends into the colour, so exact comparisons hold.
    const int mid = static_cast<int>(s.stroke / 2);
    EXPECT_EQ(image.pixelColor(100 - mid - 1, 50), s.progress);
    EXPECT_EQ(image.pixelColor(mid, 50), s.track);
    EXPECT_EQ(image.pixelColor(50, 100 - mid - 1), s.track);
    // The size is unchanged, so the same sample point serves. A value clamped to zero must not
    // leave even a dot of progress colour.
    const auto empty = layoutProgressRing(-5, 100, hue, theme);
    QImage blank(100, 100, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QPainter q(&blank);
    paintProgressRing(q, empty);
    q.end();
    EXPECT_EQ(blank.pixelColor(100 - mid - 1, 50), empty.track);
}

TEST_F(ProgressViewsTest, BarFillsFromTheStartEdgeWithLabelAndPercent) {
    ThinProgressInput in{0.25, hue, LiveText::literal(QStringLiteral("Leçons")), true, 6};
    // The fraction to draw is passed apart from the input's own value, which lets an animation
    // draw steps in between. Here 0.25 of 200 is 50, starting at 0, or at 200 - 50 = 150 from
    // right to left.
    const auto ltr = layoutThinProgress(200, in, 0.25, Qt::LeftToRight, theme);
    const auto rtl = layoutThinProgress(200, in, 0.25, Qt::RightToLeft, theme);
    EXPECT_EQ(ltr.bar.fill, QRectF(0, 0, 50, 6));
    EXPECT_EQ(rtl.bar.fill, QRectF(150, 0, 50, 6));
    EXPECT_EQ(ltr.bar.track.width(), 200);
    EXPECT_EQ(ltr.bar.fillColor, AppHueInk::brandMark(hue, theme));
    EXPECT_EQ(ltr.bar.trackColor, theme.tokens->brandSoft);
    ASSERT_TRUE(rtl.percent.has_value());
    EXPECT_EQ(rtl.percent->layout->text(), QStringLiteral("25%"));
    EXPECT_EQ(rtl.percentAt.x(), 0);
    EXPECT_GT(rtl.labelAt.x(), 0);
    EXPECT_GT(ltr.barTop, 6);
    // With neither label nor percentage there is no text row, so the bar starts at the top and its
    // height is the whole height.
    const auto bare = layoutThinProgress(200, {0.5, hue}, 0.5, Qt::LeftToRight, theme);
    EXPECT_EQ(bare.barTop, 0);
    EXPECT_EQ(bare.size.height(), 6);
}

TEST_F(ProgressViewsTest, ViewsFillFromEmptyUnlessMotionIsReduced) {
    ManualAnimationDriver clock;
    ProgressRing ring(80, hue, 60, true);
    ThinProgress bar({0.6, hue}, true);
    ring.show();
    bar.show();
    // Showing the view starts the fill at zero; the description already gives the final value, so
    // a reader never hears a passing one.
    EXPECT_EQ(bar.shown(), 0);
    EXPECT_EQ(bar.accessibleDescription(), QStringLiteral("60%")); // the value, even bare
    clock.advanceBy(150);
    EXPECT_GT(ring.shown(), 0);
    EXPECT_LT(ring.shown(), 80);
    clock.advanceBy(400);
    EXPECT_EQ(ring.shown(), 80);
    EXPECT_DOUBLE_EQ(bar.shown(), 0.6);
    // The new fill starts from the 80 on show, not from zero, so part way through it is still
    // above 20.
    ring.setPercent(20);
    clock.advanceBy(100);
    EXPECT_GT(ring.shown(), 20); // from where it was
    EXPECT_EQ(ring.accessibleDescription(), QStringLiteral("20%"));

    // Set before the views are built and shown, so both stand at their final values without a step
    // of the clock.
    AppMotion::setPlatformReduced(true);
    ProgressRing still(80, hue, 60, true);
    ThinProgress stillBar({0.6, hue}, true);
    still.show();
    stillBar.show();
    EXPECT_EQ(still.shown(), 80);
    EXPECT_DOUBLE_EQ(stillBar.shown(), 0.6);
    l10n::ScopedLanguage fr(u"fr");
    EXPECT_EQ(ProgressRing(1, hue).accessibleName(), QStringLiteral("Progression"));
}

} // namespace
} // namespace orva::ui
