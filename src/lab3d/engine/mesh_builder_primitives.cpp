/*
 * Builds boxes, planes, discs, rings, spheres, cylinders, cones and tori, and the line list of a
 * floor grid. A mesh builder works out its segment counts, reserves room in a local MeshBuf, adds
 * vertices with normals, joins them by index arithmetic and returns the built mesh. The vertex
 * normals decide which way a triangle faces, since tri() reorders the corners to suit them, so the
 * index order written here need not be consistent. Surfaces that meet at a hard edge have separate
 * vertices there. The grid skips the buffer and returns plain coordinates.
 */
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

// A flat grid of (s + 1)² vertices spanning O + U·[0, 1] + V·[0, 1].
void boxFace(MeshBuf& b, int s, const Vec3& o, const Vec3& u, const Vec3& v, const Vec3& n) {
    // Remembering the start lets several faces share one buffer. s must be at least 1, since the
    // positions divide by it.
    const int base = b.vertexCount();
    for (int i = 0; i <= s; ++i) {
        for (int j = 0; j <= s; ++j) {
            b.vertex(o + u * (double(j) / s) + v * (double(i) / s), n);
        }
    }
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j) {
            // Rows are s + 1 vertices apart. With s = 2, i = 1, j = 0 and base 0, c is 3 and the
            // cell becomes 3, 4, 7 and 3, 7, 6.
            const int c = base + (s + 1) * i + j;
            b.tri(c, c + 1, c + s + 2);
            b.tri(c, c + s + 2, c + s + 1);
        }
    }
}

// A fan at height y facing ny; nothing for a radius ≤ 0 (or NaN).
void capFan(MeshBuf& b, int n, double y, double r, double ny) {
    if (!(r > 0)) {
        return;
    }
    // The rim follows the centre directly and has n + 1 vertices, the last repeating the first
    // angle, so the fan below closes without wrapping its index.
    const int centre = b.vertex(0, y, 0, 0, ny, 0);
    for (int j = 0; j <= n; ++j) {
        const double t = j * kTau / n;
        b.vertex(r * std::cos(t), y, r * std::sin(t), 0, ny, 0);
    }
    for (int j = 0; j < n; ++j) {
        b.tri(centre, centre + 1 + j, centre + 2 + j);
    }
}

// floor(v) as a line count bounded to what a vertex array could ever hold; −1 for NaN.
int lineCount(double v) {
    // Negative values also give -1, which makes a loop up to and including the count run zero
    // times.
    if (!(v >= 0)) {
        return -1;
    }
    // The cap is applied before the cast because converting a double beyond the range of int is
    // undefined.
    return static_cast<int>(std::min(std::floor(v), 1.0e6));
}

} // namespace

MeshPtr MeshBuilder::box(double width, double height, double depth, BoxOptions options) {
    const int s = std::max(options.seg, 1);
    // Centring affects the height alone: by default the box stands on y = 0, while x and z are
    // centred either way.
    const double y0 = options.centered ? -height / 2 : 0;
    const double x0 = -width / 2;
    const double z0 = -depth / 2;
    MeshBuf b;
    // Six faces with (s + 1)² vertices and 2s² triangles each: 24 vertices and 12 triangles for s
    // = 1.
    b.reserve(6LL * (s + 1) * (s + 1), 12LL * s * s);
    const Vec3 w{width, 0, 0}, h{0, height, 0}, d{0, 0, depth};
    // Opposite faces reuse the same two spanning vectors and differ in origin and normal; the
    // winding is settled by tri().
    boxFace(b, s, {x0, y0, z0 + depth}, w, h, {0, 0, 1});
    boxFace(b, s, {x0, y0, z0}, w, h, {0, 0, -1});
    boxFace(b, s, {x0 + width, y0, z0}, d, h, {1, 0, 0});
    boxFace(b, s, {x0, y0, z0}, d, h, {-1, 0, 0});
    boxFace(b, s, {x0, y0 + height, z0}, w, d, {0, 1, 0});
    boxFace(b, s, {x0, y0, z0}, w, d, {0, -1, 0});
    return b.build();
}

MeshPtr MeshBuilder::plane(int segZ, int segX, double width, double depth) {
    // At least one cell each way keeps the divisions below defined.
    const int nz = std::max(segZ, 1), nx = std::max(segX, 1);
    MeshBuf b;
    b.reserve((nz + 1LL) * (nx + 1), 2LL * nz * nx);
    for (int i = 0; i <= nz; ++i) {
        const double z = i * depth / nz - depth / 2;
        for (int j = 0; j <= nx; ++j) {
            b.vertex(j * width / nx - width / 2, 0, z, 0, 1, 0);
        }
    }
    for (int i = 0; i < nz; ++i) {
        for (int j = 0; j < nx; ++j) {
            // Rows along x are nx + 1 vertices long. With nx = 2, i = 1, j = 1, d is 4 and the
            // cell becomes 4, 5, 8 and 4, 8, 7.
            const int d = (nx + 1) * i + j;
            b.tri(d, d + 1, d + nx + 2);
            b.tri(d, d + nx + 2, d + nx + 1);
        }
    }
    return b.build();
}

