#pragma once
// The handles of the projectile scene that follow the model.

#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"

#include <array>
#include <memory>

namespace orva::experiments {

struct ProjectileMotionView {
    std::shared_ptr<lab3d::Lines3D> grid;
    std::array<std::shared_ptr<lab3d::Label3D>, 10> distanceLabels;
    lab3d::SceneNodePtr tower;
    lab3d::SceneNodePtr cannon;
    lab3d::SceneNodePtr barrel;
    lab3d::SceneNodePtr ball;
    std::shared_ptr<lab3d::Trail3D> trail;
    std::array<std::shared_ptr<lab3d::Polyline3D>, 3> history;
    std::array<std::shared_ptr<lab3d::ArrowNode>, 3> arrows; // horizontal, vertical, total
    std::shared_ptr<lab3d::Polyline3D> dropLine;
    std::shared_ptr<lab3d::Label3D> hLabel;
    lab3d::SceneNodePtr landing;
    std::shared_ptr<lab3d::Label3D> rLabel;
    int layoutGeneration = -1;
    double labelClock = 0;
    bool labelsDirty = true;
};

// Floor grid segments at y = 0.002 with a line through the launch point, step in scene units.
std::vector<float> projectileGrid(double step);
// A distance in metres as the floor labels show it: "5 m", "2.5 m", never "5.00 m".
QString projectileDistanceText(double metres);

} // namespace orva::experiments
