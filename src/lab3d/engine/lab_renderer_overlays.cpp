// Feature edges, line sets, polylines, particles and the sphere occlusion test of the renderer.
#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::lab3d {

namespace {

// cos and sin of k·π/3, k = 0 … 6: the rim of a particle disc.
constexpr double kHexCos[7] = {1, 0.5, -0.5, -1, -0.5, 0.5, 1};
// Entry 6 repeats entry 0, so the rim step from j to j + 1 closes the hexagon at j = 5 without a
// wrap.
constexpr double kHexSin[7] = {
    0, 0.86602540378443865, 0.86602540378443865, 0, -0.86602540378443865, -0.86602540378443865, 0};

double positiveModulo(double v, double p) {
    // fmod keeps the sign of v: −3 with period 10 gives −3, which is raised to 7. For p > 0 the
    // result lies in [0, p).
    double m = std::fmod(v, p);
    if (m < 0) {
        m += p;
    }
    return m < p ? m : 0; // −tiny + p can round up to p
}

} // namespace

// Solves for where the ray eye + t·d meets each sphere, with t = 0 at the eye and t = 1 at the
// point. For a point 10 away and a sphere of radius 1 centred halfway, the roots are 0.4 and 0.6,
// so the point is hidden. The early return for a point at the eye keeps the divisor a from being
// zero.
bool LabRenderer::occluded(const Vec3& p) const {
    const Vec3& e = m_frame.eye;
    if (m_occluders.empty() || p == e) {
        return false;
    }
    const Vec3 d = p - e;
    const double a = d.lengthSquared();
    for (const SphereOccluder& o : m_occluders) {
        const Vec3 g = e - o.center;
        const double b = 2 * g.dot(d);
        const double c = g.lengthSquared() - o.radius * o.radius;
        const double disc = b * b - 4 * a * c;
        if (disc < 0) {
            continue;
        }
        const double root = std::sqrt(disc);
        // The sphere begins at or beyond the point (a margin keeps its own surface visible).
        if ((-b - root) / (2 * a) >= 0.999) {
            continue;
        }
        // A positive far root means the sphere is not wholly behind the eye. With the eye inside a
        // sphere the near root is negative and the far one positive, so that also counts as
        // hidden.
        if ((-b + root) / (2 * a) > 0) {
            return true;
        }
    }
    return false;
}

// Reads the view positions left in the per-vertex scratch, so it must run while the scratch still
// holds this mesh. Unlike line sets, edges are not tested against the sphere occluders.
void LabRenderer::emitEdges(TriangleBatch& batch, const Mesh& mesh, quint32 edgeColor, double width,
                            double alpha, double bias) {
    const quint32 color = LabColor::withAlphaFactor(edgeColor, alpha);
    if ((color >> 24) == 0) {
        return;
    }
    const std::vector<quint16>& edges = mesh.featureEdges();
    const int n = mesh.vertexCount();
    auto viewPos = [&](int i) {
        return Vec3{m_viewPositions[3 * i], m_viewPositions[3 * i + 1], m_viewPositions[3 * i + 2]};
    };
    for (std::size_t e = 0; e + 1 < edges.size(); e += 2) {
        const int a = edges[e];
        const int b = edges[e + 1];
        // An index past the vertex count would read positions of an earlier, larger mesh or run
        // off the scratch.
        if (a < n && b < n) {
            emitViewSegment(batch, color, color, nullptr, viewPos(a), viewPos(b), width, bias);
        }
    }
}

void LabRenderer::emitSegments(TriangleBatch& batch, const Lines3D& lines) {
    const std::vector<float>& p = lines.positions;
    // Six floats make a segment, in world space; an incomplete one at the end is ignored, so 11
    // floats draw one segment.
    for (std::size_t i = 0; i + 5 < p.size(); i += 6) {
        const Vec3 a{p[i], p[i + 1], p[i + 2]};
        const Vec3 b{p[i + 3], p[i + 4], p[i + 5]};
        // Only the midpoint is tested: a segment is drawn whole or left out whole.
        if (occluded((a + b) * 0.5)) {
            continue;
        }
        emitViewSegment(batch, lines.color, lines.color, nullptr, toView(a), toView(b), lines.width,
                        0);
    }
}

