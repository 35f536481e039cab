/*
 * Bends a tube of fixed topology along a helix around the Y axis, and rewrites it in place when
 * the length changes. The constructor stores the shape and tabulates the cross-section angles
 * before its first write, which reads those tables. Later calls to setLength reuse them, so
 * positions, normals, bounds and radius change together while the indices stay.
 */
#include "lab3d/engine/helix_mesh.h"

#include <cmath>
#include <numbers>

namespace orva::lab3d {

HelixMesh::HelixMesh(std::vector<float> positions_, std::vector<float> normals_,
                     std::vector<quint16> indices_, int radialSegments, int lengthSegments,
                     double coilRadius, double length, double turns, double wireRadius)
    : Mesh(std::move(positions_), std::move(normals_), std::move(indices_))
    , m_coilRadius(coilRadius)
    , m_turns(turns)
    , m_wireRadius(wireRadius)
    , m_lengthSegments(lengthSegments)
    , m_radialSegments(radialSegments)
    , m_length(length) {
    constexpr double tau = 2 * std::numbers::pi;
    // The loop includes the end angle, so 8 segments give 9 entries and the seam gets its own
    // vertices.
    for (int j = 0; j <= radialSegments; ++j) {
        m_sideCos.push_back(std::cos(j * tau / radialSegments));
        m_sideSin.push_back(std::sin(j * tau / radialSegments));
    }
    write(length);
}

void HelixMesh::setLength(double length) {
    if (length == m_length) { // a NaN on either side always rewrites
        return;
    }
    m_length = length;
    write(length);
}

void HelixMesh::write(double len) {
    constexpr double tau = 2 * std::numbers::pi;
    const double rc = m_coilRadius, rw = m_wireRadius;
    const double e = std::abs(rc) + std::abs(rw);
    m_bounds.min = {-e, std::min(len, 0.0) - std::abs(rw), -e};
    m_bounds.max = {e, std::max(len, 0.0) + std::abs(rw), e};
    // Measured from the middle of the axis, at half the length, which is also the centre of the
    // bounds.
    m_radius = std::sqrt(rc * rc + len * len / 4) + std::abs(rw);
    const double rise = m_turns != 0 ? len / m_turns : 0;

    const int rings = m_lengthSegments, sides = m_radialSegments;
    const std::size_t needed = static_cast<std::size_t>(rings + 1) * (sides + 1) * 3;
    if (positions.size() < needed || normals.size() < needed) {
        return;
    }
    float* p = positions.data();
    float* n = normals.data();
    for (int i = 0; i <= rings; ++i) {
        const double u = i * m_turns / rings;
        const double c = std::cos(tau * u), s = std::sin(tau * u);
        // Derivative of the centre line with respect to u, counted in turns.
        Vec3 t{-tau * rc * s, rise, tau * rc * c};
        if (t.length() > 0) {
            t = t / t.length();
        }
        const Vec3 inward{-c, 0, -s};
        const Vec3 b = t.cross(inward);
        // At the last ring u equals m_turns, so the height u * rise comes to len.
        const Vec3 centre{rc * c, u * rise, rc * s};
        for (int j = 0; j <= sides; ++j) {
            const Vec3 d = inward * m_sideCos[j] + b * m_sideSin[j];
            const Vec3 q = centre + d * rw;
            *p++ = static_cast<float>(q.x);
            *p++ = static_cast<float>(q.y);
            *p++ = static_cast<float>(q.z);
            *n++ = static_cast<float>(d.x);
            *n++ = static_cast<float>(d.y);
            *n++ = static_cast<float>(d.z);
        }
    }
}

} // namespace orva::lab3d
