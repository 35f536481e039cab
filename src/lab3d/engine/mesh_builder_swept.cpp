/*
 * Builds triangle meshes by sweeping or stacking a cross-section: along a path, around the y axis,
 * straight up in y, or along a coil. The tube, lathe and extrude builders append vertices and
 * index triples to a local MeshBuf and turn it into a mesh at the end, while prism only prepares a
 * triangle for extrude. Helix differs in that it computes just the 16-bit indices and hands zeroed
 * vertex arrays to HelixMesh. Faces that need different normals get their own copies of the shared
 * vertices, so edges stay sharp. Too few input points give an empty mesh.
 */
#include "lab3d/engine/helix_mesh.h"
#include "lab3d/engine/mesh_buffer.h"
#include "lab3d/engine/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::lab3d {

using detail::kTau;
using detail::MeshBuf;
using detail::qualitySegments;

namespace {

// Compared with the dot product of two unit normals, so no angle has to be computed; a smaller dot
// product means a sharper turn.
constexpr double kCos40 = 0.766044443118978;

struct ProfileNormal {
    double r;
    double y;
};

} // namespace

// Places one ring of n + 1 vertices per path point, joins neighbouring rings with quads and closes
// both ends. The last vertex of a ring repeats the first position, so index j + 1 needs no
// wrap-around.
MeshPtr MeshBuilder::tube(const QList<Vec3>& points, MeshQuality quality, double radius,
                          int radialSeg) {
    if (points.size() < 2) {
        return std::make_shared<Mesh>();
    }
    const int n = qualitySegments(radialSeg, quality);
    const auto frames = detail::transportFrames(points);
    MeshBuf b;
    // Walls and caps together: 3 points with n = 6 need 3 * 7 + 2 * 8 = 37 vertices and 2 * 6 * 3
    // = 36 triangles.
    b.reserve(points.size() * (n + 1LL) + 2LL * (n + 2), 2LL * n * points.size());
    std::vector<int> rings;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto& f = frames[static_cast<std::size_t>(i)];
        rings.push_back(b.vertexCount());
        for (int j = 0; j <= n; ++j) {
            const double a = j * kTau / n;
            const Vec3 d = f.normal * std::cos(a) + f.binormal * std::sin(a);
            b.vertex(points[i] + d * radius, d);
        }
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const int ra = rings[i], rb = rings[i + 1];
        for (int j = 0; j < n; ++j) {
            b.tri(ra + j, ra + j + 1, rb + j + 1);
            b.tri(ra + j, rb + j + 1, rb + j);
        }
    }
    // The caps repeat the rim positions because their normals point along the path, whereas the
    // wall's point outwards from it.
    auto cap = [&](qsizetype k, double sign) {
        const auto& f = frames[static_cast<std::size_t>(k)];
        const Vec3 normal = f.tangent * sign;
        const int centre = b.vertex(points[k], normal);
        for (int j = 0; j <= n; ++j) {
            const double a = j * kTau / n;
            b.vertex(points[k] + (f.normal * std::cos(a) + f.binormal * std::sin(a)) * radius,
                     normal);
        }
        // The rim starts right after the centre, so the highest index used is centre + n + 1, the
        // last rim vertex.
        for (int j = 0; j < n; ++j) {
            b.tri(centre, centre + 1 + j, centre + 2 + j);
        }
    };
    cap(0, -1);
    cap(points.size() - 1, 1);
    return b.build();
}

// Turns the (r, y) profile around the y axis. Each segment emits its own two rings, so a joint can
// carry two different normals; at a smooth joint both sides compute the same average and the seam
// does not show.
MeshPtr MeshBuilder::lathe(const QList<QPointF>& profile, LatheOptions options) {
    if (profile.size() < 2) {
        return std::make_shared<Mesh>();
    }
    const int n = qualitySegments(options.seg, options.q);
    const auto m = static_cast<int>(profile.size()) - 1;
    // Normal on the right of the direction of travel in the (r, y) plane.
    std::vector<ProfileNormal> segNormals(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        const double dr = profile[k + 1].x() - profile[k].x();
        const double dy = profile[k + 1].y() - profile[k].y();
        const double l = std::sqrt(dr * dr + dy * dy);
        // A segment going straight up has dr = 0 and gets (1, 0), pointing away from the axis. A
        // zero-length segment has no direction and takes the same value instead of dividing by
        // zero.
        segNormals[k] = l != 0 ? ProfileNormal{dy / l, -dr / l} : ProfileNormal{1, 0};
    }
    // Neighbouring segments turning by at most 40° share a smooth normal; sharper ones crease.
    auto normalAt = [&](int p, int k) {
        const ProfileNormal nk = segNormals[k];
        const int neighbour = p == k ? k - 1 : k + 1;
        if (neighbour < 0 || neighbour >= m) {
            return nk;
        }
        const ProfileNormal nn = segNormals[neighbour];
        if (nk.r * nn.r + nk.y * nn.y < kCos40) {
            return nk;
        }
        const double sr = nk.r + nn.r, sy = nk.y + nn.y;
        const double l = std::sqrt(sr * sr + sy * sy);
        return l > 0 ? ProfileNormal{sr / l, sy / l} : nk;
    };
    MeshBuf b;
    b.reserve(2LL * m * (n + 1), 2LL * m * n);
    auto ringAt = [&](const QPointF& pt, ProfileNormal nrm) {
        const int first = b.vertexCount();
        // A point on the axis would repeat one position n + 1 times, so it gets a single vertex;
        // the triangle loop must then use its index without adding j.
        const int count = pt.x() == 0 ? 0 : n;
        for (int j = 0; j <= count; ++j) {
            const double t = j * kTau / n;
            const double c = std::cos(t), s = std::sin(t);
            b.vertex(pt.x() * c, pt.y(), pt.x() * s, nrm.r * c, nrm.y, nrm.r * s);
        }
        return first;
    };
    for (int k = 0; k < m; ++k) {
        const QPointF& a = profile[k];
        const QPointF& c = profile[k + 1];
        if (a.x() == 0 && c.x() == 0) {
            continue; // on the axis
        }
        const int ra = ringAt(a, normalAt(k, k));
        const int rb = ringAt(c, normalAt(k + 1, k));
        for (int j = 0; j < n; ++j) {
            // A segment touching the axis makes a fan of single triangles. Adding j to the index
            // of the axis point would run into the vertices of another ring.
            if (a.x() == 0) {
                b.tri(ra, rb + j, rb + j + 1);
            } else if (c.x() != 0) {
                b.tri(ra + j, ra + j + 1, rb + j + 1);
                b.tri(ra + j, rb + j + 1, rb + j);
            } else {
                b.tri(ra + j, ra + j + 1, rb);
            }
        }
    }
    return b.build();
}

