/*
 * Pins the exact text that the number formatters produce, down to the spaces, signs and
 * superscripts. The cases sit where formatting tends to go wrong: ties, values stored slightly off
 * their decimal form, negative results that round to zero, carries into the next power of ten and
 * the borders between time units. Input that is not finite gives one common dash in each
 * formatter.
 */
#include "lab3d/experiments/kit/lab_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orva::experiments::LabFormat;

namespace {

const QString dash = QStringLiteral("\u2014");
const QString dayWord = QStringLiteral("\u064A\u0648\u0645");
const QString yearWord = QStringLiteral("\u0633\u0646\u0629");
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(LabFormat, FixedRoundsFromTheExactValueAndDropsNegativeZero) {
    EXPECT_EQ(LabFormat::fixed(2, -0.001), "0.00");
    EXPECT_EQ(LabFormat::fixed(0, -0.4), "0");
    // A negative digit count is taken as zero digits.
    EXPECT_EQ(LabFormat::fixed(-3, 2.6), "3");
    EXPECT_EQ(LabFormat::fixed(2, 1.005), "1.00"); // 1.005 is stored just below
    EXPECT_EQ(LabFormat::fixed(1, -2.25), "-2.3"); // exact ties go away from zero
    EXPECT_EQ(LabFormat::fixed(2, 0.125), "0.13");
    EXPECT_EQ(LabFormat::fixed(0, 0.5), "1");
    // This is 2^52 + 1, where neighbouring doubles are 1 apart. Rounding by adding 0.5 and taking
    // the floor would give ...498, because the sum itself is rounded to the even neighbour.
    EXPECT_EQ(LabFormat::fixed(0, 4503599627370497.0), "4503599627370497");
    EXPECT_EQ(LabFormat::fixed(3, -0.0004), "0.000");
    // The sign goes only when the rounded result is zero: -0.06 becomes -0.1 and keeps it, -0.0004
    // with three digits loses it.
    EXPECT_EQ(LabFormat::fixed(1, -0.06), "-0.1");
    EXPECT_EQ(LabFormat::fixed(0, 1e21), "1000000000000000000000");
}

// Here digits counts significant digits, not decimals, and 0 is treated as 1. With three digits
// 999.6 is 9.996 × 10², whose mantissa rounds to 10.0, so it has to carry to 1.00 × 10³. Zero is
// written without a power, while 5 keeps its exponent 0.
TEST(LabFormat, SciCarriesAndMapsTheExponentToSuperscripts) {
    struct Case {
        int digits;
        double x;
        const char16_t* text;
    };
    const Case cases[] = {
        {3, 999.6, u"1.00\u00D710\u00B3"},
        {3, -0.5, u"-5.00\u00D710\u207B\u00B9"},
        {3, 0, u"0.00"},
        {1, 1000, u"1\u00D710\u00B3"},
        {2, 5, u"5.0\u00D710\u2070"},
        {3, 0.000123, u"1.23\u00D710\u207B\u2074"},
        {3, 6.02e23, u"6.02\u00D710\u00B2\u00B3"},
        {0, 12345, u"1\u00D710\u2074"},
        {2, 1e-10, u"1.0\u00D710\u207B\u00B9\u2070"},
        {2, 5e-324, u"4.9\u00D710\u207B\u00B3\u00B2\u2074"}, // the smallest subnormal
        {3, 1.7976931348623157e308, u"1.80\u00D710\u00B3\u2070\u2078"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabFormat::sci(c.digits, c.x), QString::fromUtf16(c.text)) << c.x;
}

// The band is chosen from the magnitude before rounding: 119.999 stays in seconds although it
// prints as 120.00, and -90 is treated like 90.
TEST(LabFormat, DurationBands) {
    EXPECT_EQ(LabFormat::duration(0.25), "250.0 ms");
    EXPECT_EQ(LabFormat::duration(119.999), "120.00 s");
    EXPECT_EQ(LabFormat::duration(120), "2.00 min");
    EXPECT_EQ(LabFormat::duration(-90), "-90.00 s");
    EXPECT_EQ(LabFormat::duration(-0.0), "0.0 ms");
    EXPECT_EQ(LabFormat::duration(7200), "2.00 h");
    EXPECT_EQ(LabFormat::duration(1.728e5), "2.00 " + dayWord);
    EXPECT_EQ(LabFormat::duration(6.3072e7), "2.00 " + yearWord);
    // Ten years of 365.25 days. A year of 365 days would print -10.01 here, while the 730 days
    // above round to 2.00 either way.
    EXPECT_EQ(LabFormat::duration(-3.15576e7 * 10), "-10.00 " + yearWord);
}

TEST(LabFormat, IntegerPercentAngleAndUnit) {
    EXPECT_EQ(LabFormat::integer(2.5), "3");
    EXPECT_EQ(LabFormat::integer(-2.5), "-3");
    EXPECT_EQ(LabFormat::integer(-0.2), "0");
    // The argument is already in percent and is not multiplied by 100.
    EXPECT_EQ(LabFormat::percent(12.345), "12.3 %");
    EXPECT_EQ(LabFormat::percent(50, 0), "50 %");
    EXPECT_EQ(LabFormat::angle(30), "30.0\u00B0");
    // An empty unit also drops the space before it; the digit count comes before the value.
    EXPECT_EQ(LabFormat::withUnit(QString(), 1, 2), "2.0");
    EXPECT_EQ(LabFormat::withUnit(QStringLiteral("mL"), 1, 2), "2.0 mL");
}

TEST(LabFormat, EveryFunctionGivesTheDashForNanAndInfinities) {
    for (const double x : {nan, inf, -inf}) {
        EXPECT_EQ(LabFormat::fixed(1, x), dash);
        EXPECT_EQ(LabFormat::sci(3, x), dash);
        EXPECT_EQ(LabFormat::duration(x), dash);
        EXPECT_EQ(LabFormat::integer(x), dash);
        EXPECT_EQ(LabFormat::percent(x), dash);
        EXPECT_EQ(LabFormat::angle(x), dash);
        // The dash stands alone, without the unit.
        EXPECT_EQ(LabFormat::withUnit(QStringLiteral("mL"), 1, x), dash);
    }
}

} // namespace
