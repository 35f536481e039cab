/*
 * Initialises scene nodes and composes their local matrix, stored column by column: elements 0-2,
 * 4-6 and 8-10 are the scaled axes and 12-14 the translation.
 */
#include "lab3d/engine/scene_node.h"

#include <cmath>

namespace orva::lab3d {

SceneNode::SceneNode(SceneNodeInit init)
    : id(std::move(init.id))
    , mesh(std::move(init.mesh))
    , material(std::move(init.material))
    , visible(init.visible)
    , depthBias(init.depthBias)
    , layer(init.layer) {}

SceneNode::~SceneNode() = default;

// Replaces the whole matrix, so a position set earlier is lost unless it is passed again. With a
// yaw of π/2 and unit scale, r00 is 0 and r20 is -1, so the node's x axis points along the
// parent's -z.
void SceneNode::setTRS(const Trs& t) {
    const double cy = std::cos(t.yaw), sy = std::sin(t.yaw);
    const double cp = std::cos(t.pitch), sp = std::sin(t.pitch);
    const double cr = std::cos(t.roll), sr = std::sin(t.roll);
    // R = Ry × Rx × Rz, written out; column c of the result is R's column c times scale c.
    const double r00 = cy * cr + sy * sp * sr, r01 = -cy * sr + sy * sp * cr, r02 = sy * cp;
    const double r10 = cp * sr, r11 = cp * cr, r12 = -sp;
    const double r20 = -sy * cr + cy * sp * sr, r21 = sy * sr + cy * sp * cr, r22 = cy * cp;
    auto& m = local.m;
    m[0] = r00 * t.scale.x;
    m[1] = r10 * t.scale.x;
    m[2] = r20 * t.scale.x;
    m[3] = 0;
    m[4] = r01 * t.scale.y;
    m[5] = r11 * t.scale.y;
    m[6] = r21 * t.scale.y;
    m[7] = 0;
    m[8] = r02 * t.scale.z;
    m[9] = r12 * t.scale.z;
    m[10] = r22 * t.scale.z;
    m[11] = 0;
    m[12] = t.position.x;
    m[13] = t.position.y;
    m[14] = t.position.z;
    m[15] = 1;
}

} // namespace orva::lab3d
