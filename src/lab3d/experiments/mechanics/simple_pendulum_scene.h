#pragma once
// The moving handles of the pendulum's scene, kept from one buildScene to the next.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"

#include <memory>

namespace orva::experiments {

struct SimplePendulumView {
    lab3d::SceneNodePtr bob;
    std::shared_ptr<lab3d::Polyline3D> string;
    std::shared_ptr<lab3d::Polyline3D> arc;
    std::shared_ptr<lab3d::Trail3D> trail;
    std::shared_ptr<lab3d::Label3D> angleLabel;
    std::shared_ptr<lab3d::Label3D> lengthLabel;
    double labelClock = 0;   // real seconds since the labels were last written
    bool labelsDirty = true; // the next update writes the labels whatever the clock

    // A new run: the trail starts empty and the labels are rewritten at once.
    void restart() {
        trail->clear();
        labelsDirty = true;
    }
};

} // namespace orva::experiments
