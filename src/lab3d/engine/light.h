#pragma once
// The lights of a scene: a key and a fill directional light and an ambient term.

#include "lab3d/engine/math3d.h"

#include <QtGlobal>

namespace orva::lab3d {

// Every light of the lab is given in view space (x right, y up, z towards the viewer).
enum class LightSpace { view };

struct DirectionalLight {
    Vec3 direction{}; // towards the light, not necessarily unit length
    quint32 color = 0xFFFFFFFF;
    double intensity = 1;
    LightSpace space = LightSpace::view;

    bool operator==(const DirectionalLight&) const = default;
};

struct AmbientLight {
    quint32 color = 0xFFFFFFFF;
    double intensity = 0;

    bool operator==(const AmbientLight&) const = default;
};

struct LightRig {
    DirectionalLight key;
    DirectionalLight fill;
    AmbientLight ambient;

    // The rig of every scene: key from the upper left in front, fill from the right.
    static constexpr LightRig studio() {
        return {{{-0.35, 0.65, 0.68}, 0xFFFFFFFF, 0.65, LightSpace::view},
                {{0.6, 0.2, 0.4}, 0xFFFFFFFF, 0.12, LightSpace::view},
                {0xFFFFFFFF, 0.35}};
    }

    bool operator==(const LightRig&) const = default;
};

} // namespace orva::lab3d
