/*
 * Drives an orbit camera through presets, gestures and hand-fed time steps, and checks the
 * resulting pose. Time enters only through the last argument of tick(), so no event loop or clock
 * is needed and the expected values can be worked out exactly. Gestures such as rotateBy() act at
 * once, while fling(), retarget() and resetAnimated() set up motion that later ticks carry out. A
 * QSignalSpy on changed() counts the notifications along the way.
 */
#include "lab3d/engine/orbit_camera.h"
#include "lab3d_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {

using orva::lab3d::test::pi;
// Presets are written in degrees but the camera reports radians; multiplying by this converts.
constexpr double deg = pi / 180;

// Limits shared by the tests: pitch from -10° to 90°, distance from 0.8 to 1.6 times the preset's
// own, and panning up to half that distance. Yaw limits and auto-rotation keep their defaults,
// which leave yaw unbounded and the camera still.
CameraPreset preset(double yawDeg = 0, double pitchDeg = 0, double distance = 10) {
    return {.target = {},
            .yawDeg = yawDeg,
            .pitchDeg = pitchDeg,
            .distance = distance,
            .minPitchDeg = -10,
            .maxPitchDeg = 90,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5};
}

} // namespace

TEST(CameraPreset, CopyWithKeepsLimits) {
    CameraPreset p = preset(30, 20, 8);
    p.minYawDeg = -60;
    p.maxYawDeg = 60;
    // Only the fields named here are replaced, so the yaw limits set above must survive; an empty
    // override gives back an equal preset.
    const CameraPreset thumb = p.copyWith({.distance = 8 * 0.85, .autoRotateDegPerSec = 6});
    EXPECT_DOUBLE_EQ(thumb.distance, 6.8);
    EXPECT_EQ(thumb.autoRotateDegPerSec, 6);
    EXPECT_EQ(thumb.minYawDeg, -60);
    EXPECT_EQ(thumb.fovDeg, 40);
    EXPECT_EQ(thumb.yawDeg, 30);
    EXPECT_EQ(p.copyWith({}), p);
}

TEST(OrbitCamera, EyeAndViewMatrix) {
    const struct {
        double yawDeg, pitchDeg;
        Vec3 eye;
    } poses[] = {{0, 0, {0, 0, 10}}, {90, 0, {10, 0, 0}}, {0, 90, {0, 10, 0}}};
    for (const auto& p : poses) {
        OrbitCamera camera(preset(p.yawDeg, p.pitchDeg));
        EXPECT_TRUE(nearVec(camera.eye(), p.eye, 1e-12)) << p.yawDeg << " " << p.pitchDeg;
    }
    CameraPreset offset = preset(90, 0, 5);
    offset.target = {1, 2, 3};
    OrbitCamera camera(offset);
    EXPECT_TRUE(nearVec(camera.eye(), {6, 2, 3}, 1e-12));
    EXPECT_DOUBLE_EQ(camera.fov(), 40 * deg);
    const Mat4 v = camera.viewMatrix();
    EXPECT_TRUE(nearVec(v.transformPoint(camera.eye()), {}, 1e-12));
    // In view space the eye is the origin and looks along -Z, so the target lies 5 units ahead at
    // z = -5.
    EXPECT_TRUE(nearVec(v.transformPoint({1, 2, 3}), {0, 0, -5}, 1e-12));
    EXPECT_TRUE(nearVec(v.transformPoint({1, 3, 3}), {0, 1, -5}, 1e-12)); // y stays up
}

TEST(OrbitCamera, RotateAndZoomClampAndNotify) {
    OrbitCamera camera(preset(0, 0, 8));
    QSignalSpy changed(&camera, &OrbitCamera::changed);
    camera.zoomBy(10);
    // Limits come from the preset's distance of 8, not the current one: 8 * 1.6 = 12.8 and 8 * 0.8
    // = 6.4.
    EXPECT_DOUBLE_EQ(camera.distance(), 12.8);
    camera.zoomBy(0.0001);
    EXPECT_DOUBLE_EQ(camera.distance(), 6.4);
    for (int i = 0; i < 10; ++i) {
        camera.rotateBy(2 * pi, 0);
    }
    EXPECT_NEAR(camera.yaw(), 20 * pi, 1e-9); // never wrapped
    camera.rotateBy(0, 3);
    EXPECT_DOUBLE_EQ(camera.pitch(), 90 * deg);
    camera.rotateBy(0, -3);
    EXPECT_DOUBLE_EQ(camera.pitch(), -10 * deg);
    // 2 zooms, 10 turns and 2 pitch moves: a call that ends on a limit still notifies.
    EXPECT_EQ(changed.count(), 14);

    CameraPreset limited = preset();
    limited.minYawDeg = -60;
    limited.maxYawDeg = 60;
    OrbitCamera boxed(limited);
    boxed.rotateBy(5, 0);
    EXPECT_DOUBLE_EQ(boxed.yaw(), pi / 3);
    boxed.rotateBy(-10, 0);
    EXPECT_DOUBLE_EQ(boxed.yaw(), -pi / 3);
}

