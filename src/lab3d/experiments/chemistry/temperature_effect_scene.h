#pragma once
// The hot-plate bench's moving handles, kept from one buildScene to the next: the hot plate, the
// thermometer, the flask's liquid, the bubbles and the steam, and the two labels.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct TemperatureEffectView {
    HotPlate plate;
    Thermometer thermometer;
    lab3d::SceneNodePtr liquid;
    ParticleSwarm bubbles;
    ParticleSwarm steam;
    std::shared_ptr<lab3d::Label3D> thermometerLabel;
    std::shared_ptr<lab3d::Label3D> amountLabel;
    double bubbleAcc = 0;
    double steamAcc = 0;
};

} // namespace orva::experiments