// Clips a view-space segment to the near plane, projects it and emits one quad, or one per dash.
// The eye looks along −z, so points in front have z below −near.
void LabRenderer::emitViewSegment(TriangleBatch& batch, quint32 ca, quint32 cb, const Dash* dash,
                                  Vec3 a, Vec3 b, double width, double bias) {
    const RenderFrame& f = m_frame;
    const double n = f.near;
    if (a.z >= -n && b.z >= -n) {
        return;
    }
    if (a.z >= -n) {
        // The end behind the plane slides along the segment, its colour with it. With near = 1,
        // a.z = 1 and b.z = −3, t is −2 / −4 = 0.5. The divisor cannot be zero, as the ends lie on
        // different sides or only a is on the plane.
        const double t = (-n - a.z) / (b.z - a.z);
        ca = LabColor::lerpArgb(ca, cb, t);
        a.x += (b.x - a.x) * t;
        a.y += (b.y - a.y) * t;
        a.z = -n;
    } else if (b.z >= -n) {
        const double t = (-n - b.z) / (a.z - b.z);
        cb = LabColor::lerpArgb(cb, ca, t);
        b.x += (a.x - b.x) * t;
        b.y += (a.y - b.y) * t;
        b.z = -n;
    }
    // Screen y grows downwards, hence the minus. After clipping, −z is at least near, so the
    // division is sound for a positive near.
    const QPointF A(f.cx + a.x * f.focal / -a.z, f.cy - a.y * f.focal / -a.z);
    const QPointF B(f.cx + b.x * f.focal / -b.z, f.cy - b.y * f.focal / -b.z);
    const double L = std::hypot(B.x() - A.x(), B.y() - A.y());
    // Written as a negation so that a NaN length is rejected too; quad divides by this length.
    if (!(L >= 0.001)) {
        return;
    }
    // One depth for the whole segment, dashes included. A negative bias makes it count as nearer,
    // so it is painted later.
    const double depth = -(a.z + b.z) / 2 + bias;
    if (!dash || !(dash->on > 0)) {
        quad(batch, ca, cb, depth, A, B, width / 2, L);
        return;
    }
    const double on = dash->on;
    const double period = on + std::max(0.0, dash->off);
    // The phase is the place within the pattern, carried over from the segment before. With on 6,
    // off 4 and an offset of 8, the walk starts in a gap, skips to s = 2 and draws its first dash
    // from 2 to 8.
    double phase = positiveModulo(m_dashOffset, period);
    const QPointF AB = B - A;
    double s = 0;
    while (s < L) {
        const bool inDash = phase < on;
        const double e = std::min(L, s + (inDash ? on : period) - phase);
        if (inDash && s < e) {
            quad(batch, LabColor::lerpArgb(ca, cb, s / L), LabColor::lerpArgb(ca, cb, e / L), depth,
                 A + AB * (s / L), A + AB * (e / L), width / 2, e - s);
        }
        phase = positiveModulo(phase + e - s, period);
        if (!(e > s)) {
            break; // rounding left no room to advance
        }
        s = e;
    }
    // Adds the clipped length on screen, so the pattern runs on across the corner. Segments that
    // returned early do not move it.
    m_dashOffset += L;
}

void LabRenderer::quad(TriangleBatch& batch, quint32 ca, quint32 cb, double depth, QPointF a,
                       QPointF b, double half, double length) {
    batch.begin(depth);
    // The normal of the line, half long: from (0, 0) to (10, 0) with half 1 it is (0, 1). The two
    // triangles share the diagonal from a + o to b − o, and colour changes only along the line.
    const QPointF o(-(b.y() - a.y()) / length * half, (b.x() - a.x()) / length * half);
    auto add = [&](quint32 c, const QPointF& p) { batch.add(c, float(p.x()), float(p.y())); };
    add(ca, a + o);
    add(ca, a - o);
    add(cb, b - o);
    add(ca, a + o);
    add(cb, b - o);
    add(cb, b + o);
}

