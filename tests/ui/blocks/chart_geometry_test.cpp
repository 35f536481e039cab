// Chart ranges, steps, colours and drawing decisions.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "l10n/tr.h"
#include "models/content_block.h"
#include "models/font_settings.h"
#include "ui/blocks/chart_geometry.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace orva::ui {
namespace {

using namespace models;

// The expected steps match span / count rounded up to the next 1, 2, 2.5 or 5 times a power of
// ten: 12 / 5 = 2.4 gives 2.5, 7 / 6 = 1.17 gives 2 and 2 / 6 = 0.33 gives 0.5.
TEST(ChartGeometryTest, NiceStepPicksOneTwoTwoAndAHalfOrFive) {
    struct Case {
        int count;
        double span, step;
    };
    // The last three spans (zero, negative, infinite) give no usable quotient and must fall back
    // to a step of 1, so callers can divide by the result.
    for (const Case& c :
         {Case{5, 10, 2}, Case{6, 7, 2}, Case{5, 1, 0.2}, Case{5, 12, 2.5}, Case{6, 2, 0.5},
          Case{5, 0, 1}, Case{5, -3, 1}, Case{5, std::numeric_limits<double>::infinity(), 1}})
        EXPECT_NEAR(chartNiceStep(c.count, c.span), c.step, 1e-12) << c.count << " " << c.span;
}

// An open end is moved outwards to a round value and includes zero, while an end set on the axis
// is kept exactly. So 3..7 becomes 0..8, but 1.3..7.7 with both ends set stays as it is.
TEST(ChartGeometryTest, RangesStartAtZeroAndRoundOnlyWhatTheAxisLeavesOpen) {
    struct Case {
        QList<double> values;
        std::optional<double> min, max;
        ChartRange range;
    };
    // Each row holds the values, the axis min, the axis max and the expected range. For -3..8 the
    // result is -5..10, the multiples of 2.5 that enclose the data. A range fixed at 2..2 has no
    // width and is opened to 2..3; no data and no limits give 0..1.
    const QList<Case> cases{
        {{0, 1, 2}, {}, {}, {0, 2}}, {{0, 3, 9}, {}, {}, {0, 10}},
        {{3, 5, 7}, {}, {}, {0, 8}}, {{-3, 8}, {}, {}, {-5, 10}},
        {{}, 2.0, 2.0, {2, 3}},      {{4}, {}, {}, {0, 4}},
        {{}, {}, {}, {0, 1}},        {{1.3, 7.7}, 1.3, 7.7, {1.3, 7.7}},
    };
    for (const auto& c : cases) {
        ChartAxis axis;
        axis.min = c.min;
        axis.max = c.max;
        EXPECT_EQ(chartRange(c.values, axis), c.range) << c.values.size();
    }
}

// The theme member is built with the fixture, before SetUp runs, so whatever it reads of the
// process-wide brand is what the previous TearDown left. SetUp must call the base version itself
// because the override replaces it, and fonts have to be ready before a layout measures text.
struct ChartLayoutTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    AppTheme theme = AppTheme::light({});
    // The summary test compares whole English sentences, so the language is pinned for the
    // fixture's lifetime.
    l10n::ScopedLanguage language{u"en"};
};

// Leaving the colour unset gives a series whose index picks its colour. The points may be empty
// when a test asks for nothing but the colour.
ChartSeries chartSeriesOf(QList<ChartPoint> points, std::optional<QString> color = {},
                          bool smooth = false) {
    ChartSeries s;
    s.points = std::move(points);
    s.color = std::move(color);
    s.smooth = smooth;
    return s;
}

