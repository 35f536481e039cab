#pragma once
// Static builders of the lab's meshes. y is up, round shapes turn about the Y axis with
// angles running from +X towards +Z, rings repeat their first vertex as a seam, and every
// triangle is stored counter-clockwise seen from the side its vertex normals point to.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/mesh_quality.h"

#include <QList>
#include <QPointF>

#include <memory>
#include <vector>

namespace orva::lab3d {

class HelixMesh;

struct PrismGeometry {
    MeshPtr mesh{};
};

namespace MeshBuilder {

struct BoxOptions {
    bool centered = false;
    int seg = 1;
};
struct SphereOptions {
    int heightSeg = 16;
    int widthSeg = 24;
};
struct CylinderOptions {
    bool capBottom = true;
    bool capTop = true;
    MeshQuality q = MeshQuality::high;
};
struct LatheOptions {
    MeshQuality q = MeshQuality::high;
    int seg = 32;
};

// Primitives.
MeshPtr box(double width, double height, double depth, BoxOptions options = {});
MeshPtr plane(int segZ, int segX, double width, double depth);
MeshPtr disc(int segments, double radius, MeshQuality q = MeshQuality::high);
MeshPtr ring(MeshQuality quality, double innerRadius, double outerRadius, int seg = 48);
MeshPtr uvSphere(MeshQuality quality, double radius, SphereOptions options = {});
MeshPtr cylinder(int segments, double height, double radiusBottom, double radiusTop,
                 CylinderOptions options = {});
MeshPtr cone(double radius, double height);
MeshPtr torus(int tubeSegments, int ringSegments, double ringRadius, double tubeRadius,
              MeshQuality q = MeshQuality::high);
// Floor grid lines at y = 0.002, six floats per segment; empty for a step ≤ 0.
std::vector<float> gridSegments(double width, double depth, double step);

// Swept and turned shapes.
MeshPtr tube(const QList<Vec3>& points, MeshQuality quality, double radius, int radialSeg = 8);
// Profile points are (radius, height).
MeshPtr lathe(const QList<QPointF>& profile, LatheOptions options = {});
// Polygon points are (x, z); the prism runs from y = 0 to y = height.
MeshPtr extrude(const QList<QPointF>& polygon, double height);
PrismGeometry prism(double apexAngleDeg);
std::shared_ptr<HelixMesh> helix(MeshQuality quality, int segmentsPerTurn, double length,
                                 double coilRadius, double turns, double wireRadius);

} // namespace MeshBuilder

} // namespace orva::lab3d
