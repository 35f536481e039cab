/*
 * Sets up a scene with its own root node, empties it, finds nodes by id and counts visible
 * triangles. Lookup and counting both recurse through the children, so the tree must not contain a
 * cycle.
 */
#include "lab3d/engine/scene.h"

#include "lab3d/engine/overlays.h"

namespace orva::lab3d {

namespace {

// Null children are passed over, and a node without an id never matches, though its children are
// still searched.
SceneNodePtr findNode(const SceneNodePtr& node, const QString& id) {
    if (!node) {
        return nullptr;
    }
    if (node->id && *node->id == id) {
        return node;
    }
    for (const SceneNodePtr& child : node->children) {
        if (SceneNodePtr found = findNode(child, id)) {
            return found;
        }
    }
    return nullptr;
}

// A mesh shared by two visible nodes counts twice; 36 indices make 12 triangles.
int countTriangles(const SceneNode& node) {
    if (!node.visible) {
        return 0;
    }
    int count = node.mesh ? static_cast<int>(node.mesh->indices.size() / 3) : 0;
    for (const SceneNodePtr& child : node.children) {
        count += child ? countTriangles(*child) : 0;
    }
    return count;
}

} // namespace

Scene3D::Scene3D(Scene3DInit init)
    : root(SceneNode::create({.id = QStringLiteral("root")}))
    , stage(init.stage)
    , lights(init.lights.value_or(LightRig::studio())) {}

Scene3D::~Scene3D() = default;

void Scene3D::clear() {
    root->children.clear();
    polylines.clear();
    lines.clear();
    particles.clear();
    labels.clear();
    occluders.clear();
}

SceneNodePtr Scene3D::maybeNode(const QString& id) const {
    return findNode(root, id);
}

int Scene3D::triangleCount() const {
    // Unlike the lookup, this dereferences root directly, so root must not be null.
    return countTriangles(*root);
}

} // namespace orva::lab3d