TEST(OrbitCamera, PanMovesTheTargetWithinItsLimit) {
    OrbitCamera camera(preset(0, 0, 10));
    QSignalSpy changed(&camera, &OrbitCamera::changed);
    camera.panBy({10, 20}); // finger right and down: the target goes left and up
    // At distance 10 a pixel moves the target by 0.015, so 10 and 20 pixels give 0.15 and 0.3.
    EXPECT_TRUE(nearVec(camera.target(), {-0.15, 0.3, 0}, 1e-12));
    EXPECT_EQ(changed.count(), 1);
    camera.panBy({-100000, 0});
    // The limit is 0.5 * 10 = 5 from the preset's target.
    EXPECT_NEAR(camera.target().length(), 5, 1e-12); // pulled back onto the limit sphere
    EXPECT_GT(camera.target().x, 0);

    OrbitCamera down(preset(0, 90));
    QSignalSpy downChanged(&down, &OrbitCamera::changed);
    // Looking straight down, the view runs along the up axis; the pan is dropped and nobody is
    // notified.
    down.panBy({40, 40});
    EXPECT_EQ(down.target(), (Vec3{}));
    EXPECT_EQ(downChanged.count(), 0);
}

TEST(OrbitCamera, FlingDecaysAndStopsAtLimits) {
    OrbitCamera camera(preset(0, 0));
    camera.fling({-2, 0});
    // A spin this slow falls under the 0.02 rad/s floor and is dropped at once instead of
    // starting.
    EXPECT_EQ(camera.yawVelocity(), 0);
    EXPECT_EQ(camera.pitchVelocity(), 0);
    QSignalSpy changed(&camera, &OrbitCamera::changed);
    EXPECT_FALSE(camera.tick(false, false, 1.0 / 60)); // nothing moves
    EXPECT_EQ(changed.count(), 0);

    camera.fling({-1000, 500});
    // Yaw gets 0.008 rad/s per unit, with the sign turned, and pitch 0.006: 1000 gives 8 and 500
    // gives 3.
    EXPECT_DOUBLE_EQ(camera.yawVelocity(), 8);
    EXPECT_DOUBLE_EQ(camera.pitchVelocity(), 3);
    EXPECT_TRUE(camera.tick(false, false, 1.0 / 60));
    EXPECT_EQ(changed.count(), 1);
    // The step uses the speed from before the decay, 8 * 1/60; afterwards the speed shrinks by
    // e^(-4/60) ≈ 0.9355.
    EXPECT_NEAR(camera.yaw(), 8.0 / 60, 1e-12);
    EXPECT_NEAR(camera.yawVelocity(), 8 * 0.9355, 1e-3);
    EXPECT_NEAR(camera.pitchVelocity() / 3, std::exp(-4.0 / 60), 1e-12);
    int ticks = 0;
    // From 8 down to 0.02 rad/s takes ln(400) / 4 ≈ 1.5 s, about 90 ticks. The cap of 10000 keeps
    // the loop finite if the speed never reaches zero.
    while ((camera.yawVelocity() != 0 || camera.pitchVelocity() != 0) && ticks < 10000) {
        camera.tick(false, false, 1.0 / 60);
        ++ticks;
    }
    EXPECT_LT(ticks, 200); // settles below 0.02 rad/s

    // Into the pitch limit: the pitch velocity stops at once, the yaw keeps spinning.
    OrbitCamera limited(preset(0, 85));
    limited.fling({-1000, 5000}); // 30 rad/s upwards
    // 30 rad/s for 0.1 s is 3 rad, far past the 5° left before the limit.
    limited.tick(false, false, 0.1);
    EXPECT_DOUBLE_EQ(limited.pitch(), 90 * deg);
    EXPECT_EQ(limited.pitchVelocity(), 0);
    EXPECT_GT(limited.yawVelocity(), 0);

    EXPECT_FALSE(limited.tick(false, false, 0));
    EXPECT_FALSE(limited.tick(false, false, -1));
    limited.stopMotion();
    EXPECT_EQ(limited.yawVelocity(), 0);
}

