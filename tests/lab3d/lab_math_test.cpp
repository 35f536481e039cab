/*
 * Pins the engine's numeric helpers to exact values: the seeded random numbers, rounding to round
 * axis values, easing, clamping, angle wrapping and lattice noise. Most cases sit on edges such as
 * zero, reversed bounds, NaN and infinity, where a rewrite could change a result unnoticed.
 */
#include "lab3d/engine/lab_math.h"
#include "lab3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace orva::lab3d;

namespace {
using orva::lab3d::test::kNaN;
constexpr double kInf = std::numeric_limits<double>::infinity();
using orva::lab3d::test::pi;
} // namespace

// The value is the new state divided by 2^32: 270369 / 4294967296 is about 6.295e-5. Changing the
// sequence changes whatever is built from a fixed seed.
TEST(LabRandom, SeededSequencesAreFixed) {
    LabRandom one(1);
    EXPECT_NEAR(one.next(), 6.295e-5, 1e-8);
    EXPECT_EQ(one.state(), 270369u);
    one.next();
    EXPECT_EQ(one.state(), 67634689u);
    one.next();
    EXPECT_EQ(one.state(), 2647435461u);

    // Seed 0 is replaced by a non-zero state.
    LabRandom zero(0);
    EXPECT_EQ(zero.state(), 2654435769u);
    EXPECT_NEAR(zero.next(), 0.31659, 1e-5);

    EXPECT_EQ(LabRandom(-1).state(), 4294967295u);
    EXPECT_EQ(LabRandom(0x100000001LL).state(), 1u); // only the low 32 bits count

    LabRandom a(4242), b(4242);
    for (int i = 0; i < 1000; ++i) {
        const double v = a.next();
        ASSERT_GT(v, 0);
        ASSERT_LT(v, 1);
        ASSERT_EQ(v, b.next());
    }
    LabRandom r(7);
    // A second generator with the same seed shows the draw that range will use: one draw v gives
    // lo + (hi − lo) × v.
    const double before = LabRandom(7).next();
    EXPECT_DOUBLE_EQ(r.range(2, 4), 2 + 2 * before);
}

TEST(LabMath, NiceCeil) {
    const struct {
        double x, expected;
    } cases[] = {{3.2, 5},       {0.21, 0.25},
                 {7.4, 10},      {1000, 1000},
                 {0, 1},         {-3.2, -5},
                 {kNaN, 1},      {kInf, 1},
                 {-kInf, 1},     {1, 1},
                 {2, 2},         {0.3, 0.5},
                 {0.001, 0.001}, {2.5000000000001, 2.5},
                 {12, 20}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LabMath::niceCeil(c.x), c.expected) << c.x;
    }
}

// The arguments are a count and a span; span / count is rounded up, so 0.03 / 4 = 0.0075 becomes
// 0.01. A span that is not positive and finite gives 1.
TEST(LabMath, NiceStep) {
    EXPECT_DOUBLE_EQ(LabMath::niceStep(5, 12), 5);  // 2.4 → 5: 2.5 is not a step multiplier
    EXPECT_DOUBLE_EQ(LabMath::niceStep(0, 2.6), 5); // count raised to 1
    EXPECT_DOUBLE_EQ(LabMath::niceStep(4, 0), 1);
    EXPECT_DOUBLE_EQ(LabMath::niceStep(4, -3), 1);
    EXPECT_DOUBLE_EQ(LabMath::niceStep(4, kNaN), 1);
    EXPECT_DOUBLE_EQ(LabMath::niceStep(4, kInf), 1);
    EXPECT_DOUBLE_EQ(LabMath::niceStep(5, 10), 2);
    EXPECT_DOUBLE_EQ(LabMath::niceStep(4, 0.03), 0.01);
}

