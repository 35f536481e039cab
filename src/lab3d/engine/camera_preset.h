#pragma once
// Where an experiment's camera starts and how far the user may move it. Angles in degrees.

#include "lab3d/engine/math3d.h"

#include <optional>

namespace orva::lab3d {

struct CameraPreset {
    Vec3 target{};
    double yawDeg = 0;   // 0 puts the eye on the +Z side; positive turns it towards +X
    double pitchDeg = 0; // elevation above the target
    double distance = 1;
    double fovDeg = 40;                // vertical
    std::optional<double> minYawDeg{}; // yaw is limited only when both are given
    std::optional<double> maxYawDeg{};
    double minPitchDeg = -90;
    double maxPitchDeg = 90;
    double minDistanceFactor = 0.8;
    double maxDistanceFactor = 1.6;
    double panLimitFactor = 0.5;
    double autoRotateDegPerSec = 0;

    struct Changes {
        std::optional<Vec3> target{};
        std::optional<double> yawDeg{};
        std::optional<double> pitchDeg{};
        std::optional<double> distance{};
        std::optional<double> autoRotateDegPerSec{};
    };
    // Replaces the given fields and keeps every limit.
    constexpr CameraPreset copyWith(const Changes& c) const {
        CameraPreset p = *this;
        p.target = c.target.value_or(target);
        p.yawDeg = c.yawDeg.value_or(yawDeg);
        p.pitchDeg = c.pitchDeg.value_or(pitchDeg);
        p.distance = c.distance.value_or(distance);
        p.autoRotateDegPerSec = c.autoRotateDegPerSec.value_or(autoRotateDegPerSec);
        return p;
    }

    bool operator==(const CameraPreset&) const = default;
};

} // namespace orva::lab3d
