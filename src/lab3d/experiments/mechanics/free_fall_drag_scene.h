#pragma once
// The moving handles of the free-fall scene.

#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"

#include <array>
#include <memory>

namespace orva::experiments {

struct FreeFallDragView {
    lab3d::SceneNodePtr ball;
    std::shared_ptr<lab3d::Particles3D> strobes;
    std::array<std::shared_ptr<lab3d::ArrowNode>, 3> arrows; // weight, buoyancy, drag
    std::shared_ptr<lab3d::Label3D> speedLabel;
    double labelClock = 0;
    bool labelsDirty = true;

    void restart() { labelsDirty = true; }
};

} // namespace orva::experiments
