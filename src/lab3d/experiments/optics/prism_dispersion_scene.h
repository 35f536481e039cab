#pragma once
// The prism bench's moving handles, kept from one buildScene to the next: the prism, the lamp, the
// beams inside and out, the screen on its arm with the spectral spots, the labels and what the
// beams were last traced for.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/optics_kit.h"
#include "lab3d/experiments/optics/prism_dispersion_model.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <limits>
#include <memory>

namespace orva::experiments {

struct PrismDispersionView {
    lab3d::SceneNodePtr prism;
    lab3d::SceneNodePtr lamp;
    std::shared_ptr<lab3d::Polyline3D> glow;
    std::shared_ptr<lab3d::Polyline3D> core;
    std::array<std::shared_ptr<lab3d::Polyline3D>, PrismDispersion::lineCount> inner;
    std::array<std::shared_ptr<lab3d::Polyline3D>, PrismDispersion::lineCount> exits;
    lab3d::SceneNodePtr arm;
    lab3d::SceneNodePtr screen;
    std::array<lab3d::SceneNodePtr, PrismDispersion::lineCount> spots;
    std::shared_ptr<lab3d::Label3D> deviationLabel;
    std::shared_ptr<lab3d::Label3D> apexLabel;
    std::shared_ptr<lab3d::Label3D> spectrumLabel;
    int tracedVersion = -1;
    double tracedIncidence = std::numeric_limits<double>::quiet_NaN();
    QString tracedGlass{};
    QPointF screenDirection{1, 0};
};

} // namespace orva::experiments
