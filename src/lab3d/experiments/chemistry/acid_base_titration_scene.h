#pragma once
// The titration bench's moving handles, kept from one buildScene to the next: the burette, the
// beaker's liquid, the pH meter, the falling drops and their splashes, the ripples and the acid's
// label.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"

#include <QList>

#include <array>
#include <memory>

namespace orva::experiments {

struct AcidBaseTitrationView {
    Burette burette;
    BeakerLiquid liquid;
    LcdMeter meter;
    ParticleSwarm drops;
    ParticleSwarm flashes;
    std::array<lab3d::SceneNodePtr, 3> ripples;
    std::array<double, 3> rippleAges;
    std::shared_ptr<lab3d::Label3D> acidLabel;
    double shownVolume = 0;
    double dropCredit = 0;
    double spawnBudget = 0;
    double surface = 0;
};

} // namespace orva::experiments
