/*
 * Checks the rounding helpers for result numbers and the hash over slugs. Both rounding functions
 * return an optional that is empty for NaN and the infinities, and resultNumber turns that into
 * JSON null.
 */
#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva::experiments;

namespace {

TEST(LabRounding, RoundToReadsBackTheFixedText) {
    struct Case {
        int decimals;
        double x;
        double expected;
    };
    for (const Case& c : {Case{3, 2.345678, 2.346}, Case{2, 1.375, 1.38}, Case{2, 1.005, 1.0},
                          Case{0, -2.5, -3}, Case{3, -0.0001, 0}, Case{2, 1e22, 1e22}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(roundTo(c.decimals, c.x), c.expected);
    }
}

TEST(LabRounding, RoundSigKeepsSignificantDigits) {
    EXPECT_EQ(roundSig(2, 987), 990.0);
    EXPECT_EQ(roundSig(4, 0.0246813), 0.02468);
    EXPECT_EQ(roundSig(4, 0.004545454), 0.004545);
    EXPECT_EQ(roundSig(3, -123456), -123000.0);
    // Zero has no leading digit to count from, yet it has to come back as 0 and not as an empty
    // result.
    EXPECT_EQ(roundSig(2, 0), 0.0);
}

TEST(LabRounding, NonFiniteNumbersBecomeNull) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double x : {nan, inf, -inf}) {
        EXPECT_FALSE(roundTo(3, x));
        EXPECT_FALSE(roundSig(4, x));
        EXPECT_TRUE(resultNumber(roundTo(3, x)).is_null());
    }
    EXPECT_EQ(resultNumber(roundTo(1, 2.25)), orva::Json(2.3));
}

TEST(LabRounding, Fnv1aOfSlugs) {
    EXPECT_EQ(fnv1a32(QString()), 0x811C9DC5U);
    // One character means one round: the starting value is XORed with 0x61 and multiplied by the
    // FNV prime, modulo 2^32.
    EXPECT_EQ(fnv1a32(QStringLiteral("a")), 0xE40C292CU);
    EXPECT_EQ(fnv1a32(QStringLiteral("foobar")), 0xBF9CF968U);
    // Only the low byte of a code unit counts.
    EXPECT_EQ(fnv1a32(QString(QChar(0x0161))), fnv1a32(QString(QChar(0x61))));
}

} // namespace
