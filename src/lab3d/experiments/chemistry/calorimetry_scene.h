#pragma once
// The calorimeter's moving handles, kept from one buildScene to the next: the water, the lid and
// stirrer, the hot body on its thread or the hot beaker pouring, the thermometer, the steam and the
// two temperature labels.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct CalorimetryView {
    lab3d::SceneNodePtr water;
    lab3d::SceneNodePtr lid;
    lab3d::SceneNodePtr stirrer;
    lab3d::SceneNodePtr body;
    lab3d::SceneNodePtr hotBeaker;
    BeakerLiquid hotLiquid;
    Thermometer thermometer;
    std::shared_ptr<lab3d::Polyline3D> thread;
    std::shared_ptr<lab3d::Polyline3D> stream;
    ParticleSwarm steam;
    std::shared_ptr<lab3d::Label3D> label1;
    std::shared_ptr<lab3d::Label3D> label2;
    double stirPhase = 0;
    double steamAcc = 0;
};

} // namespace orva::experiments