TEST(OrbitCamera, TweensEaseOutAndEnd) {
    OrbitCamera camera(preset(0, 0, 10));
    CameraPreset next = preset(90, 30, 20);
    next.target = {2, 0, 0};
    next.fovDeg = 50;
    QSignalSpy changed(&camera, &OrbitCamera::changed);
    camera.retarget(next, false);
    EXPECT_EQ(changed.count(), 0);
    // The field of view switches at once, without a signal; the other values wait for the first
    // tick.
    EXPECT_DOUBLE_EQ(camera.fov(), 50 * deg);
    EXPECT_TRUE(camera.tick(false, false, 0.2)); // half of 0.4 s: 1 − 0.5³ of the way
    EXPECT_NEAR(camera.yaw(), 0.875 * pi / 2, 1e-12);
    EXPECT_NEAR(camera.pitch(), 0.875 * 30 * deg, 1e-12);
    EXPECT_NEAR(camera.distance(), 10 + 0.875 * 10, 1e-12);
    EXPECT_TRUE(nearVec(camera.target(), {1.75, 0, 0}, 1e-12));
    // This passes the 0.4 s mark, so the tween ends and the values land on the goal rather than
    // overshooting.
    EXPECT_TRUE(camera.tick(false, false, 0.3));
    EXPECT_FALSE(camera.hasTween());
    EXPECT_DOUBLE_EQ(camera.yaw(), pi / 2);
    EXPECT_DOUBLE_EQ(camera.distance(), 20);
    EXPECT_EQ(changed.count(), 2);

    // Orientation kept: only target and distance move; fling velocities survive.
    camera.fling({-1000, 0});
    // Without the false argument the current orientation is kept: the preset's yaw of 0 is ignored
    // and yaw stays at π/2.
    camera.retarget(preset(0, 0, 10));
    EXPECT_DOUBLE_EQ(camera.yawVelocity(), 8);
    camera.fling({}); // stops the spin but, unlike stopMotion, keeps the tween
    EXPECT_TRUE(camera.hasTween());
    camera.tick(false, false, 1);
    EXPECT_NEAR(camera.yaw(), pi / 2, 1e-12);
    EXPECT_EQ(camera.target(), (Vec3{}));
    EXPECT_DOUBLE_EQ(camera.distance(), 10);
}

TEST(OrbitCamera, ResetAnimatedTakesTheShortWayRound) {
    OrbitCamera camera(preset(0, 20, 10));
    camera.rotateBy(350 * deg, 0);
    camera.zoomBy(1.5);
    camera.fling({-1000, 0});
    QSignalSpy changed(&camera, &OrbitCamera::changed);
    camera.resetAnimated();
    EXPECT_EQ(camera.yawVelocity(), 0);
    EXPECT_EQ(changed.count(), 0);
    camera.tick(false, false, 1);
    // The preset's yaw of 0° equals 360°, and from 350° that is the nearer one. The goal shifts by
    // a whole turn, so yaw can end outside 0 to 360°.
    EXPECT_NEAR(camera.yaw(), 360 * deg, 1e-12); // +10°, not −350°
    EXPECT_NEAR(camera.pitch(), 20 * deg, 1e-12);
    EXPECT_DOUBLE_EQ(camera.distance(), 10);
    EXPECT_DOUBLE_EQ(camera.fov(), 40 * deg);
}

TEST(OrbitCamera, AutoRotationOnlyWhileIdle) {
    CameraPreset turning = preset();
    turning.autoRotateDegPerSec = 6;
    OrbitCamera camera(turning);
    // The first flag means interacting, the second idle. Auto-rotation needs the second without
    // the first; 6°/s for 0.5 s then gives 3°.
    EXPECT_FALSE(camera.tick(false, false, 0.5)); // not idle
    EXPECT_FALSE(camera.tick(true, true, 0.5));   // interacting
    EXPECT_TRUE(camera.tick(false, true, 0.5));
    EXPECT_NEAR(camera.yaw(), 3 * deg, 1e-12);

    camera.resetAnimated(); // a running tween holds the auto-rotation back
    camera.tick(false, true, 0.1);
    // The reset pulls yaw from 3° back towards 0, so it has to fall even though the camera counts
    // as idle.
    EXPECT_LT(camera.yaw(), 3 * deg);
    EXPECT_TRUE(camera.hasTween());
}
