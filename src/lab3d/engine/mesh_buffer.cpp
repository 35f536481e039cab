/*
 * Gathers vertices and triangles in double precision with int indices, and narrows them to floats
 * and 16-bit indices when the mesh is built. Vertices must be added before the triangles that use
 * them, because tri() reads their positions and normals to choose the winding. Running out of
 * vertices sets a flag rather than failing at once, and build() checks it. The free functions
 * supply segment counts, frames along a path and polygon triangulation, and keep no state.
 */
#include "lab3d/engine/mesh_buffer.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace orva::lab3d::detail {

int MeshBuf::vertex(double x, double y, double z, double nx, double ny, double nz) {
    if (vertexCount() >= maxVertices) {
        m_overflow = true;
        // This value is one past the last possible index, 65535, so tri() drops any triangle that
        // uses it and callers need no check of their own.
        return maxVertices;
    }
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double k = l > 0 ? 1 / l : 0;
    positions.insert(positions.end(), {x, y, z});
    normals.insert(normals.end(), {nx * k, ny * k, nz * k});
    return vertexCount() - 1;
}

void MeshBuf::reserve(long long vertices, long long triangles) {
    // Clamping comes before the cast, so a negative estimate becomes 0 and a huge one cannot
    // request more than the buffer may hold. The triangle limit is double because a grid has about
    // two triangles per vertex.
    const auto v = static_cast<std::size_t>(std::clamp<long long>(vertices, 0, maxVertices)) * 3;
    const auto t =
        static_cast<std::size_t>(std::clamp<long long>(triangles, 0, 2LL * maxVertices)) * 3;
    positions.reserve(v);
    normals.reserve(v);
    indices.reserve(t);
}

void MeshBuf::tri(int a, int b, int c) {
    const int n = vertexCount();
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
        return; // only reachable once the buffer overflowed
    }
    auto p = [this](int i) {
        return Vec3{positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
    };
    auto nrm = [this](int i) {
        return Vec3{normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]};
    };
    // The cross product points to the side from which a, b, c runs counter-clockwise. For (0,0,0),
    // (1,0,0), (0,0,1) it is (0,-1,0); with three upward normals the dot product is -3, so a, c, b
    // is stored.
    const Vec3 face = (p(b) - p(a)).cross(p(c) - p(a));
    const Vec3 sum = nrm(a) + nrm(b) + nrm(c);
    if (face.dot(sum) < 0) { // NaN keeps the given order
        std::swap(b, c);
    }
    indices.insert(indices.end(), {a, b, c});
}

MeshPtr MeshBuf::build() const {
    if (m_overflow) {
        qDebug() << "[lab] mesh needs more than" << maxVertices << "vertices; left empty";
        return std::make_shared<Mesh>();
    }
    std::vector<float> p(positions.begin(), positions.end());
    std::vector<float> n(normals.begin(), normals.end());
    std::vector<quint16> idx(indices.size());
    // Narrowing loses nothing for indices added by tri(), which are below the vertex count and so
    // at most 65535.
    std::transform(indices.begin(), indices.end(), idx.begin(),
                   [](int i) { return static_cast<quint16>(i); });
    return std::make_shared<Mesh>(std::move(p), std::move(n), std::move(idx));
}

// At low quality 24 becomes 12, and 8 becomes 6 rather than 4. At high quality n is returned
// untouched, so a lower bound is up to the caller.
int qualitySegments(int n, MeshQuality quality) {
    return quality == MeshQuality::high ? n : std::max(n / 2, 6);
}

