/*
 * Checks the arithmetic on packed ARGB colours and the shading of single points, mostly against
 * exact channel values. The shading tests switch off terms of the sum, by zeroing light
 * intensities or material strengths, so that one contribution at a time explains the result.
 */
#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/lab_shading.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::lab3d;

TEST(LabColor, PacksShiftsBlendsAndFades) {
    // Alpha comes first; channels are rounded, then held to 0..255: 127.5 gives 0x80 here, and 300
    // gives 0xFF below.
    EXPECT_EQ(LabColor::argb(127.5, 0, 0, 0), 0x80000000u);
    EXPECT_EQ(LabColor::argb(300, -4, 254.49, 0.5), 0xFF00FE01u);
    // A positive shift moves towards white, 128 + 0.45 × 127 ≈ 185 (0xB9); a negative one scales
    // towards black, 128 × 0.8 ≈ 102 (0x66).
    EXPECT_EQ(LabColor::shiftRgb(0xFF808080, 0.45), 0xFFB9B9B9u);
    EXPECT_EQ(LabColor::shiftRgb(0xFF808080, -0.2), 0xFF666666u);
    EXPECT_EQ(LabColor::lerpArgb(0x00000000, 0xFFFF0080, 0.5), 0x80800040u);
    EXPECT_EQ(LabColor::withAlphaFactor(0x8CFFFFFF, 0.5), 0x46FFFFFFu);
    EXPECT_EQ(LabColor::withAlphaFactor(0x8CFFFFFF, 0), 0x00FFFFFFu);
}

namespace {

const ShadingLights studio = ShadingLights::fromRig(LightRig::studio());
const Vec3 ahead{0, 0, -5}; // a point in front of the camera

} // namespace

TEST(Shading, UnlitWithoutEmissionKeepsTheColour) {
    LabMaterial m{.color = 0xC0336699, .opacity = 0.5, .unlit = true};
    const quint32 c = shade(0xC0336699, m, {1, 0, 0}, ahead, 0.8, studio);
    EXPECT_EQ(c & 0xFFFFFF, 0x336699u);
    // The colour's own alpha, the material's opacity and the alpha argument multiply: 76.8 rounds
    // to 77.
    EXPECT_EQ(c >> 24, quint32(std::lround(192 * 0.5 * 0.8)));
}

TEST(Shading, FacesTurnedAwayGetAmbientOnly) {
    LabMaterial m{.rimStrength = 0, .specular = 0};
    // Away from both the key and the fill light.
    EXPECT_EQ(shade(0xFF808080, m, {0, 0, -1}, ahead, 1, studio), 0xFF2D2D2Du); // 0.35 × 128
    // Key light straight on adds its intensity: 128 × (0.35 + 0.65).
    ShadingLights keyOnly = studio;
    keyOnly.fillIntensity = 0;
    EXPECT_EQ(shade(0xFF808080, m, studio.keyDirection, ahead, 1, keyOnly), 0xFF808080u);
}

TEST(Shading, RimHighlightAndEmission) {
    ShadingLights dark = studio;
    dark.keyIntensity = 0;
    dark.fillIntensity = 0;
    LabMaterial rim{.rimStrength = 0.25, .specular = 0};
    // Silhouette (c = 0) gains 0.25 × 255 on every channel; face-on gains nothing.
    EXPECT_EQ(shade(0xFF000000, rim, {1, 0, 0}, ahead, 1, dark), 0xFF404040u);
    EXPECT_EQ(shade(0xFF000000, rim, {0, 0, 1}, ahead, 1, dark), 0xFF000000u);
    // A white highlight where the half vector meets the normal, gated by nothing else.
    LabMaterial shiny{.rimStrength = 0, .specular = 0.5, .shininess = 10};
    // With the normal on the half vector the cosine is 1, so the shininess exponent has no effect
    // and the highlight is 0.5 × 255, rounded to 0x80.
    const Vec3 h = (studio.keyDirection + Vec3{0, 0, 1}).normalized();
    EXPECT_EQ(shade(0xFF000000, shiny, h, ahead, 1, dark), 0xFF808080u);
    LabMaterial glow{.emissive = 0xFF00FF00, .emissiveStrength = 0.5, .unlit = true};
    EXPECT_EQ(shade(0xFF100000, glow, {0, 0, 1}, ahead, 1, dark), 0xFF108000u);
}

TEST(Shading, FresnelRaisesAlphaAtGrazingAngles) {
    LabMaterial m{.fresnel = 0.5, .unlit = true};
    const quint32 base = 0x33FFFFFF;                                    // alpha 0.2
    // Fresnel closes part of the gap to opaque: 0.2 + 0.8 × 0.5 = 0.6, and 0.6 × 255 = 153.
    EXPECT_EQ(shade(base, m, {1, 0, 0}, ahead, 1, studio) >> 24, 153u); // edge-on: 0.6
    EXPECT_EQ(shade(base, m, {0, 0, 1}, ahead, 1, studio) >> 24, 51u);  // face-on
    EXPECT_EQ(shade(base, m, {0, 0, -1}, ahead, 1, studio) >> 24, 51u); // back face: |c|
}

TEST(Shading, LightDirections) {
    // A zero vector cannot be normalized, so a fixed direction stands in for it.
    EXPECT_EQ(lightDirection({.direction = {0, 0, 0}}), (Vec3{0, 0, 1}));
    EXPECT_NEAR(lightDirection({.direction = {0, 3, 4}}).y, 0.6, 1e-12);
}
