#pragma once
// Internals shared by the mesh builders (and their tests): the vertex buffer with its
// orienting triangle rule, the quality rule, path frames and ear clipping.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/mesh_quality.h"

#include <QList>
#include <QPointF>

#include <array>
#include <numbers>
#include <vector>

namespace orva::lab3d::detail {

inline constexpr double kTau = 2 * std::numbers::pi;

class MeshBuf {
public:
    static constexpr int maxVertices = 65536; // 16-bit indices

    // Normalises the normal (a zero normal stays zero); returns the new vertex's index.
    int vertex(double x, double y, double z, double nx, double ny, double nz);
    int vertex(const Vec3& p, const Vec3& n) { return vertex(p.x, p.y, p.z, n.x, n.y, n.z); }
    // Appends a, b, c, or a, c, b when the face would point away from the vertex normals.
    void tri(int a, int b, int c);
    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    // Room for the expected size, so a build grows its arrays once.
    void reserve(long long vertices, long long triangles);
    // An over-full buffer (more vertices than 16-bit indices reach) builds an empty mesh.
    MeshPtr build() const;

    std::vector<double> positions;
    std::vector<double> normals;
    std::vector<int> indices;

private:
    bool m_overflow = false;
};

// The quality rule: n at high quality, max(n / 2, 6) at low.
int qualitySegments(int n, MeshQuality quality);

struct PathFrame {
    Vec3 tangent{};
    Vec3 normal{};
    Vec3 binormal{};
};
// Parallel-transport frames along a polyline, one per point.
std::vector<PathFrame> transportFrames(const QList<Vec3>& points);

// Ear clipping of a simple polygon given in (x, z); may return fewer than n − 2 triangles
// when the polygon is degenerate or self-intersecting.
std::vector<std::array<int, 3>> earClip(const QList<QPointF>& polygon);

} // namespace orva::lab3d::detail
