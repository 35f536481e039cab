#pragma once
// Shared checks of the apparatus kit tests.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"

#include <QStringList>

namespace orva::experiments::test {

// The node's id followed by its children's, in order ("" for a node without id).
inline QStringList treeIds(const lab3d::SceneNode& node) {
    QStringList ids{node.id.value_or(QString())};
    for (const lab3d::SceneNodePtr& child : node.children) {
        ids.append(child->id.value_or(QString()));
    }
    return ids;
}

inline lab3d::SceneNodePtr child(const lab3d::SceneNode& node, const QString& id) {
    for (const lab3d::SceneNodePtr& c : node.children) {
        if (c->id == id) {
            return c;
        }
    }
    return nullptr;
}

inline lab3d::Vec3 segmentPoint(const lab3d::Lines3D& lines, int segment, int end) {
    const std::size_t k = static_cast<std::size_t>(segment) * 6 + end * 3;
    return {lines.positions[k], lines.positions[k + 1], lines.positions[k + 2]};
}

} // namespace orva::experiments::test
