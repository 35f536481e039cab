/*
 * Keeps a camera pose as yaw, pitch, distance and target, and derives the eye and view matrix from
 * it on demand. Direct input changes the pose at once, while flings and tweens only store state
 * that tick later plays out. A running tween overwrites yaw, pitch, distance and target on every
 * effective tick, so stopMotion has to come before direct input that is meant to last.
 */
#include "lab3d/engine/orbit_camera.h"

#include "lab3d/engine/lab_math.h"

#include <cmath>
#include <numbers>

namespace orva::lab3d {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kMinVelocity = 0.02;
constexpr double kRetargetSeconds = 0.4;
constexpr double kResetSeconds = 0.35;

// Exponential decay never reaches zero by itself; cutting small values lets tick stop reporting
// changes. A spin of 1 rad/s ends after about a second.
double settle(double v) {
    return std::abs(v) < kMinVelocity ? 0 : v;
}

} // namespace

OrbitCamera::OrbitCamera(const CameraPreset& preset, QObject* parent)
    : QObject(parent)
    , m_preset(preset)
    , m_yaw(preset.yawDeg * kDeg)
    , m_pitch(preset.pitchDeg * kDeg)
    , m_distance(preset.distance)
    , m_target(preset.target)
    , m_fov(preset.fovDeg * kDeg) {}

OrbitCamera::~OrbitCamera() = default;

// With yaw and pitch 0 the eye sits on the +z side of the target; positive pitch raises it.
Vec3 OrbitCamera::eye() const {
    const double cp = std::cos(m_pitch);
    return m_target +
           Vec3{std::sin(m_yaw) * cp, std::sin(m_pitch), std::cos(m_yaw) * cp} * m_distance;
}

Mat4 OrbitCamera::viewMatrix() const {
    return Mat4::lookAt(eye(), m_target, {0, 1, 0});
}

// Limits apply only when both are set; with just one of them, yaw stays free.
double OrbitCamera::clampYaw(double y) const {
    if (m_preset.minYawDeg && m_preset.maxYawDeg) {
        return LabMath::clampD(y, *m_preset.minYawDeg * kDeg, *m_preset.maxYawDeg * kDeg);
    }
    return y;
}

double OrbitCamera::clampPitch(double p) const {
    return LabMath::clampD(p, m_preset.minPitchDeg * kDeg, m_preset.maxPitchDeg * kDeg);
}

void OrbitCamera::rotateBy(double dYaw, double dPitch) {
    m_yaw = clampYaw(m_yaw + dYaw);
    m_pitch = clampPitch(m_pitch + dPitch);
    Q_EMIT changed();
}

void OrbitCamera::zoomBy(double factor) {
    // The limits are multiples of the preset's distance, not absolute lengths: a distance of 5
    // with a maximum factor of 2 stops at 10.
    m_distance =
        LabMath::clampD(m_distance * factor, m_preset.minDistanceFactor * m_preset.distance,
                        m_preset.maxDistanceFactor * m_preset.distance);
    Q_EMIT changed();
}

void OrbitCamera::panBy(const QPointF& delta) {
    const Vec3 forward = (m_target - eye()).normalized();
    Vec3 right = forward.cross({0, 1, 0});
    // Looking straight up or down leaves no screen plane to pan in; cos(π/2) is not exactly
    // 0 in doubles, so "zero" allows for rounding.
    if (!(right.length() > 1e-9)) {
        return;
    }
    right = right.normalized();
    const Vec3 up = right.cross(forward).normalized();
    // World units per pixel grow with the distance: at distance 4, a drag of 100 pixels moves the
    // target by 0.6.
    const double k = m_distance * 0.0015;
    m_target = m_target + right * (-delta.x() * k) + up * (delta.y() * k);
    const Vec3 offset = m_target - m_preset.target;
    const double limit = m_preset.panLimitFactor * m_preset.distance;
    const double reach = offset.length();
    // Pulls the target back onto a sphere around the preset's target, keeping its direction; the
    // second test prevents a division by zero.
    if (reach > limit && reach > 0) {
        m_target = m_preset.target + offset / reach * limit;
    }
    Q_EMIT changed();
}

