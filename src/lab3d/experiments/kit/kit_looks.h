#pragma once
// The few material looks every piece of lab apparatus is drawn in. All share no emission and a
// white rim of power 2.5; they differ in opacity, shine and edges.

#include "lab3d/engine/material.h"

namespace orva::experiments::KitLooks {

using lab3d::EdgeStyle;
using lab3d::LabMaterial;
using lab3d::Shading;

inline constexpr quint32 glassColor = 0xFFDDEEFF;
inline constexpr quint32 glassEdgeColor = 0x8CFFFFFF;

constexpr LabMaterial glass(quint32 color = glassColor, double opacity = 0.16,
                            bool doubleSided = false) {
    return LabMaterial{.color = color,
                       .opacity = opacity,
                       .doubleSided = doubleSided,
                       .shading = Shading::smooth,
                       .edges = EdgeStyle{.color = glassEdgeColor, .width = 1.2, .creaseDeg = 35},
                       .rimStrength = 0.35,
                       .specular = 0.6,
                       .shininess = 48,
                       .fresnel = 0.6};
}

constexpr LabMaterial liquid(quint32 color, double opacity) {
    return LabMaterial{
        .color = color, .opacity = opacity, .rimStrength = 0.1, .specular = 0.25, .shininess = 24};
}

// Hydrogen-peroxide solution: amber with the iron(III) catalyst, pale blue without.
inline LabMaterial peroxide(bool catalyst) {
    const LabMaterial m = liquid(0xFFE0A53B, 128 / 255.0);
    return catalyst ? m : m.copyWith({.color = 0xFFD6E9F8, .opacity = 0x66 / 255.0});
}

constexpr LabMaterial plastic(quint32 color) {
    return LabMaterial{.color = color, .rimStrength = 0.12, .specular = 0.25, .shininess = 16};
}

constexpr LabMaterial metal(quint32 color) {
    return LabMaterial{.color = color, .rimStrength = 0.2, .specular = 0.7, .shininess = 40};
}

constexpr LabMaterial matte(quint32 color, Shading shading = Shading::smooth,
                            bool doubleSided = false) {
    return LabMaterial{.color = color,
                       .doubleSided = doubleSided,
                       .shading = shading,
                       .rimStrength = 0.12,
                       .specular = 0,
                       .shininess = 24};
}

// Unlit: panels and lamps that shine in their own colour whatever the light.
constexpr LabMaterial glow(quint32 color) {
    return LabMaterial{
        .color = color, .rimStrength = 0, .specular = 0, .shininess = 24, .unlit = true};
}

} // namespace orva::experiments::KitLooks
