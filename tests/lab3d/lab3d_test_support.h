#pragma once
// Shared checks of the lab engine tests.

#include "lab3d/engine/math3d.h"

#include <gtest/gtest.h>

namespace orva::lab3d::test {

inline ::testing::AssertionResult nearVec(const Vec3& actual, const Vec3& expected,
                                          double tolerance = 1e-9) {
    if ((actual - expected).length() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace orva::lab3d::test
