#pragma once
// What an experiment builds and the renderer draws: the node tree, the overlay lists, the
// backdrop and the lights.

#include "lab3d/engine/light.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/engine/scene_types.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orva::lab3d {

struct Polyline3D;
struct Lines3D;
struct Particles3D;
struct Label3D;
struct SphereOccluder;

struct Scene3DInit {
    std::optional<LightRig> lights{}; // none: the studio rig
    StageStyle stage = StageStyle::studio;
};

class Scene3D {
public:
    explicit Scene3D(Scene3DInit init = {});
    ~Scene3D();
    Scene3D(const Scene3D&) = delete;
    Scene3D& operator=(const Scene3D&) = delete;

    SceneNodePtr root; // id "root"
    QList<std::shared_ptr<Polyline3D>> polylines;
    QList<std::shared_ptr<Lines3D>> lines;
    QList<std::shared_ptr<Particles3D>> particles;
    QList<std::shared_ptr<Label3D>> labels; // drawn last, in list order
    QList<std::shared_ptr<SphereOccluder>> occluders;
    StageStyle stage;
    LightRig lights;

    // Drops the root's children and every overlay; keeps the root itself, stage and lights.
    void clear();
    // First node with this id in depth-first pre-order, hidden nodes included.
    SceneNodePtr maybeNode(const QString& id) const;
    // Triangles of the visible subtrees, with or without a material; 0 means empty.
    int triangleCount() const;
};

} // namespace orva::lab3d