void LabRenderer::emitPolyline(TriangleBatch& batch, const Polyline3D& polyline) {
    const qsizetype n = polyline.points.size();
    if (n < 2) {
        return;
    }
    // Each polyline starts its own dash pattern; without the reset it would carry on from the
    // previous one.
    m_dashOffset = 0;
    const qsizetype segments = polyline.closed ? n : n - 1;
    const Dash* dash = polyline.dash ? &*polyline.dash : nullptr;
    for (qsizetype i = 0; i < segments; ++i) {
        const qsizetype j = (i + 1) % n;
        const Vec3& a = polyline.points[i];
        const Vec3& b = polyline.points[j];
        if (occluded((a + b) * 0.5)) {
            continue;
        }
        quint32 ca = polyline.color;
        quint32 cb = polyline.color;
        if (polyline.fade) {
            // Alpha rises with the point's index: five points get 0, 0.25, 0.5, 0.75 and 1. The
            // closing segment of a closed line runs from 1 back to 0.
            ca = LabColor::withAlphaFactor(polyline.color, double(i) / double(n - 1));
            cb = LabColor::withAlphaFactor(polyline.color, double(j) / double(n - 1));
        }
        emitViewSegment(batch, ca, cb, dash, toView(a), toView(b), polyline.width, 0);
    }
}

// Returns the view-space z, which is negative in front of the eye; callers negate it to get a
// depth.
std::optional<double> LabRenderer::particleDepth(const Particles3D& particles, int i) const {
    const Vec3 p{particles.positions[3 * size_t(i)], particles.positions[3 * size_t(i) + 1],
                 particles.positions[3 * size_t(i) + 2]};
    const double z = toView(p).z;
    if (z < -m_frame.near && !occluded(p)) {
        return z;
    }
    return std::nullopt;
}

void LabRenderer::emitParticles(TriangleBatch& batch, const Particles3D& particles) {
    // The count is held to what every array can serve, as positions, sizes and colours are read
    // without further checks.
    const int m =
        std::min({particles.count, particles.capacity, int(particles.positions.size() / 3),
                  int(particles.sizes.size()), int(particles.colors.size())});
    const bool glossy = particles.shading == ParticleShading::glossy;
    // Each particle becomes a primitive of its own and sorts among the rest of the layer.
    // Otherwise, the whole group is one primitive and only its discs are ordered among themselves.
    if (particles.sort == ParticleSort::perParticle) {
        for (int i = 0; i < m; ++i) {
            if (const auto z = particleDepth(particles, i)) {
                batch.begin(-*z);
                disc(batch, particles, i, particles.color, glossy);
            }
        }
        return;
    }
    // Indexed by particle, not by position in the sorted list. Entries of hidden particles may be
    // stale, but only indices gathered below are read.
    if (int(m_groupDepths.size()) < particles.capacity) {
        m_groupDepths.assign(size_t(particles.capacity), 0);
    }
    m_groupIndices.clear();
    double sum = 0;
    for (int i = 0; i < m; ++i) {
        if (const auto z = particleDepth(particles, i)) {
            m_groupIndices.push_back(i);
            m_groupDepths[size_t(i)] = *z;
            sum += *z;
        }
    }
    if (m_groupIndices.empty()) {
        return;
    }
    // Farthest first, so the nearest disc is painted last; the index breaks ties.
    std::sort(m_groupIndices.begin(), m_groupIndices.end(), [this](int p, int q) {
        // View z is negative in front, so the smaller value is the farther one.
        const double zp = m_groupDepths[size_t(p)];
        const double zq = m_groupDepths[size_t(q)];
        return zp != zq ? zp < zq : p < q;
    });
    // The mean depth places the group in the layer: discs at z = −2 and −4 sort as one primitive
    // at 3.
    batch.begin(-sum / double(m_groupIndices.size()));
    for (const int i : m_groupIndices) {
        disc(batch, particles, i, particles.color, glossy);
    }
}

