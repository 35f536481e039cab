#pragma once
// A vector drawn as a cylinder shaft and a cone head along the node's local +Y.

#include "lab3d/engine/scene_node.h"

namespace orva::lab3d {

struct ArrowOptions {
    double headLength = 0.14;
    double headRadius = 0.06;
    double shaftRadius = 0.025;
};

class ArrowNode : public SceneNode {
public:
    explicit ArrowNode(const LabMaterial& material, ArrowOptions options = {});

    static std::shared_ptr<ArrowNode> create(const LabMaterial& material,
                                             ArrowOptions options = {}) {
        return std::make_shared<ArrowNode>(material, options);
    }

    double headLength;
    SceneNodePtr shaft;
    SceneNodePtr head;

    // Starts the arrow at origin pointing along v; an arrow shorter than half its head (or a
    // vector that is not finite) is hidden, one shorter than its head shows only the head.
    void setVector(const Vec3& origin, const Vec3& v);
};

} // namespace orva::lab3d
