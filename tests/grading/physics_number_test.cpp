/*
 * Checks the reading, comparing and formatting of numbers, and the tolerances that the comparisons
 * use. Typed text is cleaned and parsed into a value, a span of possible significant figures and a
 * canonical spelling, or refused when it is not exactly one number. A tolerance is turned into an
 * absolute allowance around a target, and that allowance decides whether two values agree.
 * Formatting goes the other way, from a double to plain text or TeX.
 */
#include "grading/physics_number.h"
#include "grading/quiz_tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva;
using namespace orva::grading;

namespace {

std::optional<PhysicsNumber> parse(const char16_t* text) {
    return PhysicsNumber::parse(QStringView(text));
}

} // namespace

TEST(PhysicsNumberParse, ReadsTypedForms) {
    struct Case {
        const char16_t* text;
        double value;
        // The two counts differ only when trailing zeros of a whole number are ambiguous: 1200 has
        // at least two figures and at most four, while 3.00 has exactly three.
        int minSig;
        int maxSig;
        // Mantissa digits as typed, then "e" and the exponent. Typed zeros survive, but digits,
        // signs and separators are unified, a bare leading point gains a 0, and a final point
        // gains one after it.
        const char16_t* canonical;
    };
    // A power of ten alone has mantissa 1, a bare ×10 means exponent 1, and digits straight after
    // ×10 are the exponent, so x1023 reads as 10²³. A single comma is a decimal separator, whereas
    // the Arabic thousands mark is dropped. Leading zeros are not significant: 0.050 has two
    // figures.
    const Case cases[] = {
        {u"3.00×10⁸", 3e8, 3, 3, u"3.00e8"},
        {u"1200", 1200, 2, 4, u"1200e0"},
        {u"٠٫٠٥٠", 0.05, 2, 2, u"0.050e0"},
        {u"-.5", -0.5, 1, 1, u"-0.5e0"},
        {u"5×10", 50, 1, 1, u"5e1"},
        {u"10^-3", 0.001, 1, 1, u"1e-3"},
        {u"10⁻³", 0.001, 1, 1, u"1e-3"},
        {u"10³", 1000, 1, 1, u"1e3"},
        {u"2,5", 2.5, 2, 2, u"2.5e0"},
        {u"2٫5", 2.5, 2, 2, u"2.5e0"},
        {u"1٬234", 1234, 4, 4, u"1234e0"},
        {u"6.02x10^23", 6.02e23, 3, 3, u"6.02e23"},
        {u"6.02 × 10²³", 6.02e23, 3, 3, u"6.02e23"},
        {u"6.02E23", 6.02e23, 3, 3, u"6.02e23"},
        {u"6,02e+23", 6.02e23, 3, 3, u"6.02e23"},
        {u"6.02x1023", 6.02e23, 3, 3, u"6.02e23"},
        {u"3×10-3", 0.003, 1, 1, u"3e-3"},
        {u"+4.0e0004", 4e4, 2, 2, u"4.0e4"},
        {u"0.000", 0, 1, 1, u"0.000e0"},
        {u"100.", 100, 3, 3, u"100.0e0"},
        {u"100", 100, 1, 3, u"100e0"},
        {u"1 2 3", 123, 3, 3, u"123e0"},                   // blanks may stand between digits
        {u"\u2212۳\u00A0٫\u200F5", -3.5, 2, 2, u"-3.5e0"}, // minus sign, Persian digit, marks
        {u"1e-0", 1, 1, 1, u"1e0"},
        {u"1e-400", 0, 1, 1, u"1e-400"}, // underflows to zero, still a number
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto n = PhysicsNumber::parse(QStringView(text));
        // Must stop the test here, because the checks below dereference the result.
        ASSERT_TRUE(n) << text.toStdString();
        EXPECT_DOUBLE_EQ(n->value, c.value) << text.toStdString();
        EXPECT_EQ(n->minSigFigs, c.minSig) << text.toStdString();
        EXPECT_EQ(n->maxSigFigs, c.maxSig) << text.toStdString();
        EXPECT_EQ(n->canonical, QString::fromUtf16(c.canonical)) << text.toStdString();
    }
}