// Adds to the primitive the caller has begun, and divides by the depth, so particleDepth must have
// accepted the particle first.
void LabRenderer::disc(TriangleBatch& batch, const Particles3D& particles, int i, quint32 base,
                       bool glossy) {
    const RenderFrame& f = m_frame;
    const size_t k = size_t(i);
    const Vec3 v = toView({particles.positions[3 * k], particles.positions[3 * k + 1],
                           particles.positions[3 * k + 2]});
    // A size that is not positive falls back to the common one. Focal 800, size 0.05 and depth 4
    // give a radius of 10 pixels; below a quarter pixel nothing is drawn.
    const double size = particles.sizes[k] > 0 ? double(particles.sizes[k]) : particles.size;
    const double rho = f.focal * size / -v.z;
    if (!(rho >= 0.25)) {
        return;
    }
    // Colour 0 stands for "use the base colour", so it cannot make a single particle transparent.
    const quint32 color = particles.colors[k] != 0 ? particles.colors[k] : base;
    const QPointF s(f.cx + v.x * f.focal / -v.z, f.cy - v.y * f.focal / -v.z);
    quint32 centreColor = color;
    quint32 rimColor = color;
    QPointF centre = s;
    if (glossy) {
        // A lighter centre moved towards the key light and a darker rim blend into a highlight; at
        // radius 10 the shift is 3 pixels for a direction of unit length.
        centreColor = LabColor::shiftRgb(color, 0.45);
        rimColor = LabColor::shiftRgb(color, -0.2);
        centre = s + f.keyScreenDirection * (0.3 * rho);
    }
    // A fan of six triangles around the centre, which may be off the middle while the rim stays
    // put.
    for (int j = 0; j < 6; ++j) {
        batch.add(centreColor, float(centre.x()), float(centre.y()));
        batch.add(rimColor, float(s.x() + rho * kHexCos[j]), float(s.y() + rho * kHexSin[j]));
        batch.add(rimColor, float(s.x() + rho * kHexCos[j + 1]),
                  float(s.y() + rho * kHexSin[j + 1]));
    }
}

void LabRenderer::drawOverlaySegments(const Lines3D& lines, double scale) {
    const std::vector<float>& p = lines.positions;
    const double half = strokeHalfWidth(lines.width, scale);
    for (std::size_t i = 0; i + 5 < p.size(); i += 6) {
        const auto a = project({p[i], p[i + 1], p[i + 2]});
        const auto b = project({p[i + 3], p[i + 4], p[i + 5]});
        // There is no near clipping here: a segment with one end on or behind the near plane is
        // left out whole.
        if (a && b) {
            m_strokes.addSegment(*a * scale, *b * scale, half, false);
        }
    }
    m_strokes.fill(lines.color);
}

double LabRenderer::strokeHalfWidth(double width, double scale) {
    // A pen of width 0 is one device pixel wide whatever the scale, as a painter's is.
    return width > 0 ? width * scale / 2 : 0.5;
}

