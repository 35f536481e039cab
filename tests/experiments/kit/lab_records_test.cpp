/*
 * Checks the records a lab shows beside its scene: chart series, axis bounds, readout texts and
 * translation keys. A series collects points and halves itself when full, and a chart then derives
 * its bounds from the finite points of all its series together with each axis's own settings.
 * Readouts format a number or point to a text key, with an empty optional when there is nothing to
 * show. Keys are built from the experiment's slug, except where a shared one applies.
 */
#include "lab3d/experiments/kit/lab_chart.h"
#include "lab3d/experiments/kit/lab_readout.h"
#include "lab3d/experiments/kit/lab_text_keys.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::experiments;

namespace {

// Thinning goes by position in the list, not by x. The fifth point finds 0, 1, 2, 3 stored, keeps
// positions 0 and 2, and is then appended. At x = 6 the list 0, 2, 4, 5 is full again and shrinks
// to 0, 4 before 6 joins, so the newest point is kept and older ones grow sparser.
TEST(LabSeries, FullSeriesKeepsEvenPointsBeforeAppending) {
    LabSeries s(0xFF2563EB, LabSeriesStyle::line, 4);
    for (int i = 0; i < 4; ++i)
        s.add(i, 10 * i);
    s.add(4, 40);
    EXPECT_EQ(s.xs, (QList<double>{0, 2, 4}));
    EXPECT_EQ(s.ys, (QList<double>{0, 20, 40}));
    s.add(5, 50);
    EXPECT_EQ(s.xs, (QList<double>{0, 2, 4, 5}));
    s.add(6, 60);
    EXPECT_EQ(s.xs, (QList<double>{0, 4, 6}));
}

// A limit of 1 turns thinning off instead of holding the series to one point, so all five points
// stay.
TEST(LabSeries, MaxPointsOneNeverThinsAndClearEmpties) {
    LabSeries s(0xFF000000, LabSeriesStyle::dots, 1);
    for (int i = 0; i < 5; ++i)
        s.add(i, i);
    EXPECT_EQ(s.xs.size(), 5);
    s.clear();
    EXPECT_TRUE(s.xs.isEmpty());
    EXPECT_TRUE(s.ys.isEmpty());
    // Pins the limit a series gets when only its colour is given.
    EXPECT_EQ(LabSeries(0xFF000000).maxPoints, 600);
}

// Scientific format falls back to plain decimals for 0 and for 0.5, and uses a power of ten for
// 0.000123 and 2e6. An angle gets a degree sign without a space in place of its unit, and 90 s
// stays in seconds instead of becoming minutes. The integer format rounds the tie 2.5 up to 3.
TEST(LabReadout, ValueTextByFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        LabValueFormat format;
        QString unit;
        int decimals;
        std::optional<double> value;
        std::optional<QString> expected;
    };
    const QString s = QStringLiteral("s");
    const Case cases[] = {
        {LabValueFormat::fixed, s, 2, 1.234, QStringLiteral("1.23 s")},
        {LabValueFormat::fixed, QString(), 1, 2.0, QStringLiteral("2.0")},
        {LabValueFormat::scientific, QStringLiteral("J"), 2, 0.5, QStringLiteral("0.50 J")},
        {LabValueFormat::scientific, QStringLiteral("J"), 2, 0.0, QStringLiteral("0.00 J")},
        {LabValueFormat::scientific, QStringLiteral("J"), 2, 0.000123,
         QString::fromUtf16(u"1.23\u00D710\u207B\u2074 J")},
        {LabValueFormat::scientific, QString(), 1, 2e6, QString::fromUtf16(u"2.0\u00D710\u2076")},
        {LabValueFormat::duration, s, 2, 90.0, QStringLiteral("90.00 s")},
        {LabValueFormat::percent, QStringLiteral("%"), 0, 42.4, QStringLiteral("42 %")},
        {LabValueFormat::angle, QStringLiteral("deg"), 1, 30.0, QStringLiteral("30.0\u00B0")},
        {LabValueFormat::integer, QStringLiteral("counts"), 0, 2.5, QStringLiteral("3 counts")},
        {LabValueFormat::fixed, s, 2, std::nullopt, std::nullopt},
        {LabValueFormat::fixed, s, 2, nan, std::nullopt},
        {LabValueFormat::text, QString(), 0, 1.0, std::nullopt},
    };
    for (const Case& c : cases) {
        LabReadout r{.key = QStringLiteral("k"),
                     .unit = c.unit,
                     .decimals = c.decimals,
                     .format = c.format,
                     .value = c.value};
        // The -1 only stands in for a missing value in the failure message.
        EXPECT_EQ(r.valueText(), c.expected) << int(c.format) << " " << c.value.value_or(-1);
    }
}

