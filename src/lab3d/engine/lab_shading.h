#pragma once
// The lab's lighting model: Lambert diffuse under a key and a fill light plus a constant
// ambient term, a rim that brightens silhouettes, a Blinn-Phong highlight of the key light, an
// emissive term, and alpha with a fresnel boost at grazing angles. Everything is in view space.
#include "lab3d/engine/light.h"
#include "lab3d/engine/material.h"
#include "lab3d/engine/math3d.h"

#include <QtGlobal>

namespace orva::lab3d {

// The lights of one frame; colours are channel fractions 0..1.
struct ShadingLights {
    Vec3 keyDirection{0, 0, 1}; // unit
    double keyIntensity = 0;
    Vec3 keyColor{1, 1, 1};
    Vec3 fillDirection{0, 0, 1};
    double fillIntensity = 0;
    Vec3 fillColor{1, 1, 1};
    double ambientIntensity = 0.35;
    Vec3 ambientColor{1, 1, 1};

    // Key and fill from the rig; the ambient term is always 0.35 white.
    static ShadingLights fromRig(const LightRig& rig);
};

// The light's direction as a unit vector; (0, 0, 1) for a zero or invalid one.
Vec3 lightDirection(const DirectionalLight& light);

// Colour channels of an ARGB word as fractions 0..1 (x red, y green, z blue).
Vec3 colorFractions(quint32 argb);

// Colour of a point P with unit normal N lit by `lights`; `alpha` is the node alpha.
quint32 shade(quint32 base, const LabMaterial& material, const Vec3& normal, const Vec3& point,
              double alpha, const ShadingLights& lights);

} // namespace orva::lab3d
