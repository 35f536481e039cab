#pragma once
// A coil spring whose length changes every frame: the index array is fixed, positions,
// normals, bounds and radius are rewritten in place.

#include "lab3d/engine/mesh.h"

namespace orva::lab3d {

class HelixMesh : public Mesh {
public:
    // The arrays must hold (lengthSegments + 1)(radialSegments + 1) vertices.
    HelixMesh(std::vector<float> positions, std::vector<float> normals,
              std::vector<quint16> indices, int radialSegments, int lengthSegments,
              double coilRadius, double length, double turns, double wireRadius);

    double coilRadius() const { return m_coilRadius; }
    double turns() const { return m_turns; }
    double wireRadius() const { return m_wireRadius; }
    int lengthSegments() const { return m_lengthSegments; }
    int radialSegments() const { return m_radialSegments; }
    double length() const { return m_length; }

    Aabb bounds() const override { return m_bounds; }
    double radius() const override { return m_radius; }

    // Rewrites the coil for a new length along +Y; does nothing when it is unchanged.
    void setLength(double length);

private:
    void write(double length);

    double m_coilRadius;
    double m_turns;
    double m_wireRadius;
    int m_lengthSegments;
    int m_radialSegments;
    double m_length;
    Aabb m_bounds;
    double m_radius = 0;
    std::vector<double> m_sideCos; // cos and sin of each cross-section angle, kept so that
    std::vector<double> m_sideSin; // a length change costs no trigonometry per vertex
};

} // namespace orva::lab3d
