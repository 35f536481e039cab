#pragma once
// Indexed triangle mesh in packed arrays, shared between scene nodes. Bounds, radius and
// feature edges are computed on first use and kept, so the arrays must not change once a
// mesh is in use (HelixMesh, which rewrites its vertices, keeps its own bounds and radius).

#include "lab3d/engine/math3d.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace orva::lab3d {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<float> positions, std::vector<float> normals, std::vector<quint16> indices,
         std::optional<std::vector<quint32>> colors = std::nullopt);
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<float> positions;               // x, y, z per vertex
    std::vector<float> normals;                 // unit normal per vertex, packed likewise
    std::vector<quint16> indices;               // three per triangle, counter-clockwise front
    std::optional<std::vector<quint32>> colors; // 0xAARRGGBB per vertex, or the material's

    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    virtual Aabb bounds() const;
    virtual double radius() const;
    // Pairs of vertex indices of the border, crease (> 35°) and non-manifold edges.
    const std::vector<quint16>& featureEdges() const;

    static Aabb computeBounds(const std::vector<float>& positions);
    static double computeRadius(const std::vector<float>& positions, const Vec3& centre);
    static std::vector<quint16> computeFeatureEdges(const std::vector<float>& positions,
                                                    const std::vector<quint16>& indices);

    // A new mesh with every vertex moved by the matrix (affine part) and every normal moved by
    // its normal matrix and renormalised.
    MeshPtr transformed(const Mat4& matrix) const;

private:
    mutable std::optional<Aabb> m_bounds;
    mutable std::optional<double> m_radius;
    mutable std::optional<std::vector<quint16>> m_featureEdges;
};

} // namespace orva::lab3d
