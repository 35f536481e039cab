#pragma once
// The optics bench of the refraction and prism experiments: screen, lamp housing, rail, laser
// and protractor disc, plus the polyline of a light ray and yaw angles of bench directions.

#include "lab3d/engine/mesh_quality.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/engine/scene_types.h"
#include "lab3d/experiments/kit/kit_part.h"

#include <memory>

namespace orva::experiments {

class OpticsKit {
public:
    OpticsKit() = delete;

    static lab3d::SceneNodePtr screen(lab3d::MeshQuality quality);
    static lab3d::SceneNodePtr lampHousing();
    static lab3d::SceneNodePtr rail(lab3d::MeshQuality quality);
    static lab3d::SceneNodePtr laser(lab3d::MeshQuality quality);
    // The disc's Z axis is the surface normal: its labels read angles of incidence.
    static KitPart protractorDisc(lab3d::MeshQuality quality);
};

struct RayLineOptions {
    lab3d::RenderLayer layer = lab3d::RenderLayer::overlay;
    int points = 2;
    double width = 3;
};

// All points start at the origin; the experiment writes the ray's path into them each update.
std::shared_ptr<lab3d::Polyline3D> rayLine(quint32 color, RayLineOptions options = {});
// A ray's colour at an opacity of 0 … 1 (clamped): the alpha replaced, to the nearest step.
quint32 withOpacity(quint32 color, double opacity);

namespace BenchPlane {

// Yaw about +Y (radians) that turns +X toward the bench direction (x, z).
double yawAlongX(double x, double z);
// Yaw about +Y (radians) that turns +Z toward the bench direction (x, z).
double yawFacing(double x, double z);

} // namespace BenchPlane

} // namespace orva::experiments