TEST(PhysicsNumberParse, RefusesWhatIsNotOneNumber) {
    // Refusals cover overflow to infinity, exponents of five digits, mixed or repeated separators,
    // a superscript on a base other than 10, a missing mantissa or exponent, and trailing units.
    // Four exponent digits are still read, as in 4.0e0004 above.
    const char16_t* refused[] = {
        u"1e400", u"1e99999", u"2³",  u"1,234.5", u"1.2.3", u"2,5,0", u"1.000,5",
        u"5×100", u"1e00001", u"abc", u"",        u"   ",   u"-",     u"1e",
        u"×10",   u"10^",     u"3 m", u"1.5.",    u"10^^3",
    };
    for (const char16_t* text : refused)
        EXPECT_FALSE(parse(text)) << QString::fromUtf16(text).toStdString();
}

TEST(PhysicsNumberParse, BoundsTheCleanedLength) {
    // Exactly 64 characters, the longest cleaned text that is read; one more digit is refused.
    const QString sixtyFour = QString(63, u'1') + u'0';
    ASSERT_TRUE(PhysicsNumber::parse(QStringView(sixtyFour)));
    EXPECT_FALSE(PhysicsNumber::parse(QStringView(QString(sixtyFour + u'0'))));
    // Blanks removed while cleaning do not count.
    QString spaced = sixtyFour;
    // The raw text is now 84 characters long but cleans to the same 64.
    spaced.insert(10, QString(20, u' '));
    EXPECT_TRUE(PhysicsNumber::parse(QStringView(spaced)));
}

TEST(PhysicsNumberParse, OnlyStringsAreRead) {
    // A JSON number is refused even when it is valid, since it carries no typed digits from which
    // figures could be counted.
    EXPECT_FALSE(PhysicsNumber::parse(Json(3)));
    EXPECT_FALSE(PhysicsNumber::parse(Json(3.5)));
    EXPECT_FALSE(PhysicsNumber::parse(Json()));
    ASSERT_TRUE(PhysicsNumber::parse(Json("٣٫٥")));
    EXPECT_EQ(PhysicsNumber::parse(Json("٣٫٥"))->value, 3.5);
}

TEST(PhysicsNumberWithin, UsesToleranceWithRelativeSlack) {
    // The default is 2%, so the allowance around 9.81 is 0.1962: 9.7 differs by 0.11 and 9.6 by
    // 0.21.
    const double allowed = defaultNumericTolerance.allowedAround(9.81);
    EXPECT_TRUE(PhysicsNumber::within(9.7, 9.81, allowed));
    EXPECT_FALSE(PhysicsNumber::within(9.6, 9.81, allowed));
    // Relative tolerance around zero: only zero itself.
    EXPECT_TRUE(PhysicsNumber::within(0, 0, defaultNumericTolerance.allowedAround(0)));
    // 2% of zero is zero, and the slack grows with the values compared, so it does not admit even
    // 1e-9.
    EXPECT_FALSE(PhysicsNumber::within(1e-9, 0, defaultNumericTolerance.allowedAround(0)));
    // 0.1 + 0.2 differs from 0.3 only in the last bits.
    EXPECT_TRUE(PhysicsNumber::within(0.1 + 0.2, 0.3, 0));
    // NaN as a value or as an allowance must never count as a match.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(PhysicsNumber::within(nan, 1, 1));
    EXPECT_FALSE(PhysicsNumber::within(1, 1, nan));
}

TEST(PhysicsNumberAllowedFor, FallsBackWhenTheJsonGivesNoTolerance) {
    const QuizTolerance fallback{false, 0.25};
    // The relative amount uses the target's magnitude: 10% of -50 gives 5, not -5.
    EXPECT_DOUBLE_EQ(
        PhysicsNumber::allowedFor(Json::parse(R"({"type":"rel","value":10})"), fallback, -50), 5);
    // Without a type the tolerance is unusable, so the fallback applies as a whole and the 10 is
    // not reused. The fallback is absolute, so the target of 50 plays no part.
    EXPECT_DOUBLE_EQ(PhysicsNumber::allowedFor(Json::parse(R"({"value":10})"), fallback, 50), 0.25);
    EXPECT_DOUBLE_EQ(PhysicsNumber::allowedFor(Json(), fallback, 50), 0.25);
}

