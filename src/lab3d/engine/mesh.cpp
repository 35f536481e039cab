/*
 * Derives a mesh's box, bounding radius and feature edges from its packed arrays, and builds
 * transformed copies. The const accessors run the static compute functions on their first call and
 * store the result in mutable members that nothing here resets. The radius is measured from the
 * centre of the box, so asking for it fills the box cache too. Those writes take no lock, so first
 * calls on a shared mesh must not overlap between threads.
 */
#include "lab3d/engine/mesh.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

namespace orva::lab3d {

Mesh::Mesh(std::vector<float> positions_, std::vector<float> normals_,
           std::vector<quint16> indices_, std::optional<std::vector<quint32>> colors_)
    : positions(std::move(positions_))
    , normals(std::move(normals_))
    , indices(std::move(indices_))
    , colors(std::move(colors_)) {}

Mesh::~Mesh() = default;

Aabb Mesh::bounds() const {
    if (!m_bounds) {
        m_bounds = computeBounds(positions);
    }
    return *m_bounds;
}

double Mesh::radius() const {
    if (!m_radius) {
        // bounds() is virtual, so a subclass with its own box also moves the centre used here.
        // Points at x = 0 and x = 4 give centre 2 and radius 2.
        m_radius = computeRadius(positions, bounds().center());
    }
    return *m_radius;
}

const std::vector<quint16>& Mesh::featureEdges() const {
    if (!m_featureEdges) {
        m_featureEdges = computeFeatureEdges(positions, indices);
    }
    return *m_featureEdges;
}

Aabb Mesh::computeBounds(const std::vector<float>& p) {
    if (p.size() < 3) {
        return {};
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box of a
    // mesh that lies away from it.
    Aabb box{{p[0], p[1], p[2]}, {p[0], p[1], p[2]}};
    // Comparisons that are false for NaN, so a NaN coordinate changes nothing.
    auto lower = [](double& m, double v) {
        if (v < m) {
            m = v;
        }
    };
    auto raise = [](double& m, double v) {
        if (v > m) {
            m = v;
        }
    };
    for (std::size_t i = 3; i + 2 < p.size(); i += 3) {
        lower(box.min.x, p[i]);
        lower(box.min.y, p[i + 1]);
        lower(box.min.z, p[i + 2]);
        raise(box.max.x, p[i]);
        raise(box.max.y, p[i + 1]);
        raise(box.max.z, p[i + 2]);
    }
    return box;
}

double Mesh::computeRadius(const std::vector<float>& p, const Vec3& c) {
    double best = 0;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
        const double dx = p[i] - c.x, dy = p[i + 1] - c.y, dz = p[i + 2] - c.z;
        // Squared distances are enough to find the farthest vertex, so one root at the end will
        // do. With no vertices the result is 0.
        const double d = dx * dx + dy * dy + dz * dz;
        if (d > best) {
            best = d;
        }
    }
    return std::sqrt(best);
}

namespace {

// The coordinates are whole multiples of 1e-4, so exact comparison is meaningful: 0.50004 and
// 0.49996 both become 5000 and match. A NaN coordinate equals nothing, so such a vertex stays on
// its own.
struct WeldKey {
    double x, y, z;
    bool operator==(const WeldKey&) const = default;
};

struct WeldKeyHash {
    std::size_t operator()(const WeldKey& k) const {
        auto bits = [](double v) {
            quint64 b = 0;
            std::memcpy(&b, &v, sizeof b);
            return b;
        };
        std::size_t h = bits(k.x);
        h = h * 0x9E3779B97F4A7C15ULL ^ bits(k.y);
        h = h * 0x9E3779B97F4A7C15ULL ^ bits(k.z);
        return h;
    }
};

// Rounded to 1e-4 with halves away from zero; adding 0 folds −0 into +0 so both hash alike.
double weldCoordinate(float v) {
    return std::round(static_cast<double>(v) * 1e4) + 0.0;
}

// One undirected edge between welded positions. Two face slots suffice, because normals are
// compared only when the count is exactly two.
struct EdgeEntry {
    quint16 a, b; // the index pair as first met
    int faces = 0;
    int f0 = -1;
    int f1 = -1;
};

} // namespace

// Vertices duplicated for hard normals or seams are first welded by position, since otherwise the
// two sides of such an edge would look like separate borders. Faces are then counted per welded
// edge. The result holds original indices, so it can be used with the unchanged position array.
std::vector<quint16> Mesh::computeFeatureEdges(const std::vector<float>& positions,
                                               const std::vector<quint16>& indices) {
    const std::size_t vertexCount = positions.size() / 3;
    std::vector<int> weld(vertexCount);
    {
        std::unordered_map<WeldKey, int, WeldKeyHash> firstByKey;
        firstByKey.reserve(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const WeldKey key{weldCoordinate(positions[i * 3]),
                              weldCoordinate(positions[i * 3 + 1]),
                              weldCoordinate(positions[i * 3 + 2])};
            // try_emplace leaves an existing entry alone, so vertices at one place all map to the
            // lowest index among them.
            weld[i] = firstByKey.try_emplace(key, static_cast<int>(i)).first->second;
        }
    }
    auto point = [&positions](quint16 i) {
        return Vec3{positions[i * 3u], positions[i * 3u + 1], positions[i * 3u + 2]};
    };

    const std::size_t triangleCount = indices.size() / 3;
    std::vector<Vec3> faceNormals(triangleCount);
    std::vector<EdgeEntry> edges;
    std::unordered_map<quint64, std::size_t> edgeByKey;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const quint16 tri[3] = {indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]};
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) {
            continue; // an index past the vertex arrays has no position to weld
        }
        const Vec3 p0 = point(tri[0]);
        Vec3 n = (point(tri[1]) - p0).cross(point(tri[2]) - p0);
        if (n.lengthSquared() > 0) {
            n = n / n.length();
        }
        faceNormals[t] = n;
        for (int e = 0; e < 3; ++e) {
            const quint16 i0 = tri[e], i1 = tri[(e + 1) % 3];
            const int wa = weld[i0], wb = weld[i1];
            // Both ends share a position, as where triangles collapse at a pole, so there is no
            // edge to record.
            if (wa == wb) {
                continue;
            }
            // Ordering the pair makes both directions give one key. Welded indices never exceed
            // the 16-bit index they came from, so the key is unique: 7 and 3 give 3 * 65536 + 7 =
            // 196615.
            const quint64 key = static_cast<quint64>(std::min(wa, wb)) * 65536u +
                                static_cast<quint64>(std::max(wa, wb));
            // The map stores a slot in the vector, and the vector keeps the order of first
            // meeting, so the output does not depend on hash order.
            auto [it, fresh] = edgeByKey.try_emplace(key, edges.size());
            if (fresh) {
                edges.push_back({i0, i1});
            }
            EdgeEntry& entry = edges[it->second];
            if (entry.faces == 0) {
                entry.f0 = static_cast<int>(t);
            } else if (entry.faces == 1) {
                entry.f1 = static_cast<int>(t);
            }
            ++entry.faces;
        }
    }

    // About 0.819. Unit normals of coplanar faces give 1 and leave the edge out; faces at a right
    // angle give 0 and keep it.
    const double k = std::cos(35.0 * std::numbers::pi / 180.0);
    std::vector<quint16> result;
    for (const EdgeEntry& e : edges) {
        bool feature = e.faces == 1 || e.faces >= 3;
        if (e.faces == 2) {
            feature = faceNormals[e.f0].dot(faceNormals[e.f1]) < k; // NaN is not a crease
        }
        if (feature) {
            result.push_back(e.a);
            result.push_back(e.b);
        }
    }
    return result;
}

// The result is a plain Mesh with empty caches, even when called on a subclass, because the
// source's box and radius need not hold for the moved vertices. Indices and colours are copied as
// they are.
MeshPtr Mesh::transformed(const Mat4& matrix) const {
    const Mat3 normalMatrix = matrix.normalMatrix();
    std::vector<float> newPositions(positions.size());
    std::vector<float> newNormals(normals.size());
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        const Vec3 p = matrix.transformPoint({positions[i], positions[i + 1], positions[i + 2]});
        newPositions[i] = static_cast<float>(p.x);
        newPositions[i + 1] = static_cast<float>(p.y);
        newPositions[i + 2] = static_cast<float>(p.z);
    }
    for (std::size_t i = 0; i + 2 < normals.size(); i += 3) {
        const Vec3 n =
            (normalMatrix * Vec3{normals[i], normals[i + 1], normals[i + 2]}).normalized();
        newNormals[i] = static_cast<float>(n.x);
        newNormals[i + 1] = static_cast<float>(n.y);
        newNormals[i + 2] = static_cast<float>(n.z);
    }
    return std::make_shared<Mesh>(std::move(newPositions), std::move(newNormals), indices, colors);
}

} // namespace orva::lab3d
