#pragma once
// The handles of the satellite scene that follow the model, and the scene's pure builders.

#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/mesh_quality.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"

#include <limits>
#include <memory>
#include <vector>

namespace orva::experiments {

struct SatelliteOrbitShape;

struct SatelliteOrbitView {
    lab3d::SceneNodePtr earth;
    std::shared_ptr<lab3d::Lines3D> graticule;
    std::vector<double> graticuleBase; // unrotated end points
    lab3d::SceneNodePtr satellite;
    std::shared_ptr<lab3d::Trail3D> trail;
    std::shared_ptr<lab3d::Polyline3D> radiusLine;
    std::shared_ptr<lab3d::ArrowNode> arrow;
    std::shared_ptr<lab3d::Label3D> speedLabel;
    std::shared_ptr<lab3d::Label3D> altitudeLabel;
    double satelliteScale = 1;
    double arrowUnit = 1;
    double spinApplied = std::numeric_limits<double>::quiet_NaN();
    double labelClock = 0;
    bool labelsDirty = true;

    void restart() {
        trail->clear();
        labelsDirty = true;
    }
};

namespace SatelliteScene {

// The unit sphere with ice caps, land and sea as vertex colours.
lab3d::MeshPtr earthMesh(lab3d::MeshQuality quality);
// Segment end points of 8 meridians and 5 parallels just above the surface.
std::vector<double> graticule();
// 256 points of the predicted ellipse in Earth radii; none for an escape.
QList<lab3d::Vec3> ellipsePoints(const SatelliteOrbitShape& orbit);
// Length of the orbit in Earth radii (12·r₀/R for an escape).
double pathLength(const SatelliteOrbitShape& orbit);
// 220 stars on a sphere of the radius, the same on every build.
std::shared_ptr<lab3d::Particles3D> stars(double radius);

} // namespace SatelliteScene

} // namespace orva::experiments
