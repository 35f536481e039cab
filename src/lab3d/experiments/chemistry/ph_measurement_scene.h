#pragma once
// The pH bench's moving handles, kept from one buildScene to the next: the beaker's liquid and the
// colour it is blending to, the meter, the lamp, the probe on its clamp and cable, and the bottles.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct PhMeasurementView {
    static constexpr quint32 plainLiquid = 0x739CC9F0; // the liquid without indicator

    BeakerLiquid liquid;
    LcdMeter meter;
    lab3d::SceneNodePtr lamp;
    lab3d::SceneNodePtr probe;
    lab3d::SceneNodePtr clamp;
    std::shared_ptr<lab3d::Polyline3D> cable;
    QList<lab3d::SceneNodePtr> bottles; // in the enumeration's order
    quint32 shown = plainLiquid;
    quint32 blendFrom = plainLiquid;
    double blend = 1;
};

} // namespace orva::experiments