TEST(LabTextKeys, FullKeysStayAndTheFinishedEventIsCommon) {
    const QString slug = QStringLiteral("rc-circuit");
    LabReadout r{.key = QStringLiteral("phase"), .format = LabValueFormat::text};
    EXPECT_EQ(r.labelKey(slug), "lab.rc-circuit.readout.phase");
    EXPECT_EQ(r.textKey(slug), std::nullopt);
    // A set but empty text counts the same as no text, so no key ending in a bare dot is produced.
    r.text = QString();
    EXPECT_EQ(r.textKey(slug), std::nullopt);
    r.text = QStringLiteral("charging");
    EXPECT_EQ(r.textKey(slug), "lab.rc-circuit.text.charging");
    // Text that is already a full key passes through unchanged, which lets several labs share one
    // translation.
    r.text = QStringLiteral("lab.common.text.idle");
    EXPECT_EQ(r.textKey(slug), "lab.common.text.idle");

    EXPECT_EQ(labEventKey(slug, QStringLiteral("finished")), "lab.common.event.finished");
    EXPECT_EQ(labEventKey(slug, QStringLiteral("tau")), "lab.rc-circuit.event.tau");
    EXPECT_EQ(LabChart{.id = QStringLiteral("vt")}.titleKey(slug), "lab.rc-circuit.chart.vt");
}

} // namespace

namespace {

// Without a max, the upper bound is the data's span above the lower bound, rounded up to a round
// number: from 2 to 2.21 the span 0.21 becomes 0.25, giving 2.25. A fixed max holds unless grow is
// set, when data up to 12 lifts 10 to 20. The lower bound drops to data below min, and an upper
// bound that is not above the lower one is replaced so the axis keeps a positive length.
TEST(LabAxis, BoundsFollowMinMaxGrowAndTheFallbacks) {
    struct Case {
        const char* name;
        LabAxis axis;
        std::optional<double> smallest;
        std::optional<double> largest;
        LabAxisBounds expected;
    };
    const Case cases[] = {
        {"fixed max", {.min = 0, .max = 10.0}, 1.0, 7.0, {0, 10}},
        {"fixed max ignores larger data", {.min = 0, .max = 10.0}, 1.0, 12.0, {0, 10}},
        {"grow passes max", {.min = 0, .max = 10.0, .grow = true}, 1.0, 12.0, {0, 20}},
        {"grow within max", {.min = 0, .max = 10.0, .grow = true}, 1.0, 7.0, {0, 10}},
        {"automatic nice ceiling", {.min = 0}, 0.0, 3.2, {0, 5}},
        {"automatic from min", {.min = 2}, 2.0, 2.21, {2, 2.25}},
        {"automatic without data", {.min = 0}, std::nullopt, std::nullopt, {0, 1}},
        {"no data above min", {.min = 5}, 1.0, 4.0, {1, 6}},
        {"data below min lower the bound", {.min = 0, .max = 10.0}, -3.0, 4.0, {-3, 10}},
        {"upper not above lower", {.min = 0, .max = -2.0}, std::nullopt, std::nullopt, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.axis.bounds(c.smallest, c.largest), c.expected) << c.name;
}

TEST(LabChart, BoundsSkipNonFinitePointsAcrossSeries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The x axis is automatic and the y axis has a fixed max, so one chart covers both ways of
    // finding the upper bound.
    LabChart chart{.id = QStringLiteral("xt"), .x = {.min = 0}, .y = {.min = 0, .max = 1.0}};
    chart.series.append(LabSeries(0xFF2563EB));
    chart.series.append(LabSeries(0xFFDC2626));
    chart.series[0].add(0, 0.5);
    chart.series[0].add(nan, 9);
    chart.series[1].add(3.2, -0.5);
    chart.series[1].add(std::numeric_limits<double>::infinity(), nan);
    // The first series supplies 0 and the second 3.2, which rounds up to 5; an infinite x taken
    // into account would leave no finite bound.
    EXPECT_EQ(chart.xBounds(), (LabAxisBounds{0, 5}));
    EXPECT_EQ(chart.yBounds(), (LabAxisBounds{-0.5, 1}));
}

} // namespace
