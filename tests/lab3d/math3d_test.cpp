/*
 * Checks the matrix, quaternion and bounding-box arithmetic against results worked out by hand.
 * Rotations are right-handed and products apply their right-hand factor first, for matrices and
 * quaternions alike. Computed results are compared with a tolerance where rounding can creep in.
 */
#include "lab3d/engine/math3d.h"
#include "lab3d_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {
using orva::lab3d::test::pi;
}

TEST(Math3d, MatricesComposeAsColumnVectorTransforms) {
    // T × R applied to a point rotates first, then translates.
    const Mat4 m = Mat4::translation({1, 2, 3}) * Mat4::rotationZ(pi / 2);
    // (1, 0, 0) turns to (0, 1, 0) and then moves by (1, 2, 3). A direction skips the move.
    EXPECT_TRUE(nearVec(m.transformPoint({1, 0, 0}), {1, 3, 3}));
    EXPECT_TRUE(nearVec(m.transformDirection({1, 0, 0}), {0, 1, 0}));
    EXPECT_EQ(m.translationPart(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(nearVec(Mat4::rotationX(pi / 2).transformPoint({0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(nearVec(Mat4::rotationY(pi / 2).transformPoint({1, 0, 0}), {0, 0, -1}));
    EXPECT_EQ(Mat4::identity() * m, m);
    const Mat4 s = Mat4::scale({2, 3, 4});
    EXPECT_EQ(s.transformPoint({1, 1, 1}), (Vec3{2, 3, 4}));
}

TEST(Math3d, QuaternionsMatchMatrices) {
    const Quat q = Quat::fromAxisAngle({0, 1, 0}, pi / 2);
    EXPECT_TRUE(nearVec(q.rotate({1, 0, 0}), {0, 0, -1}));
    EXPECT_TRUE(nearVec(Mat4::rotation(q).transformPoint({1, 0, 0}), {0, 0, -1}));
    const Quat both = Quat::fromAxisAngle({1, 0, 0}, 0.3) * Quat::fromAxisAngle({0, 0, 1}, 0.7);
    const Mat4 viaMatrices = Mat4::rotationX(0.3) * Mat4::rotationZ(0.7);
    EXPECT_TRUE(nearVec(both.rotate({0.2, -1, 3}), viaMatrices.transformPoint({0.2, -1, 3})));

    // The last two directions are opposite or nearly opposite to +y, where the cross product that
    // usually gives the axis vanishes.
    for (const Vec3 d : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0.6, -0.8, 0}, Vec3{0, -1, 0},
                         Vec3{1e-9, -1, 0}.normalized()}) {
        const Quat r = Quat::rotationBetween({0, 1, 0}, d);
        EXPECT_TRUE(nearVec(r.rotate({0, 1, 0}), d, 1e-9));
    }
    // The half turn for the opposite direction is about a horizontal axis.
    const Quat flip = Quat::rotationBetween({0, 1, 0}, {0, -1, 0});
    EXPECT_DOUBLE_EQ(flip.y, 0);
}

TEST(Math3d, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
    const Vec3 eye{3, 4, 5}, target{1, 0, -1};
    const Mat4 v = Mat4::lookAt(eye, target, {0, 1, 0});
    EXPECT_TRUE(nearVec(v.transformPoint(eye), {}));
    const Vec3 t = v.transformPoint(target);
    EXPECT_NEAR(t.x, 0, 1e-12);
    EXPECT_NEAR(t.y, 0, 1e-12);
    // The target lies √(2² + 4² + 6²) ≈ 7.48 in front of the eye, hence at negative z.
    EXPECT_NEAR(t.z, -(eye - target).length(), 1e-12);
}

TEST(Math3d, NormalMatrixKeepsNormalsPerpendicularAndOutward) {
    // Non-uniform scale: the inverse transpose, not the matrix itself.
    const Mat4 s = Mat4::scale({2, 1, 1});
    // The inverse transpose is diag(0.5, 1, 1), which takes (1, 1, 0) to (0.5, 1, 0), about
    // (0.447, 0.894, 0) at unit length.
    const Vec3 n = (s.normalMatrix() * Vec3{1, 1, 0}.normalized()).normalized();
    EXPECT_TRUE(nearVec(n, {0.4472135955, 0.894427191, 0}, 1e-9));
    // A mirror keeps an outward normal outward.
    const Vec3 mirrored = Mat4::scale({-1, 1, 1}).normalMatrix() * Vec3{1, 0, 0};
    EXPECT_TRUE(nearVec(mirrored.normalized(), {-1, 0, 0}));
    // A flattening (singular) scale still gives a usable direction.
    const Vec3 flat = Mat4::scale({1, 0, 1}).normalMatrix() * Vec3{0, 1, 0};
    EXPECT_TRUE(nearVec(flat.normalized(), {0, 1, 0}));
    EXPECT_DOUBLE_EQ(Mat4::scale({2, 3, 4}).upper3x3().determinant(), 24);
}

TEST(Math3d, AabbCentreAndSize) {
    const Aabb box{{-1, 0, 2}, {3, 2, 4}};
    EXPECT_EQ(box.center(), (Vec3{1, 1, 3}));
    EXPECT_EQ(box.size(), (Vec3{4, 2, 2}));
}