TEST(LabMath, SmoothstepAndClamp) {
    EXPECT_DOUBLE_EQ(LabMath::smoothstep(0, 1, 0.5), 0.5);
    // Equal edges make a hard step that is already 1 at the edge, not a division by zero.
    EXPECT_DOUBLE_EQ(LabMath::smoothstep(2, 2, 1.9), 0);
    EXPECT_DOUBLE_EQ(LabMath::smoothstep(2, 2, 2), 1);
    EXPECT_DOUBLE_EQ(LabMath::smoothstep(0, 1, -3), 0);
    EXPECT_DOUBLE_EQ(LabMath::smoothstep(0, 1, 3), 1);
    // Here t = (0.25 − 1) / (0 − 1) = 0.75, and t²(3 − 2t) = 0.5625 × 1.5.
    EXPECT_DOUBLE_EQ(LabMath::smoothstep(1, 0, 0.25), 0.84375); // reversed edges ease down
    EXPECT_TRUE(std::isnan(LabMath::smoothstep(0, 1, kNaN)));

    EXPECT_DOUBLE_EQ(LabMath::clampD(5, 0, 1), 1);
    EXPECT_DOUBLE_EQ(LabMath::clampD(-5, 0, 1), 0);
    EXPECT_DOUBLE_EQ(LabMath::clampD(0.5, 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(LabMath::clampD(0, 2, 1), 2); // lo is tested first
    EXPECT_DOUBLE_EQ(LabMath::clampD(3, 2, 1), 1);
    EXPECT_TRUE(std::isnan(LabMath::clampD(kNaN, 0, 1)));
}

TEST(LabMath, WrapAngle) {
    // The range is open at −π and closed at π, so both names of the half turn give π.
    EXPECT_DOUBLE_EQ(LabMath::wrapAngle(-pi), pi);
    EXPECT_DOUBLE_EQ(LabMath::wrapAngle(3 * pi), pi);
    EXPECT_DOUBLE_EQ(LabMath::wrapAngle(pi), pi);
    EXPECT_NEAR(LabMath::wrapAngle(2 * pi + 0.1), 0.1, 1e-12);
    EXPECT_NEAR(LabMath::wrapAngle(-1.5 * pi), 0.5 * pi, 1e-12);
    EXPECT_NEAR(LabMath::wrapAngle(-0.25), -0.25, 1e-15);
    for (double a = -50; a < 50; a += 0.37) {
        const double w = LabMath::wrapAngle(a);
        ASSERT_GT(w, -pi);
        ASSERT_LE(w, pi);
        // The result may differ from the input only by whole turns, which leave a remainder of 0.
        ASSERT_NEAR(std::remainder(w - a, 2 * pi), 0, 1e-9);
    }
    EXPECT_TRUE(std::isnan(LabMath::wrapAngle(kNaN)));
}

TEST(HashNoise3, KnownValuesAndRange) {
    EXPECT_DOUBLE_EQ(hashNoise3(0, 0, 0), -1);
    EXPECT_NEAR(hashNoise3(0.5, 0.5, 0.5), -0.41659, 1e-5);
    // At a lattice point the noise is the corner hash: 2 × 0.64893 − 1 for (−1, 0, 0).
    EXPECT_NEAR(hashNoise3(-1, 0, 0), 2 * 0.64893 - 1, 2e-5);
    LabRandom random(3);
    for (int i = 0; i < 2000; ++i) {
        const double v =
            hashNoise3(random.range(-1e6, 1e6), random.range(-3, 3), random.range(-3, 3));
        // −1 can occur, as at the origin, but 1 cannot.
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 1);
    }
    // Continuous across a cell face.
    EXPECT_NEAR(hashNoise3(1 - 1e-9, 0.3, 0.7), hashNoise3(1, 0.3, 0.7), 1e-6);
    EXPECT_TRUE(std::isnan(hashNoise3(kNaN, 0, 0)));
    EXPECT_TRUE(std::isnan(hashNoise3(0, kInf, 0)));
    // Finite coordinates far beyond the range of a 64-bit integer must still give a number.
    EXPECT_FALSE(std::isnan(hashNoise3(1e300, -1e300, 5e20)));
}