TEST(FormatPhysicsNumber, WritesPlainOrTex) {
    struct Case {
        double x;
        const char* text;
    };
    // Plain text keeps six significant digits and TeX four: 1234.5678 gives 1234.57, but 5e-324
    // gives 4.941. 999999.7 rounds up to a million at six digits and so switches to TeX.
    // 9.99996e-5 lies below 0.0001 and stays in TeX even though it rounds to 10^{-4}. Negative
    // zero loses its sign.
    const Case cases[] = {
        {0.5, "0.5"},
        {1234.5678, "1234.57"},
        {0.0001, "0.0001"},
        {1e20, "$1 \\times 10^{20}$"},
        {0.00001234, "$1.234 \\times 10^{-5}$"},
        {-3.5e-7, "$-3.5 \\times 10^{-7}$"},
        {999999.7, "$1 \\times 10^{6}$"},
        {-12, "-12"},
        {300000, "300000"},
        {0, "0"},
        {-0.0, "0"},
        {1e15, "$1 \\times 10^{15}$"},
        {99999.95, "99999.9"}, // 6 digits: the nearest double lies just below the half
        {2.5e-4, "0.00025"},
        {9.99996e-5, "$1 \\times 10^{-4}$"},
        {5e-324, "$4.941 \\times 10^{-324}$"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPhysicsNumber(c.x).toStdString(), c.text) << c.x;
}

TEST(QuizToleranceOf, NeedsANumericValueAndAKnownType) {
    EXPECT_EQ(QuizTolerance::of(Json::parse(R"({"type":"abs","value":0.05})")),
              (QuizTolerance{false, 0.05}));
    EXPECT_EQ(QuizTolerance::of(Json::parse(R"({"type":"rel","value":5})")),
              (QuizTolerance{true, 5}));
    // The type is case-sensitive, the value must be a JSON number, and anything but an object
    // yields no tolerance.
    const char* none[] = {R"({"value":5})",
                          R"({"type":"ABS","value":5})",
                          R"({"type":"abs","value":"5"})",
                          R"([])",
                          R"([{"type":"abs"}])",
                          R"("rel")",
                          "null"};
    for (const char* json : none)
        EXPECT_FALSE(QuizTolerance::of(Json::parse(json))) << json;
}

TEST(QuizTolerance, AllowsDescribesAndWrites) {
    // A negative amount is still read as a tolerance, but it is treated as zero when used and when
    // described.
    const auto negative = QuizTolerance::of(Json::parse(R"({"type":"abs","value":-1})"));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->allowedAround(10), 0);
    EXPECT_EQ(negative->describe(), QStringLiteral("±0"));
    EXPECT_DOUBLE_EQ((QuizTolerance{true, 2}).allowedAround(-9.81), 0.1962);
    // A percentage ignores the unit; an absolute amount takes it after a blank, and an empty unit
    // leaves no trailing blank.
    EXPECT_EQ((QuizTolerance{true, 2}).describe(QStringLiteral("m")), QStringLiteral("±2%"));
    EXPECT_EQ((QuizTolerance{false, 0.05}).describe(QStringLiteral("m")),
              QStringLiteral("±0.05 m"));
    EXPECT_EQ((QuizTolerance{false, 0.05}).describe(QString()), QStringLiteral("±0.05"));
    EXPECT_EQ((QuizTolerance{false, 0.05}).toJson().dump(), R"({"type":"abs","value":0.05})");
    // The amount is held as a double, so a whole number is written as 2.0.
    EXPECT_EQ(defaultNumericTolerance.toJson().dump(), R"({"type":"rel","value":2.0})");
}
