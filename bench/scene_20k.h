/*
 * Builds a fixed scene with no randomness or time input, so every run that uses buildScene20k and
 * scene20kCamera at kWidth by kHeight gets the same geometry and view.
 */
#pragma once
// The bench-like scene of 20,032 triangles that the renderer benchmarks draw: four groups of
// spheres (one of them translucent glass), a torus, rods and translucent boxes over a floor on
// the background layer, seen from a tall phone-sized viewport.
#include "lab3d/engine/camera_preset.h"
#include "lab3d/engine/material.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"

namespace orva::lab3d::bench {

constexpr int kWidth = 800;
constexpr int kHeight = 1600;

inline CameraPreset scene20kCamera() {
    return {.target = {0, 0.7, 0}, .yawDeg = 20, .pitchDeg = 12, .distance = 3.2};
}

// Nodes are added under scene.root without clearing it, so the triangle total holds only when the
// scene starts empty.
inline void buildScene20k(Scene3D& scene) {
    const auto high = MeshQuality::high;
    const LabMaterial metal{.color = 0xFFD9DEE5, .rimStrength = 0.2, .specular = 0.7};
    const LabMaterial glass{.color = 0x29DDEEFF,
                            .opacity = 0.5,
                            .doubleSided = true,
                            .rimStrength = 0.35,
                            .specular = 0.6,
                            .shininess = 48,
                            .fresnel = 0.6};
    // Each mesh is built once and reused by the nodes below; the trailing numbers are triangles
    // per mesh. The groups give 4 × (5 × 720 + 1024 + 2 × 128 + 2 × 48) = 19,904, and the floor
    // supplies the rest, so changing a segment count or a loop bound changes the load.
    const auto sphere = MeshBuilder::uvSphere(high, 0.1);         // 720
    const auto torus = MeshBuilder::torus(16, 32, 0.3, 0.04);     // 1024
    const auto box = MeshBuilder::box(0.2, 0.2, 0.2, {.seg = 2}); // 48
    const auto rod = MeshBuilder::cylinder(32, 1, 0.03, 0.03);    // 128
    scene.root->add(SceneNode::create({.mesh = MeshBuilder::plane(8, 8, 8, 6),
                                       .material = metal,
                                       .layer = RenderLayer::background,
                                       .depthBias = 1000}));
    for (int g = 0; g < 4; ++g) {
        auto group = scene.root->add(SceneNode::create());
        // Groups stand at x = -0.75, -0.25, 0.25 and 0.75, with odd ones moved 0.4 in z.
        group->setTRS({.position = {(g - 1.5) * 0.5, 0, (g % 2) * 0.4}, .yaw = g * 0.3});
        for (int i = 0; i < 5; ++i) {
            // Only the middle sphere, centred at y = 0.8, is glass, so opaque spheres sit above
            // and below it.
            auto n =
                group->add(SceneNode::create({.mesh = sphere, .material = i == 2 ? glass : metal}));
            n->setTRS({.position = {0, 0.3 + i * 0.25, 0}, .scale = {1.5, 1.8, 1.5}});
        }
        group->add(SceneNode::create({.mesh = torus, .material = metal}))
            ->setTRS({.position = {0, 1, 0}, .pitch = 0.4});
        for (int i = 0; i < 2; ++i) {
            group->add(SceneNode::create({.mesh = rod, .material = metal}))
                ->setTRS({.position = {0.2 * i, 0, 0.2}});
        }
        for (int i = 0; i < 2; ++i) {
            // The two box centres are 0.2 apart in z, exactly one box depth.
            group->add(SceneNode::create({.mesh = box, .material = glass}))
                ->setTRS({.position = {0.3, 0.1, 0.2 * i}, .roll = 0.2});
        }
    }
}

} // namespace orva::lab3d::bench
