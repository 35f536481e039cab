#pragma once
// A node of the scene tree: an optional mesh and material, a local transform, visibility,
// an alpha factor, a depth bias, a layer and children drawn in order.

#include "lab3d/engine/material.h"
#include "lab3d/engine/math3d.h"
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/scene_types.h"

#include <QList>
#include <QString>

#include <any>
#include <memory>
#include <optional>
#include <type_traits>

namespace orva::lab3d {

class SceneNode;
using SceneNodePtr = std::shared_ptr<SceneNode>;

struct SceneNodeInit {
    std::optional<QString> id{};
    MeshPtr mesh{};
    std::optional<LabMaterial> material{};
    RenderLayer layer = RenderLayer::world;
    double depthBias = 0;
    bool visible = true;
};

// T(position) × Ry(yaw) × Rx(pitch) × Rz(roll) × S(scale); angles in radians.
struct Trs {
    Vec3 position{};
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    Vec3 scale{1, 1, 1};
};

class SceneNode {
public:
    explicit SceneNode(SceneNodeInit init = {});
    virtual ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    static SceneNodePtr create(SceneNodeInit init = {}) {
        return std::make_shared<SceneNode>(std::move(init));
    }

    std::optional<QString> id;
    MeshPtr mesh;
    std::optional<LabMaterial> material; // a mesh without a material is not drawn
    Mat4 local;                          // this node's space → its parent's
    bool visible = true;                 // false hides the whole subtree
    double alpha = 1.0;                  // multiplies down the tree
    double depthBias = 0;                // added to sort depths; adds up down the tree
    RenderLayer layer = RenderLayer::world;
    QList<SceneNodePtr> children;
    std::any tag; // free slot for scene builders; never read here

    void setTRS(const Trs& trs = {});
    // Overwrites only the translation; rotation and scale stay.
    void setPosition(double x, double y, double z) { local.setTranslation({x, y, z}); }
    void setPosition(const Vec3& p) { local.setTranslation(p); }

    // Appends the child and hands it back with its own type.
    template <class T> std::shared_ptr<T> add(std::shared_ptr<T> child) {
        static_assert(std::is_base_of_v<SceneNode, T>);
        children.append(child);
        return child;
    }
};

} // namespace orva::lab3d