MeshPtr MeshBuilder::disc(int segments, double radius, MeshQuality q) {
    const int n = qualitySegments(segments, q);
    MeshBuf b;
    b.reserve(n + 2LL, n);
    // The buffer is empty, so the centre gets index 0 and the rim starts at 1, which the fan below
    // relies on.
    const int centre = b.vertex(0, 0, 0, 0, 1, 0);
    for (int j = 0; j <= n; ++j) {
        const double t = j * kTau / n;
        b.vertex(radius * std::cos(t), 0, radius * std::sin(t), 0, 1, 0);
    }
    for (int i = 0; i < n; ++i) {
        b.tri(centre, 1 + i, 2 + i);
    }
    return b.build();
}

MeshPtr MeshBuilder::ring(MeshQuality quality, double innerRadius, double outerRadius, int seg) {
    const int n = qualitySegments(seg, quality);
    MeshBuf b;
    b.reserve(2LL * (n + 1), 2LL * n);
    for (int i = 0; i <= n; ++i) {
        const double t = i * kTau / n;
        const double c = std::cos(t), s = std::sin(t);
        // Inner and outer vertices alternate, so step i owns indices 2i and 2i + 1. The first cell
        // is therefore 0, 1, 3 and 0, 3, 2.
        b.vertex(innerRadius * c, 0, innerRadius * s, 0, 1, 0);
        b.vertex(outerRadius * c, 0, outerRadius * s, 0, 1, 0);
    }
    for (int i = 0; i < n; ++i) {
        const int c = 2 * i;
        b.tri(c, c + 1, c + 3);
        b.tri(c, c + 3, c + 2);
    }
    return b.build();
}

MeshPtr MeshBuilder::uvSphere(MeshQuality quality, double radius, SphereOptions options) {
    const int w = qualitySegments(options.widthSeg, quality);
    // At least 3 bands means at least two rings between the poles, so front() and back() below
    // have something to return.
    const int h = std::max(qualitySegments(options.heightSeg, quality), 3);
    MeshBuf b;
    // Each pole is one vertex. The default 16 by 24 sphere at high quality has 15 * 25 + 2 = 377
    // vertices and 2 * 24 * 15 = 720 triangles.
    b.reserve((h - 1LL) * (w + 1) + 2, 2LL * w * (h - 1));
    const int top = b.vertex(0, radius, 0, 0, 1, 0);
    std::vector<int> rings;
    for (int k = 1; k <= h - 1; ++k) {
        const double phi = k * std::numbers::pi / h;
        rings.push_back(b.vertexCount());
        for (int j = 0; j <= w; ++j) {
            const double t = j * kTau / w;
            // The unit direction serves as the normal and, scaled by the radius, as the position.
            // phi starts at +Y, so the first ring lies next to the top.
            const Vec3 n{std::cos(t) * std::sin(phi), std::cos(phi), std::sin(t) * std::sin(phi)};
            b.vertex(n * radius, n);
        }
    }
    const int bottom = b.vertex(0, -radius, 0, 0, -1, 0);
    const int first = rings.front(), last = rings.back();
    for (int j = 0; j < w; ++j) {
        b.tri(top, first + j, first + j + 1);
        b.tri(bottom, last + j + 1, last + j);
    }
    // Joins neighbouring rings; the bands touching the poles were closed by the fans above.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const int a = rings[r], c = rings[r + 1];
        for (int j = 0; j < w; ++j) {
            b.tri(a + j, c + j, c + j + 1);
            b.tri(a + j, c + j + 1, a + j + 1);
        }
    }
    return b.build();
}

MeshPtr MeshBuilder::cylinder(int segments, double height, double radiusBottom, double radiusTop,
                              CylinderOptions options) {
    const int n = qualitySegments(segments, options.q);
    // The vertical part of the side normal against a radial part of 1. With radii 2 and 1 and
    // height 2 it is 0.5, perpendicular to the wall direction (-1, 2). Equal radii give 0, and a
    // zero height avoids the division.
    const double slope = height != 0 ? (radiusBottom - radiusTop) / height : 0;
    MeshBuf b;
    // Two side rings of n + 1 and two caps of n + 2 vertices make 4n + 6.
    b.reserve(4LL * n + 6, 4LL * n);
    const int firstRing = b.vertexCount();
    for (const auto& [y, r] : {std::pair{0.0, radiusBottom}, std::pair{height, radiusTop}}) {
        for (int j = 0; j <= n; ++j) {
            const double t = j * kTau / n;
            const double c = std::cos(t), s = std::sin(t);
            b.vertex(r * c, y, r * s, c, slope, s);
        }
    }
    const int secondRing = firstRing + n + 1;
    for (int j = 0; j < n; ++j) {
        const int g = firstRing + j, k = secondRing + j;
        b.tri(g, g + 1, k + 1);
        b.tri(g, k + 1, k);
    }
    // Caps add their own rim vertices with vertical normals, which keeps the edge hard. For a
    // radius of 0 capFan adds nothing, so a pointed end needs no special case.
    if (options.capTop) {
        capFan(b, n, height, radiusTop, 1);
    }
    if (options.capBottom) {
        capFan(b, n, 0, radiusBottom, -1);
    }
    return b.build();
}