// Each normal is the previous one with its part along the new tangent removed, which keeps the
// frame from spinning about the path.
std::vector<PathFrame> transportFrames(const QList<Vec3>& points) {
    const auto count = points.size();
    std::vector<PathFrame> frames;
    frames.reserve(static_cast<std::size_t>(count));
    if (count == 0) {
        return frames;
    }
    std::vector<Vec3> tangents(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        // Inner points use the direction between their two neighbours, end points the one segment
        // they have. If those points coincide, the Y axis stands in to avoid dividing by zero.
        const Vec3& prev = points[i > 0 ? i - 1 : i];
        const Vec3& next = points[i + 1 < count ? i + 1 : i];
        const Vec3 d = next - prev;
        tangents[i] = d.length() > 0 ? d / d.length() : Vec3{0, 1, 0};
    }
    // Start from the axis least aligned with the first tangent (stable: X, Y, Z on ties).
    const Vec3& t0 = tangents[0];
    std::array<Vec3, 3> axes{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    std::stable_sort(axes.begin(), axes.end(), [&t0](const Vec3& a, const Vec3& b) {
        return std::abs(a.dot(t0)) < std::abs(b.dot(t0));
    });
    // The least aligned axis has a component of at most 0.577 along a unit tangent, so at least
    // 0.816 of its length survives the projection and normalising is well conditioned.
    Vec3 normal = (axes[0] - t0 * axes[0].dot(t0)).normalized();
    for (qsizetype i = 0; i < count; ++i) {
        const Vec3& t = tangents[i];
        const Vec3 c = normal - t * normal.dot(t);
        // When the tangent turns onto the old normal, almost nothing is left to normalise, so the
        // earlier normal is carried on.
        if (c.lengthSquared() > 1e-12) {
            normal = c.normalized();
        }
        frames.push_back({t, normal, t.cross(normal).normalized()});
    }
    return frames;
}

std::vector<std::array<int, 3>> earClip(const QList<QPointF>& polygon) {
    const auto n = static_cast<int>(polygon.size());
    std::vector<std::array<int, 3>> result;
    if (n < 3) {
        return result;
    }
    // Twice the signed area; its sign gives the winding, so either direction is accepted. The unit
    // square (0,0), (1,0), (1,1), (0,1) gives 2.
    double s = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % n];
        s += a.x() * b.y() - b.x() * a.y();
    }
    auto cross2 = [](const QPointF& a, const QPointF& b, const QPointF& c) {
        return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    };
    // On an edge or a corner counts as inside.
    auto inside = [&cross2](const QPointF& p, const QPointF& a, const QPointF& b,
                            const QPointF& c) {
        const double d1 = cross2(a, b, p), d2 = cross2(b, c, p), d3 = cross2(c, a, p);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };

    std::vector<int> remaining(n);
    for (int i = 0; i < n; ++i) {
        remaining[i] = i;
    }
    // A pass either removes a vertex or ends the loop, so n - 3 passes are enough and this cap is
    // just a backstop.
    const long long maxPasses = static_cast<long long>(n) * n;
    long long passes = 0;
    while (remaining.size() > 3 && passes < maxPasses) {
        ++passes;
        const auto l = static_cast<int>(remaining.size());
        bool found = false;
        for (int k = 0; k < l && !found; ++k) {
            const int a = remaining[(k - 1 + l) % l], b = remaining[k], c = remaining[(k + 1) % l];
            const QPointF &pa = polygon[a], &pb = polygon[b], &pc = polygon[c];
            const double cr = cross2(pa, pb, pc);
            // Collinear is not convex; NaN counts as convex.
            const bool convex = s >= 0 ? !(cr <= 0) : !(cr >= 0);
            if (!convex) {
                continue;
            }
            bool ear = true;
            for (int h : remaining) {
                // Corners are excluded by index, not position, so a different vertex lying on a
                // corner still blocks the ear.
                if (h != a && h != b && h != c && inside(polygon[h], pa, pb, pc)) {
                    ear = false;
                    break;
                }
            }
            if (ear) {
                result.push_back({a, b, c});
                // Erasing shifts the later entries, so the scan stops here and the next pass
                // starts again with the new length.
                remaining.erase(remaining.begin() + k);
                found = true;
            }
        }
        if (!found) {
            break;
        }
    }
    // If no ear was found, more than three vertices remain and the triangles cut so far are
    // returned as they are.
    if (remaining.size() == 3) {
        result.push_back({remaining[0], remaining[1], remaining[2]});
    }
    return result;
}

} // namespace orva::lab3d::detail