TEST_F(ChartLayoutTest, StepsAndTicksFollowTheData) {
    ChartBlock block;
    block.series = {chartSeriesOf({{0, 0}, {1, 3}, {2, 9}})};
    auto s = layoutChart(400, block, theme);
    // These steps agree with the nice-step test: a span of 2 over 6 gives 0.5 and a span of 10
    // over 5 gives 2.
    EXPECT_EQ(s.x, (ChartRange{0, 2}));
    EXPECT_DOUBLE_EQ(s.xStep, 0.5);
    EXPECT_EQ(s.y, (ChartRange{0, 10}));
    EXPECT_DOUBLE_EQ(s.yStep, 2);
    // Both ends carry a tick, so there is one more tick than there are steps: 2 / 0.5 + 1 = 5
    // across and 10 / 2 + 1 = 6 up.
    EXPECT_EQ(s.ticksX.size(), 5);
    EXPECT_EQ(s.ticksY.size(), 6);

    // A single point has no spread of its own; because the range starts at zero it still gets 0..4
    // on both axes rather than a range of no width.
    block.series = {chartSeriesOf({{4, 4}})};
    s = layoutChart(400, block, theme);
    EXPECT_EQ(s.x, (ChartRange{0, 4}));
    EXPECT_EQ(s.y, (ChartRange{0, 4}));
    EXPECT_DOUBLE_EQ(s.xStep, 1);
    EXPECT_DOUBLE_EQ(s.yStep, 1);

    // A served step that would draw billions of lines gives way to the computed one.
    block.series = {chartSeriesOf({{0, 0}, {1000, 1}})};
    block.x.step = 1e-9;
    s = layoutChart(400, block, theme);
    // The extra one is the closing line, since n intervals are bounded by n + 1 lines.
    EXPECT_LE(s.gridX.size(), chartMaxGridLines + 1);
    // 250 splits 0..1000 into four intervals, well under the limit, so the served step is used
    // unchanged.
    block.x.step = 250;
    EXPECT_DOUBLE_EQ(layoutChart(400, block, theme).xStep, 250);
}

TEST_F(ChartLayoutTest, SeriesWithoutPointsDrawNothingNotEvenTheTitle) {
    ChartBlock block;
    block.title = QStringLiteral("t");
    block.series = {chartSeriesOf({})};
    // A marker and a title are both present here, so the result proves that neither keeps a chart
    // alive when its series have no points.
    block.markers = {{1, 1, QStringLiteral("m")}};
    const auto s = layoutChart(400, block, theme);
    EXPECT_TRUE(s.empty);
    EXPECT_FALSE(s.title);
    // isEmpty holds as soon as either side is zero or less, so this does not demand that both are
    // zero.
    EXPECT_TRUE(s.size.isEmpty());
}

TEST_F(ChartLayoutTest, SeriesColoursCycleAndAcceptHueNamesAndHex) {
    const ChartSeries plain = chartSeriesOf({{0, 0}});
    // Index 5 comes back to the colour of index 0, so the cycle is five colours long.
    EXPECT_EQ(chartSeriesColor(plain, 5, Brightness::light),
              chartSeriesColor(plain, 0, Brightness::light));
    EXPECT_EQ(chartSeriesColor(plain, 0, Brightness::light), QColor(0xE5, 0x39, 0x35));
    EXPECT_EQ(chartSeriesColor(chartSeriesOf({}, "teal"), 0, Brightness::light),
              AppHues::byName(u"teal")->mark(Brightness::light));
    // The leading # is optional, as the next check shows. The QColor built from a plain RGB number
    // ignores the alpha bits and is opaque, so the parsed colour must be opaque too.
    EXPECT_EQ(chartSeriesColor(chartSeriesOf({}, "#1E88E5"), 0, Brightness::light),
              QColor(0x1E88E5));
    EXPECT_EQ(chartSeriesColor(chartSeriesOf({}, "1E88E5"), 0, Brightness::light),
              QColor(0x1E88E5));
    // An unknown hue name is not an error: the series falls back to the cycle colour of its index,
    // here the second one.
    EXPECT_EQ(chartSeriesColor(chartSeriesOf({}, "purple"), 1, Brightness::light),
              QColor(0x4278B1));
}