// Raises the polygon from y = 0 to y = height, its own y becoming z. Either winding is accepted,
// because the sign of the area turns the wall normals outwards.
MeshPtr MeshBuilder::extrude(const QList<QPointF>& polygon, double height) {
    const auto n = static_cast<int>(polygon.size());
    if (n < 3) {
        return std::make_shared<Mesh>();
    }
    // Twice the signed area by the shoelace formula; only its sign is used.
    double area2 = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = polygon[i];
        const QPointF& c = polygon[(i + 1) % n];
        area2 += a.x() * c.y() - c.x() * a.y();
    }
    const double s = area2 >= 0 ? 1 : -1;
    MeshBuf b;
    b.reserve(6LL * n, 4LL * n);
    for (int j = 0; j < n; ++j) {
        const QPointF& p = polygon[j];
        const QPointF& q = polygon[(j + 1) % n];
        // For a positive area, the edge from (0, 0) to (1, 0) has the interior at larger z and
        // gets (0, 0, -1), which points out.
        const Vec3 normal{s * (q.y() - p.y()), 0, -s * (q.x() - p.x())};
        const int v0 = b.vertex({p.x(), 0, p.y()}, normal);
        const int v1 = b.vertex({q.x(), 0, q.y()}, normal);
        const int v2 = b.vertex({q.x(), height, q.y()}, normal);
        const int v3 = b.vertex({p.x(), height, p.y()}, normal);
        b.tri(v0, v1, v2);
        b.tri(v0, v2, v3);
    }
    const auto ears = detail::earClip(polygon);
    for (const auto& [y, ny] : {std::pair{height, 1.0}, std::pair{0.0, -1.0}}) {
        const int first = b.vertexCount();
        // Vertices follow the polygon's order, so the ear indices only need the offset first.
        for (const QPointF& p : polygon) {
            b.vertex(p.x(), y, p.y(), 0, ny, 0);
        }
        for (const auto& ear : ears) {
            b.tri(first + ear[0], first + ear[1], first + ear[2]);
        }
    }
    return b.build();
}

PrismGeometry MeshBuilder::prism(double apexAngleDeg) {
    // Dividing by 360 converts to radians and halves the angle. At 60° the tangent is about 0.577
    // and the height 0.6 / 0.577 = 1.04, an equilateral triangle of side 1.2.
    const double t = std::tan(apexAngleDeg * std::numbers::pi / 360);
    return {extrude({QPointF(-0.6, 0), QPointF(0, 0.6 / t), QPointF(0.6, 0)}, 0.9)};
}

std::shared_ptr<HelixMesh> MeshBuilder::helix(MeshQuality quality, int segmentsPerTurn,
                                              double length, double coilRadius, double turns,
                                              double wireRadius) {
    const int sides = std::max(qualitySegments(6, quality), 3);
    // Rings are capped so that the vertices stay addressable by 16-bit indices.
    const int maxRings = MeshBuf::maxVertices / (sides + 1) - 1;
    const double wanted = std::ceil(qualitySegments(segmentsPerTurn, quality) * turns);
    // The negated test also sends NaN to the minimum of 2, and the cap is applied before the cast
    // so that a huge value cannot overflow int.
    const int rings = !(wanted >= 2) ? 2 : static_cast<int>(std::min<double>(wanted, maxRings));

    std::vector<quint16> indices;
    indices.reserve(static_cast<std::size_t>(rings) * sides * 6);
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            const auto f = static_cast<quint16>((sides + 1) * i + j);
            const auto g = static_cast<quint16>((sides + 1) * (i + 1) + j);
            // Two triangles per quad: with 6 sides, the first quad has f = 0 and g = 7 and gives
            // (0, 8, 7) and (0, 1, 8).
            indices.insert(indices.end(),
                           {f, static_cast<quint16>(g + 1), g, f, static_cast<quint16>(f + 1),
                            static_cast<quint16>(g + 1)});
        }
    }
    // Three floats per vertex; rings counts the gaps, so there is one more row of vertices than
    // that.
    const std::size_t floats = static_cast<std::size_t>(rings + 1) * (sides + 1) * 3;
    return std::make_shared<HelixMesh>(std::vector<float>(floats), std::vector<float>(floats),
                                       std::move(indices), sides, rings, coilRadius, length, turns,
                                       wireRadius);
}

} // namespace orva::lab3d
