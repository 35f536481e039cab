#pragma once
// The small builders every piece of apparatus uses.

#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene_node.h"

#include <QString>

#include <numbers>

namespace orva::experiments::parts {

inline constexpr double quarterTurn = std::numbers::pi / 2;

inline lab3d::SceneNodePtr node(const QString& id, lab3d::MeshPtr mesh,
                                const lab3d::LabMaterial& material) {
    return lab3d::SceneNode::create({.id = id, .mesh = std::move(mesh), .material = material});
}

// A capped cylinder standing on y = 0 … height.
inline lab3d::MeshPtr rod(int segments, double height, double radius,
                          lab3d::MeshQuality quality = lab3d::MeshQuality::high) {
    return lab3d::MeshBuilder::cylinder(segments, height, radius, radius, {.q = quality});
}

} // namespace orva::experiments::parts