TEST_F(ChartLayoutTest, SmoothCurveStaysWithinEachPairOfPoints) {
    // The sharp peak at 100 followed by 90, and the dip to 0 before 5, are places where an
    // ordinary smooth curve would swing past the points.
    const QList<QPointF> pts{{0, 0}, {10, 100}, {20, 90}, {30, 0}, {40, 5}};
    const QPainterPath path = chartMonotonePath(pts);
    for (int i = 0; i + 1 < pts.size(); ++i) {
        const qreal lo = std::min(pts[i].y(), pts[i + 1].y()) - 1e-6;
        const qreal hi = std::max(pts[i].y(), pts[i + 1].y()) + 1e-6;
        for (qreal t = 0; t <= 1.0; t += 0.01) {
            // The percentage runs along the whole path, not along one segment, so each pass walks
            // the full curve and keeps the samples whose x lies strictly between the two points of
            // the pair.
            const QPointF p = path.pointAtPercent(t);
            if (p.x() > pts[i].x() && p.x() < pts[i + 1].x()) {
                EXPECT_GE(p.y(), lo) << i;
                EXPECT_LE(p.y(), hi) << i;
            }
        }
    }
}

TEST_F(ChartLayoutTest, MarkersShowTheFirstLabelAtAPointAndNoTipWhenEmpty) {
    ChartBlock block;
    block.series = {chartSeriesOf({{0, 0}, {4, 4}})};
    block.markers = {
        {1, 1, QString()}, {2, 2, QStringLiteral("first")}, {2, 2, QStringLiteral("second")}};
    const auto s = layoutChart(400, block, theme);
    ASSERT_EQ(s.markers.size(), 3);
    EXPECT_FALSE(s.markers[0].tip);
    ASSERT_TRUE(s.markers[2].tip);
    // Both markers at (2, 2) carry the same tip, so whichever is asked shows "first"; the later
    // label is not used.
    EXPECT_EQ(s.markers[1].tip, s.markers[2].tip);
    EXPECT_LE(s.markers[1].tip->width(), 120);
    // y grows downwards, so a smaller bottom means the tip sits above its marker.
    EXPECT_LT(s.markers[1].tip->bottom(), s.markers[1].centre.y());
}

TEST_F(ChartLayoutTest, PaintDrawsTheSeriesColourAndNothingForAnEmptyChart) {
    ChartBlock block;
    block.series = {chartSeriesOf({{0, 0}, {4, 4}}, QStringLiteral("#1E88E5"))};
    QImage image(400, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        paintChart(p, layoutChart(400, block, theme));
    }
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, y) == QColor(0x1E88E5);
    }
    // The comparison is exact, so blended edge pixels are not counted; the threshold asks for a
    // solid line, not a stray dot.
    EXPECT_GT(blue, 100);

    block.series = {chartSeriesOf({})};
    QImage blank(400, 320, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    // The copy shares its pixels with blank until painting detaches it, so it keeps the plain
    // white state for the comparison.
    const QImage before = blank;
    {
        QPainter p(&blank);
        paintChart(p, layoutChart(400, block, theme));
    }
    EXPECT_EQ(blank, before);
}

TEST_F(ChartLayoutTest, SummaryUsesTheTitledOrUntitledSentence) {
    ChartBlock block;
    block.x.label = QStringLiteral("t");
    block.x.unit = QStringLiteral("s");
    block.y.label = QStringLiteral("v");
    // The y label comes first, then the x label with its unit in brackets; y has no unit here and
    // gets no brackets.
    EXPECT_EQ(chartSummaryOf(block), QStringLiteral("v versus t (s)"));
    block.title = QStringLiteral("Speed");
    EXPECT_EQ(chartSummaryOf(block), QStringLiteral("Speed: v versus t (s)"));
}

} // namespace
} // namespace orva::ui
