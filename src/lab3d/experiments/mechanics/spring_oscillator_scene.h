#pragma once
// The moving handles of the spring oscillator's scene.

#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/helix_mesh.h"
#include "lab3d/engine/scene_node.h"

#include <memory>

namespace orva::experiments {

struct SpringOscillatorView {
    lab3d::SceneNodePtr block;
    std::shared_ptr<lab3d::HelixMesh> spring; // its length follows the block
    std::shared_ptr<lab3d::ArrowNode> velocity;
};

} // namespace orva::experiments
