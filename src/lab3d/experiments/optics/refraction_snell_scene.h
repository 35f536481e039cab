#pragma once
// The refraction bench's moving handles, kept from one buildScene to the next: the laser on its
// arm, the three beams, the angle arcs and labels, and the angles they were last aimed at.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/optics_kit.h"

#include <QList>

#include <limits>
#include <memory>
#include <optional>

namespace orva::experiments {

struct RefractionSnellView {
    lab3d::SceneNodePtr laser;
    lab3d::SceneNodePtr arm;
    std::shared_ptr<lab3d::Polyline3D> glow;
    std::shared_ptr<lab3d::Polyline3D> incident;
    std::shared_ptr<lab3d::Polyline3D> reflected;
    std::shared_ptr<lab3d::Polyline3D> refracted;
    std::shared_ptr<lab3d::Polyline3D> i1Arc;
    std::shared_ptr<lab3d::Polyline3D> i2Arc;
    std::shared_ptr<lab3d::Label3D> i1Label;
    std::shared_ptr<lab3d::Label3D> i2Label;
    std::shared_ptr<lab3d::Label3D> medium1Label;
    std::shared_ptr<lab3d::Label3D> medium2Label;
    double aimedI1 = std::numeric_limits<double>::quiet_NaN();
    std::optional<double> aimedI2 = std::numeric_limits<double>::quiet_NaN();
};

} // namespace orva::experiments
