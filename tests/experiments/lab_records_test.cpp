/*
 * Checks the chart series, readout and text key records reached through the headers directly under
 * the experiments folder. Series tests add points past the limit and look at what remains, readout
 * tests compare formatted text for a table of values, and key tests build translation keys from a
 * slug. An empty optional stands for nothing to show throughout.
 */
#include "lab3d/experiments/lab_chart.h"
#include "lab3d/experiments/lab_readout.h"
#include "lab3d/experiments/lab_text_keys.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::experiments;

namespace {

// A full series drops every second stored point before it takes the new one, so memory stays
// bounded while the curve keeps its whole time span. The first point is at position 0 and
// therefore survives each thinning.
TEST(LabSeries, FullSeriesKeepsEvenPointsBeforeAppending) {
    LabSeries s(0xFF2563EB, LabSeriesStyle::line, 4);
    for (int i = 0; i < 4; ++i)
        s.add(i, 10 * i);
    s.add(4, 40);
    EXPECT_EQ(s.xs, (QList<double>{0, 2, 4}));
    // The y values have to be thinned at the same positions as the x values, or the pairs would no
    // longer match.
    EXPECT_EQ(s.ys, (QList<double>{0, 20, 40}));
    s.add(5, 50);
    EXPECT_EQ(s.xs, (QList<double>{0, 2, 4, 5}));
    s.add(6, 60);
    EXPECT_EQ(s.xs, (QList<double>{0, 4, 6}));
}

// With a limit of 1, halving could never make room, since position 0 is always kept; the series
// grows freely instead.
TEST(LabSeries, MaxPointsOneNeverThinsAndClearEmpties) {
    LabSeries s(0xFF000000, LabSeriesStyle::dots, 1);
    for (int i = 0; i < 5; ++i)
        s.add(i, i);
    EXPECT_EQ(s.xs.size(), 5);
    s.clear();
    EXPECT_TRUE(s.xs.isEmpty());
    EXPECT_TRUE(s.ys.isEmpty());
    EXPECT_EQ(LabSeries(0xFF000000).maxPoints, 600);
}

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
        // Only the fields that affect the number's text are set; the key is a filler.
        LabReadout r{.key = QStringLiteral("k"), .unit = c.unit, .decimals = c.decimals,
                     .format = c.format, .value = c.value};
        EXPECT_EQ(r.valueText(), c.expected) << int(c.format) << " " << c.value.value_or(-1);
    }
}

// A short text is placed under the lab's own slug, while one that is already a full key is kept as
// it is.
TEST(LabTextKeys, FullKeysStayAndTheFinishedEventIsCommon) {
    const QString slug = QStringLiteral("rc-circuit");
    LabReadout r{.key = QStringLiteral("phase"), .format = LabValueFormat::text};
    EXPECT_EQ(r.labelKey(slug), "lab.rc-circuit.readout.phase");
    EXPECT_EQ(r.textKey(slug), std::nullopt);
    r.text = QString();
    EXPECT_EQ(r.textKey(slug), std::nullopt);
    // The same readout is reused, so each assignment replaces the text from the step before.
    r.text = QStringLiteral("charging");
    EXPECT_EQ(r.textKey(slug), "lab.rc-circuit.text.charging");
    r.text = QStringLiteral("lab.common.text.idle");
    EXPECT_EQ(r.textKey(slug), "lab.common.text.idle");

    // The finished event has one key for all labs, whereas other events such as tau are looked up
    // under the slug.
    EXPECT_EQ(labEventKey(slug, QStringLiteral("finished")), "lab.common.event.finished");
    EXPECT_EQ(labEventKey(slug, QStringLiteral("tau")), "lab.rc-circuit.event.tau");
    EXPECT_EQ(LabChart{.id = QStringLiteral("vt")}.titleKey(slug), "lab.rc-circuit.chart.vt");
}

} // namespace
