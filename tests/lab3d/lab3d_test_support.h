/*
 * Gives the engine tests shared constants, raw pixel reads and a vector comparison that reports
 * both values when it fails.
 */
#pragma once
// Shared checks of the lab engine tests.

#include "lab3d/engine/math3d.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace orva::lab3d::test {

inline constexpr double pi = std::numbers::pi;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The image must have 32 bits per pixel and contain (x, y). The stored value comes back
// unconverted, so it is premultiplied in a premultiplied format.
inline quint32 pixel(const QImage& img, int x, int y) {
    return reinterpret_cast<const quint32*>(img.constScanLine(y))[x];
}

inline ::testing::AssertionResult nearVec(const Vec3& actual, const Vec3& expected,
                                          double tolerance = 1e-9) {
    // A NaN component makes this comparison false, so it fails the check.
    if ((actual - expected).length() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace orva::lab3d::test
