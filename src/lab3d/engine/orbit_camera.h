#pragma once
// A camera orbiting a target: drags rotate it, pinches and the wheel zoom it, two-finger
// drags pan it, a released drag keeps spinning and slows down, an idle camera may turn by
// itself, and presets are reached through eased tweens. Time comes only from tick's dt.

#include "lab3d/engine/camera_preset.h"
#include "lab3d/engine/math3d.h"

#include <QObject>
#include <QPointF>

#include <optional>

namespace orva::lab3d {

class OrbitCamera : public QObject {
    Q_OBJECT

public:
    explicit OrbitCamera(const CameraPreset& preset, QObject* parent = nullptr);
    ~OrbitCamera() override;

    const CameraPreset& preset() const { return m_preset; }
    double yaw() const { return m_yaw; } // radians, never wrapped
    double pitch() const { return m_pitch; }
    double distance() const { return m_distance; }
    const Vec3& target() const { return m_target; }
    double fov() const { return m_fov; } // vertical, radians
    double yawVelocity() const { return m_yawVelocity; }
    double pitchVelocity() const { return m_pitchVelocity; }
    bool hasTween() const { return m_tween.has_value(); }

    Vec3 eye() const;
    Mat4 viewMatrix() const;

    void rotateBy(double dYaw, double dPitch);
    void zoomBy(double factor);
    // delta in logical pixels, y down; the scene follows the finger.
    void panBy(const QPointF& delta);
    // velocity in logical pixels per second, at the viewport's drag scale.
    void fling(const QPointF& velocity);
    void stopMotion();
    // Advances tween, fling and auto-rotation by dt seconds; true (and notifies) on a change.
    bool tick(bool interacting, bool idle, double dt);
    // Switches presets through a 0.4 s tween; fling velocities are kept.
    void retarget(const CameraPreset& preset, bool keepOrientation = true);
    // Glides back to the preset pose in 0.35 s, turning the shorter way round.
    void resetAnimated();

Q_SIGNALS:
    void changed();

private:
    struct Pose {
        double yaw;
        double pitch;
        double distance;
        Vec3 target;
    };
    struct Tween {
        Pose from;
        Pose to;
        double duration;
        double elapsed = 0;
    };

    double clampYaw(double y) const;
    double clampPitch(double p) const;
    Pose pose() const { return {m_yaw, m_pitch, m_distance, m_target}; }

    CameraPreset m_preset;
    double m_yaw;
    double m_pitch;
    double m_distance;
    Vec3 m_target;
    double m_fov;
    double m_yawVelocity = 0;
    double m_pitchVelocity = 0;
    std::optional<Tween> m_tween;
};

} // namespace orva::lab3d
