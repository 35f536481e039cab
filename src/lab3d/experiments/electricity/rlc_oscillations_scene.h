#pragma once
// The RLC bench's moving handles, kept from one buildScene to the next: the supply, the switch, the
// capacitor, the voltmeter, the two energy bars, the electron flow and the value labels.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/furniture.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RlcOscillationsView {
    LcdMeter supply;
    CircuitSwitch lever;
    CapacitorPart capacitor;
    LcdMeter voltmeter;
    lab3d::SceneNodePtr ecBar;
    lab3d::SceneNodePtr elBar;
    ElectronFlow flow;
    std::shared_ptr<lab3d::Label3D> inductanceLabel;
    std::shared_ptr<lab3d::Label3D> capacitanceLabel;
    std::shared_ptr<lab3d::Label3D> resistanceLabel;
};

} // namespace orva::experiments