// Adds an open contour (device pixels) with round caps and joins; with a dash, it is cut into
// pieces of the on length that start every on + off pixels from its beginning. Only the pieces
// within reach of the clip are added, however far the contour runs off screen.
void LabRenderer::strokeContour(const QPointF* c, qsizetype n, double half, const Dash* dash) {
    // Also takes the empty contour that drawOverlayPolyline passes when a point is missing at the
    // start or two are missing in a row.
    if (n < 2) {
        return;
    }
    if (!dash || !(dash->on > 0)) {
        for (qsizetype i = 1; i < n; ++i) {
            m_strokes.addSegment(c[i - 1], c[i], half, true);
        }
        return;
    }
    // Dash lengths are logical pixels and the contour is in device pixels; m_strokeScale must be
    // set before this call.
    const double on = dash->on * m_strokeScale;
    const double period = on + std::max(0.0, dash->off) * m_strokeScale;
    const QRectF box = m_strokes.reach(half);
    double start = 0; // contour length at c[i − 1]
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF a = c[i - 1];
        const QPointF d = c[i] - a;
        const double len = std::hypot(d.x(), d.y());
        double t0 = 0;
        double t1 = 1;
        if (len > 0 && std::isfinite(len) &&
            StrokeRasterizer::clipToBox(a, c[i], box.left(), box.top(), box.right(), box.bottom(),
                                        t0, t1)) {
            const double from = start + t0 * len;
            const double to = start + t1 * len;
            // Pieces [k·period, k·period + on) that meet [from, to]; a piece running over a
            // corner is added segment by segment, which the round joins make whole.
            for (double k = std::floor(from / period); k * period < to; k += 1) {
                // With on 6 and period 10, a stretch from 8 to 25 yields nothing for k = 0, then
                // 10 to 16 and 20 to 25.
                const double s = std::max(k * period, from);
                const double e = std::min(k * period + on, to);
                if (e > s) {
                    m_strokes.addSegment(a + d * ((s - start) / len), a + d * ((e - start) / len),
                                         half, true);
                }
            }
        }
        // Grows by the full length even when the segment is out of reach, so dashes do not shift
        // as the view clips the contour.
        start += len;
    }
}

void LabRenderer::drawOverlayPolyline(const Polyline3D& polyline, double scale) {
    const qsizetype n = polyline.points.size();
    if (n < 2) {
        return;
    }
    m_strokeScale = scale;
    m_overlayScreen.clear();
    for (const Vec3& p : polyline.points) {
        m_overlayScreen.push_back(project(p));
    }
    const qsizetype k = polyline.closed ? n : n - 1;
    const Dash* dash = polyline.dash ? &*polyline.dash : nullptr;
    const double half = strokeHalfWidth(polyline.width, scale);
    if (polyline.fade) {
        // A fill has one colour, so each segment is stroked and filled by itself, and its dashes
        // start afresh. Three points give alpha factors 0.5 and 1, taken from the segment's end.
        for (qsizetype i = 0; i < k; ++i) {
            const qsizetype j = (i + 1) % n;
            if (!m_overlayScreen[size_t(i)] || !m_overlayScreen[size_t(j)]) {
                continue;
            }
            const QPointF ends[2] = {*m_overlayScreen[size_t(i)] * scale,
                                     *m_overlayScreen[size_t(j)] * scale};
            strokeContour(ends, 2, half, dash);
            // The closing segment of a closed line asks for more than full alpha: clamped.
            m_strokes.fill(
                LabColor::withAlphaFactor(polyline.color, double(i + 1) / double(n - 1)));
        }
        return;
    }
    // Contours break where a point lies behind the eye; one stroke covers them all.
    m_overlayContour.clear();
    // k segments need k + 1 points, so the bound is inclusive; on a closed line i % n comes back
    // to the first point.
    for (qsizetype i = 0; i <= k; ++i) {
        const auto& p = m_overlayScreen[size_t(i % n)];
        // With point 2 missing out of 0 to 4, the contours are 0–1 and 3–4, each with its dash
        // pattern from the start.
        if (!p) {
            strokeContour(m_overlayContour.data(), qsizetype(m_overlayContour.size()), half, dash);
            m_overlayContour.clear();
            continue;
        }
        m_overlayContour.push_back(*p * scale);
    }
    // The last run has no missing point after it to end it, so it is added here before the single
    // fill.
    strokeContour(m_overlayContour.data(), qsizetype(m_overlayContour.size()), half, dash);
    m_strokes.fill(polyline.color);
}

} // namespace orva::lab3d
