#pragma once
// The RL bench's moving handles, kept from one buildScene to the next: the supply, the switch, the
// lamp, the ammeter, the electron flow on either loop and the value labels.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/furniture.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RlCircuitView {
    LcdMeter supply;
    CircuitSwitch lever;
    Lamp lamp;
    LcdMeter ammeter;
    ElectronFlow flow;
    QList<lab3d::Vec3> closedLoop;
    QList<lab3d::Vec3> openLoop;
    std::shared_ptr<lab3d::Label3D> coilLabel;
    std::shared_ptr<lab3d::Label3D> resistorLabel;
    std::shared_ptr<lab3d::Label3D> coilResistanceLabel;
};

} // namespace orva::experiments
