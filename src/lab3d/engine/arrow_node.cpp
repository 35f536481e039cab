/*
 * Builds an arrow from two child nodes once, then poses it by changing transforms and visibility
 * only, so a moving vector needs no new meshes. The node's own transform places and turns the
 * whole arrow, while the children's transforms divide its length between shaft and head. Call
 * setVector after construction to give the arrow its position and length.
 */
#include "lab3d/engine/arrow_node.h"

#include "lab3d/engine/mesh_builder.h"

#include <cmath>

namespace orva::lab3d {

// The shaft mesh has length 1, so its Y scale in setVector is directly its length. The head is
// built at its final size and is only moved, which keeps its proportions the same for long and
// short vectors.
ArrowNode::ArrowNode(const LabMaterial& mat, ArrowOptions options)
    : headLength(options.headLength)
    , shaft(SceneNode::create(
          {.mesh = MeshBuilder::cylinder(10, 1, options.shaftRadius, options.shaftRadius),
           .material = mat}))
    , head(SceneNode::create(
          {.mesh = MeshBuilder::cone(options.headRadius, options.headLength), .material = mat})) {
    // The child list shares the same nodes as the shaft and head members, so changes made through
    // those members appear in the drawn arrow.
    children = {shaft, head};
}

// Can be called repeatedly; each call that shows the arrow sets the whole pose again, independent
// of the previous one.
void ArrowNode::setVector(const Vec3& origin, const Vec3& v) {
    const double l = v.length();
    // Written as a negated >= so that a NaN length, for which every comparison is false, is caught
    // too; infinity needs the separate test. With the default head of 0.14, lengths under 0.07 are
    // hidden. Returning here also keeps a zero vector from reaching the division below.
    if (!(l >= headLength / 2) || !std::isfinite(l)) {
        visible = false;
        return;
    }
    // Needed because an earlier short or invalid vector may have hidden the node.
    visible = true;
    const Vec3 d = v / l;
    // The rotation applies first, turning local +Y onto the unit direction, and the translation
    // then moves the base to the origin point. In the reverse order the origin itself would be
    // rotated.
    local = Mat4::translation(origin) * Mat4::rotation(Quat::rotationBetween({0, 1, 0}, d));
    // The head takes its share out of the total length so that the tip ends at origin + v: a
    // length of 1 with a 0.14 head leaves a shaft of 0.86. Between half a head and one head the
    // shaft is 0 and the head keeps its full size.
    const double s = l > headLength ? l - headLength : 0;
    // A tiny scale replaces 0 because a zero factor would make the matrix impossible to invert;
    // the shaft is hidden in that case anyway.
    shaft->local = Mat4::scale({1, s > 0 ? s : 1e-6, 1});
    shaft->visible = s > 0;
    // Sets the head at the end of the shaft, or at the arrow's base when there is no shaft.
    head->local.setTranslation({0, s, 0});
}

} // namespace orva::lab3d
