#pragma once
// The RC bench's moving handles, kept from one buildScene to the next: the supply, the
// changeover switch, the capacitor, the voltmeter, the electron flow on either loop and the
// value labels.

#include "lab3d/engine/overlays.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/furniture.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RcCircuitView {
    LcdMeter supply;
    CircuitSwitch lever;
    CapacitorPart capacitor;
    LcdMeter voltmeter;
    ElectronFlow flow;
    QList<lab3d::Vec3> chargeLoop;
    QList<lab3d::Vec3> dischargeLoop;
    std::shared_ptr<lab3d::Label3D> resistorLabel;
    std::shared_ptr<lab3d::Label3D> capacitorLabel;
    std::shared_ptr<lab3d::Label3D> supplyLabel;
};

} // namespace orva::experiments