void OrbitCamera::fling(const QPointF& velocity) {
    // Radians per second: 500 pixels per second to the right become a yaw velocity of -4.
    m_yawVelocity = settle(-velocity.x() * 0.008);
    m_pitchVelocity = settle(velocity.y() * 0.006);
}

void OrbitCamera::stopMotion() {
    m_yawVelocity = 0;
    m_pitchVelocity = 0;
    m_tween.reset();
}

bool OrbitCamera::tick(bool interacting, bool idle, double dt) {
    // Written this way to reject NaN as well as zero and negative steps.
    if (!(dt > 0)) {
        return false;
    }
    bool moved = false;
    if (m_tween) {
        Tween& tw = *m_tween;
        tw.elapsed += dt;
        const double t = tw.duration > 0 ? LabMath::clampD(tw.elapsed / tw.duration, 0, 1) : 1;
        // Cubic ease-out, fast at first: halfway through the time, 87.5 % of the way is done.
        const double e = 1 - std::pow(1 - t, 3);
        m_yaw = tw.from.yaw + (tw.to.yaw - tw.from.yaw) * e;
        m_pitch = tw.from.pitch + (tw.to.pitch - tw.from.pitch) * e;
        m_distance = tw.from.distance + (tw.to.distance - tw.from.distance) * e;
        m_target = tw.from.target + (tw.to.target - tw.from.target) * e;
        if (t >= 1) {
            m_tween.reset();
        }
        moved = true;
    }
    // Runs after the tween, which assigns an absolute pose and would otherwise erase this step.
    if (m_yawVelocity != 0 || m_pitchVelocity != 0) {
        const double yawBefore = m_yaw, pitchBefore = m_pitch;
        const double freeYaw = m_yaw + m_yawVelocity * dt;
        m_yaw = clampYaw(freeYaw);
        // A difference means that a limit cut the step, so the spin ends there instead of pushing
        // on against it.
        if (m_yaw != freeYaw) {
            m_yawVelocity = 0;
        }
        const double freePitch = m_pitch + m_pitchVelocity * dt;
        m_pitch = clampPitch(freePitch);
        if (m_pitch != freePitch) {
            m_pitchVelocity = 0;
        }
        const double decay = std::exp(-4 * dt);
        m_yawVelocity = settle(m_yawVelocity * decay);
        m_pitchVelocity = settle(m_pitchVelocity * decay);
        moved = moved || m_yaw != yawBefore || m_pitch != pitchBefore;
    }
    if (m_preset.autoRotateDegPerSec > 0 && idle && !interacting && !m_tween) {
        m_yaw = clampYaw(m_yaw + m_preset.autoRotateDegPerSec * kDeg * dt);
        moved = true;
    }
    if (moved) {
        Q_EMIT changed();
    }
    return moved;
}

void OrbitCamera::retarget(const CameraPreset& preset, bool keepOrientation) {
    m_preset = preset;
    // The tween starts from the current pose, even in the middle of another tween. The new
    // preset's limits and field of view apply at once; only the pose glides.
    const Pose from = pose();
    const Pose to{keepOrientation ? m_yaw : preset.yawDeg * kDeg,
                  keepOrientation ? m_pitch : preset.pitchDeg * kDeg, preset.distance,
                  preset.target};
    m_tween = Tween{from, to, kRetargetSeconds};
    m_fov = preset.fovDeg * kDeg;
}

void OrbitCamera::resetAnimated() {
    m_yawVelocity = 0;
    m_pitchVelocity = 0;
    // From 350° to a preset of 10° the raw difference is -340°, wrapped to +20°, so the tween ends
    // at 370° rather than unwinding a turn.
    const double delta = LabMath::wrapAngle(m_preset.yawDeg * kDeg - m_yaw);
    m_tween = Tween{pose(),
                    {m_yaw + delta, m_preset.pitchDeg * kDeg, m_preset.distance, m_preset.target},
                    kResetSeconds};
}

} // namespace orva::lab3d
