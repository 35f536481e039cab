#pragma once
// The kinetics bench's moving handles, kept from one buildScene to the next: the flask's liquid,
// the water in the gas cylinder, the bubbles in the flask and in the cylinder, and the two labels.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct ReactionKineticsView {
    lab3d::SceneNodePtr liquid;
    double level = -1;
    lab3d::MeshQuality quality = lab3d::MeshQuality::high;
    lab3d::SceneNodePtr cylinderWater;
    ParticleSwarm flask;
    ParticleSwarm gas;
    std::shared_ptr<lab3d::Label3D> timeLabel;
    std::shared_ptr<lab3d::Label3D> gasLabel;
    double flaskAcc = 0;
    double gasAcc = 0;
};

} // namespace orva::experiments
