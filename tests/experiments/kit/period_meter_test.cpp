#include "lab3d/experiments/kit/period_meter.h"

#include <gtest/gtest.h>

using namespace orva::experiments;

TEST(PeriodMeter, UpwardCrossingOnlyFromBelowToZeroOrAbove) {
    const struct {
        double a, b;
        std::optional<double> at; // step from t = 2 of length 0.5
    } cases[] = {
        {-1, 1, 2.25},  // halfway
        {-3, 1, 2.375}, // three quarters of the way
        {-1, 0, 2.5},   // reaching zero counts
        {0, 1, {}},     // starting at zero does not
        {1, -1, {}},    // downward
        {-2, -1, {}},   // stays below
        {1, 2, {}},     // stays above
    };
    for (const auto& c : cases) {
        const std::optional<double> t = PeriodMeter::upwardCrossing(2, 0.5, c.a, c.b);
        ASSERT_EQ(t.has_value(), c.at.has_value()) << c.a << " → " << c.b;
        if (t) {
            EXPECT_DOUBLE_EQ(*t, *c.at) << c.a << " → " << c.b;
        }
    }
}

TEST(PeriodMeter, FirstCrossingOnlyStartsTheMeasurement) {
    PeriodMeter meter;
    EXPECT_FALSE(meter.cross(0.5));
    EXPECT_EQ(meter.count(), 0);
    EXPECT_FALSE(meter.mean());
    EXPECT_FALSE(meter.spanMean());

    EXPECT_DOUBLE_EQ(*meter.cross(2.5), 2.0);
    EXPECT_DOUBLE_EQ(*meter.cross(4.0), 1.5);
    EXPECT_EQ(meter.count(), 2);
    EXPECT_DOUBLE_EQ(meter.sum(), 3.5);
    EXPECT_DOUBLE_EQ(*meter.mean(), 1.75);
    EXPECT_DOUBLE_EQ(*meter.spanMean(), 1.75);

    meter.reset();
    EXPECT_EQ(meter.count(), 0);
    EXPECT_FALSE(meter.cross(10)); // a new first crossing after the reset
    EXPECT_DOUBLE_EQ(*meter.cross(11), 1.0);
}
