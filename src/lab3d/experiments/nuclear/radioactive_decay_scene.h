#pragma once
// The decay scene's moving handles, kept from one buildScene to the next: the cluster of nuclei,
// the pool of radiation streaks, the counter and the nuclide symbol.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/optics_kit.h"

#include <QList>

#include <limits>
#include <memory>
#include <vector>

namespace orva::experiments {

// One streak of radiation; it fades over its short life.
struct RadioactiveDecayStreak {
    std::shared_ptr<lab3d::Polyline3D> line;
    lab3d::Vec3 origin{};
    lab3d::Vec3 direction{};
    double length = 1;
    quint32 color = 0xFF38BDF8;
    double age = std::numeric_limits<double>::infinity();
};

struct RadioactiveDecayView {
    std::shared_ptr<lab3d::Particles3D> nuclei;
    std::vector<float> positions;
    std::vector<quint8> shown; // per shown nucleus: 1 alive, 0 decayed
    std::vector<RadioactiveDecayStreak> streaks;
    LcdMeter counter;
    std::shared_ptr<lab3d::Label3D> symbol;
    double flashTimer = 0;
    double flashCooldown = 1;
};

} // namespace orva::experiments
