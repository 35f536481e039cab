#pragma once
// How a mesh looks. Plain immutable values; colours are 0xAARRGGBB.

#include <QtGlobal>

#include <optional>

namespace orva::lab3d {

enum class Shading { flat, smooth };

struct EdgeStyle {
    quint32 color = 0;
    double width = 1;      // logical pixels
    double creaseDeg = 35; // faces meeting at more than this form a feature edge

    bool operator==(const EdgeStyle&) const = default;
};

// Field order as declared; `color` is the one field every material states.
struct LabMaterial {
    quint32 emissive = 0;
    quint32 color = 0xFFFFFFFF;
    double opacity = 1.0;
    double emissiveStrength = 0;
    bool doubleSided = false;
    Shading shading = Shading::smooth;
    std::optional<EdgeStyle> edges{};
    double rimStrength = 0.12;
    quint32 rimColor = 0xFFFFFFFF;
    double rimPower = 2.5;
    double specular = 0.25;
    double shininess = 24;
    double fresnel = 0;
    bool unlit = false;

    struct Changes {
        std::optional<quint32> color{};
        std::optional<quint32> emissive{};
        std::optional<double> emissiveStrength{};
        std::optional<double> opacity{};
    };
    // Replaces the given fields; shading, edges, rim, specular, fresnel and flags are kept.
    constexpr LabMaterial copyWith(const Changes& c) const {
        LabMaterial m = *this;
        m.color = c.color.value_or(color);
        m.emissive = c.emissive.value_or(emissive);
        m.emissiveStrength = c.emissiveStrength.value_or(emissiveStrength);
        m.opacity = c.opacity.value_or(opacity);
        return m;
    }

    bool operator==(const LabMaterial&) const = default;
};

} // namespace orva::lab3d