MeshPtr MeshBuilder::cone(double radius, double height) {
    constexpr int sides = 12;
    MeshBuf b;
    // Twelve sides with 3 vertices each, plus a centre and 13 rim vertices for the base, make 50.
    b.reserve(50, 24);
    auto sideNormal = [&](double t) {
        // In (radial, y) terms the wall runs along (-radius, height), and (height, radius) is
        // perpendicular to it. vertex() scales it to unit length.
        return Vec3{height * std::cos(t), radius, height * std::sin(t)};
    };
    for (int i = 0; i < sides; ++i) {
        // The apex is repeated per side because it has no single normal; it takes the one halfway
        // round, 15° for the side from 0° to 30°. Base corners use the normal at their own angle,
        // so neighbouring sides agree along their shared edge.
        const double t0 = i * kTau / sides, t1 = (i + 1) * kTau / sides, tm = (t0 + t1) / 2;
        const int a = b.vertex({radius * std::cos(t0), 0, radius * std::sin(t0)}, sideNormal(t0));
        const int c = b.vertex({radius * std::cos(t1), 0, radius * std::sin(t1)}, sideNormal(t1));
        const int apex = b.vertex({0, height, 0}, sideNormal(tm));
        b.tri(a, c, apex);
    }
    const int centre = b.vertex(0, 0, 0, 0, -1, 0);
    for (int j = 0; j <= sides; ++j) {
        const double t = j * kTau / sides;
        b.vertex(radius * std::cos(t), 0, radius * std::sin(t), 0, -1, 0);
    }
    for (int i = 0; i < sides; ++i) {
        b.tri(centre, centre + 1 + i, centre + 2 + i);
    }
    return b.build();
}

MeshPtr MeshBuilder::torus(int tubeSegments, int ringSegments, double ringRadius, double tubeRadius,
                           MeshQuality q) {
    const int t = qualitySegments(tubeSegments, q);
    const int m = qualitySegments(ringSegments, q);
    MeshBuf b;
    b.reserve((m + 1LL) * (t + 1), 2LL * m * t);
    for (int i = 0; i <= m; ++i) {
        const double u = i * kTau / m;
        const double cu = std::cos(u), su = std::sin(u);
        for (int j = 0; j <= t; ++j) {
            const double v = j * kTau / t;
            const double cv = std::cos(v), sv = std::sin(v);
            // Distance from the Y axis: ring radius 2 and tube radius 0.5 give 2.5 on the outside
            // and 1.5 on the inside.
            const double r = ringRadius + tubeRadius * cv;
            b.vertex(r * cu, tubeRadius * sv, r * su, cv * cu, sv, cv * su);
        }
    }
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < t; ++j) {
            // e and f are the same place on neighbouring tube circles, t + 1 indices apart: with t
            // = 6, i = 1, j = 2 they are 9 and 16.
            const int e = (t + 1) * i + j, f = (t + 1) * (i + 1) + j;
            b.tri(e, f, f + 1);
            b.tri(e, f + 1, e + 1);
        }
    }
    return b.build();
}

std::vector<float> MeshBuilder::gridSegments(double width, double depth, double step) {
    std::vector<float> out;
    // Written as a negation so that a NaN step also returns an empty list.
    if (!(step > 0)) {
        return out;
    }
    // Lines start at the negative edge and may stop short of the other: width 5 with step 2 gives
    // nx = 2 and lines at -2.5, -0.5 and 1.5.
    const int nx = lineCount(width / step), nz = lineCount(depth / step);
    // A count of -1 contributes nothing here, so the size passed to reserve cannot go negative.
    out.reserve(static_cast<std::size_t>(std::max(nx + 1, 0) + std::max(nz + 1, 0)) * 6);
    constexpr float lift = 0.002f;
    for (int i = 0; i <= nx; ++i) {
        const auto x = static_cast<float>(i * step - width / 2);
        out.insert(out.end(), {x, lift, static_cast<float>(-depth / 2), x, lift,
                               static_cast<float>(depth / 2)});
    }
    for (int i = 0; i <= nz; ++i) {
        const auto z = static_cast<float>(i * step - depth / 2);
        out.insert(out.end(), {static_cast<float>(-width / 2), lift, z,
                               static_cast<float>(width / 2), lift, z});
    }
    return out;
}

} // namespace orva::lab3d
