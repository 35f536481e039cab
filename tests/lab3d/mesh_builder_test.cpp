/*
 * Builds shapes with MeshBuilder and checks them by vertex and triangle counts, by winding, by
 * bounds and by the exact position or normal of chosen vertices. The catalogue() table feeds the
 * first two tests, which loop over it; the other tests build their own meshes for the geometry a
 * count can't show. Many checks use fixed vertex indices, so they depend on the order in which a
 * builder emits its rings, walls and caps as well as on the shape. The last test feeds NaN and
 * oversized arguments and expects defined vertex counts.
 */
#include "lab3d/engine/helix_mesh.h"
#include "lab3d/engine/mesh_buffer.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {

using orva::lab3d::test::kNaN;
constexpr auto high = MeshQuality::high;
constexpr auto low = MeshQuality::low;

// Positions are packed x, y, z, so vertex i starts at 3 * i. The index isn't range-checked:
// callers keep i below vertexCount().
Vec3 pos(const Mesh& m, int i) {
    return {m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]};
}
Vec3 nrm(const Mesh& m, int i) {
    return {m.normals[i * 3], m.normals[i * 3 + 1], m.normals[i * 3 + 2]};
}
int triangles(const Mesh& m) {
    return static_cast<int>(m.indices.size() / 3);
}

// Points are (radius, height). Both ends lie on the axis, so the turned shape closes there without
// a cap. The lathe test finds the inner wall by its radius of 0.45, so the two must change
// together.
QList<QPointF> cupProfile() {
    // Out along the bottom, up the outside, in over the rim, down the inside.
    return {{0, 0}, {0.5, 0}, {0.5, 1}, {0.45, 1}, {0.45, 0.05}, {0, 0.05}};
}

// One expected result. The builder call is stored as a function, so each test that walks the table
// gets a freshly built mesh and a failing shape is reported under its name.
struct Built {
    const char* name;
    std::function<MeshPtr()> make;
    int vertices;
    int triangles;
};

// The table is a function-local static, filled on the first call and handed out by reference
// afterwards.
const std::vector<Built>& catalogue() {
    // Grid faces of n by m cells have (n + 1)(m + 1) vertices and 2nm triangles: plane(3,5) gives
    // 4 * 6 = 24 and 30, and a box with seg 2 gives 6 * 9 = 54 and 6 * 8 = 48. Round shapes repeat
    // the first vertex of each ring, so a disc of 24 has 25 rim vertices plus a centre. The high
    // sphere fits 24 by 16 segments with single poles: 25 * 15 + 2 = 377 vertices and 2 * 24 * 15
    // = 720 triangles.
    static const std::vector<Built> all = {
        {"box(1,2,3)", [] { return MeshBuilder::box(1, 2, 3); }, 24, 12},
        {"box seg 2", [] { return MeshBuilder::box(1, 2, 3, {.seg = 2}); }, 54, 48},
        {"box seg 0", [] { return MeshBuilder::box(1, 2, 3, {.seg = 0}); }, 24, 12},
        {"box seg -3 centred",
         [] {
             // The counts equal those of a box with one segment per side, so a zero or negative
             // seg acts as 1.
             return MeshBuilder::box(1, 2, 3, {true, -3});
         },
         24, 12},
        {"plane(0,0)", [] { return MeshBuilder::plane(0, 0, 2, 3); }, 4, 2},
        {"plane(3,5)", [] { return MeshBuilder::plane(3, 5, 2, 3); }, 24, 30},
        {"disc 24", [] { return MeshBuilder::disc(24, 1); }, 26, 24},
        {"disc 24 low", [] { return MeshBuilder::disc(24, 1, low); }, 14, 12},
        {"ring 48 low", [] { return MeshBuilder::ring(low, 0.5, 1); }, 50, 48},
        {"ring 10 low", [] { return MeshBuilder::ring(low, 0.5, 1, 10); }, 14, 12},
        {"ring 48 high", [] { return MeshBuilder::ring(high, 0.5, 1); }, 98, 96},
        {"uvSphere high", [] { return MeshBuilder::uvSphere(high, 1); }, 377, 720},
        {"uvSphere low", [] { return MeshBuilder::uvSphere(low, 1); }, 93, 168},
        {"uvSphere heightSeg 2", [] { return MeshBuilder::uvSphere(high, 1, {.heightSeg = 2}); },
         52, 96},
        {"cylinder capped", [] { return MeshBuilder::cylinder(16, 1, 0.5, 0.5); }, 70, 64},
        {"cylinder cone-shaped", [] { return MeshBuilder::cylinder(16, 1, 0.5, 0); }, 52, 48},
        {"cylinder open low",
         [] {
             // Low quality halves the 16 segments to 8, and the two false flags leave off both
             // caps: 2 rings of 9 make 18 vertices, with 2 * 8 triangles between them.
             return MeshBuilder::cylinder(16, 1, 0.5, 0.3, {false, false, low});
         },
         18, 16},
        {"cone", [] { return MeshBuilder::cone(0.3, 1); }, 50, 24},
        {"cone tiny", [] { return MeshBuilder::cone(1e-3, 50); }, 50, 24},
        {"torus", [] { return MeshBuilder::torus(8, 12, 1, 0.2); }, 117, 192},
        {"torus low", [] { return MeshBuilder::torus(8, 12, 1, 0.2, low); }, 49, 72},
        {"tube 2 points",
         [] {
             // Two rings of 9 vertices plus two end caps of 10 (centre and ring) give 38; the wall
             // has 16 triangles and the caps 8 each.
             return MeshBuilder::tube({{0, 0, 0}, {1, 0, 0}}, high, 0.1);
         },
         38, 32},
        {"tube bent",
         [] {
             // Each further path point adds one ring: 4 * 9 + 20 = 56 vertices, and 3 * 16 + 16 =
             // 64 triangles.
             return MeshBuilder::tube({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 2}}, high, 0.1);
         },
         56, 64},
        {"lathe closed cylinder",
         [] {
             // Each profile segment owns both its rings, 33 vertices each at 32 segments, and an
             // end on the axis shrinks to one pole vertex: 34 + 66 + 34 = 134.
             return MeshBuilder::lathe({{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}});
         },
         134, 128},
        {"lathe cup", [] { return MeshBuilder::lathe(cupProfile(), {.seg = 16}); }, 138, 128},
        {"extrude square",
         [] {
             // Walls don't share vertices, so that corners stay sharp: 4 * 4 wall vertices plus 4
             // for each cap.
             return MeshBuilder::extrude({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
         },
         24, 12},
        {"extrude square clockwise",
         [] {
             return MeshBuilder::extrude({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1);
         },
         24, 12},
        {"extrude L shape",
         [] {
             // A concave outline. Six walls give 24 vertices and 12 triangles; each cap adds 6
             // vertices and 6 - 2 = 4 triangles.
             return MeshBuilder::extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5);
         },
         36, 20},
        {"prism 60", [] { return MeshBuilder::prism(60).mesh; }, 18, 8},
        {"helix example", [] { return MeshBuilder::helix(high, 7, 1, 0.24, 12, 0.025); }, 595,
         1008},
        {"helix low", [] { return MeshBuilder::helix(low, 7, 1, 0.24, 12, 0.025); }, 511, 864},
    };
    return all;
}

} // namespace

TEST(MeshBuilder, SizesFollowTheSizeRules) {
    for (const Built& b : catalogue()) {
        const MeshPtr m = b.make();
        EXPECT_EQ(m->vertexCount(), b.vertices) << b.name;
        EXPECT_EQ(triangles(*m), b.triangles) << b.name;
        EXPECT_EQ(m->normals.size(), m->positions.size()) << b.name;
        EXPECT_FALSE(m->colors.has_value()) << b.name;
        // An index past the last vertex would read outside the arrays, so the first one found ends
        // the test instead of reporting every later one too.
        for (quint16 i : m->indices) {
            ASSERT_LT(i, m->vertexCount()) << b.name;
        }
    }
}

// Every stored triangle is counter-clockwise seen from the side its vertex normals point to
// (the helix writes its indices directly, so this checks its winding too).
TEST(MeshBuilder, EveryTriangleFacesItsVertexNormals) {
    for (const Built& b : catalogue()) {
        const MeshPtr m = b.make();
        for (int t = 0; t < triangles(*m); ++t) {
            const int a = m->indices[t * 3], c = m->indices[t * 3 + 1], d = m->indices[t * 3 + 2];
            // The cross product of two edges points to the side from which a, c, d run
            // counter-clockwise.
            const Vec3 face = (pos(*m, c) - pos(*m, a)).cross(pos(*m, d) - pos(*m, a));
            const Vec3 sum = nrm(*m, a) + nrm(*m, c) + nrm(*m, d);
            // The tolerance is scaled by both lengths, so it acts on the angle and works for tiny
            // and large triangles alike. A zero-area triangle gives 0 on both sides and passes.
            ASSERT_GE(face.dot(sum), -1e-6 * face.length() * sum.length())
                << b.name << " triangle " << t;
        }
        for (int v = 0; v < m->vertexCount(); ++v) {
            const double l = nrm(*m, v).length();
            // A normal must be of unit length or exactly zero; anything in between means a skipped
            // normalisation.
            ASSERT_TRUE(std::abs(l - 1) < 1e-5 || l == 0) << b.name << " vertex " << v;
        }
    }
}

TEST(MeshBuilder, SphereTrianglesFaceOutward) {
    const auto s = MeshBuilder::uvSphere(high, 2);
    for (int t = 0; t < triangles(*s); ++t) {
        const Vec3 a = pos(*s, s->indices[t * 3]), b = pos(*s, s->indices[t * 3 + 1]),
                   c = pos(*s, s->indices[t * 3 + 2]);
        // The sphere is centred on the origin, so a + b + c points outward from the triangle's
        // middle. The strict comparison also rejects zero-area triangles, such as a pole row made
        // of full quads would leave.
        ASSERT_GT((b - a).cross(c - a).dot(a + b + c), 0) << t;
    }
    EXPECT_NEAR(s->bounds().max.y, 2, 1e-6);
    EXPECT_NEAR(s->radius(), 2, 1e-6);
}

TEST(MeshBuilder, BoxPlaneAndCylinderGeometry) {
    const auto box = MeshBuilder::box(1, 2, 3);
    // The box stands on y = 0 by default and straddles it only when centred. Halves are exact in
    // binary floating point, so equality is fine here.
    EXPECT_EQ(box->bounds(), (Aabb{{-0.5, 0, -1.5}, {0.5, 2, 1.5}}));
    EXPECT_EQ(MeshBuilder::box(1, 2, 3, {.centered = true})->bounds(),
              (Aabb{{-0.5, -1, -1.5}, {0.5, 1, 1.5}}));

    const auto plane = MeshBuilder::plane(0, 0, 2, 4);
    for (int v = 0; v < plane->vertexCount(); ++v) {
        EXPECT_EQ(nrm(*plane, v), (Vec3{0, 1, 0}));
    }
    EXPECT_EQ(plane->bounds(), (Aabb{{-1, 0, -2}, {1, 0, 2}}));

    // Side normals lean by the slope radiusBottom / height; no slope for zero height.
    const auto tapered = MeshBuilder::cylinder(16, 2, 0.5, 0);
    // The radius shrinks by 0.5 over a height of 2, so the normal rises by 0.25 for each unit
    // outward. Vertex 0 lies on the +X side.
    EXPECT_TRUE(nearVec(nrm(*tapered, 0), Vec3{1, 0.25, 0}.normalized(), 1e-6));
    const auto flat = MeshBuilder::cylinder(16, 0, 0.5, 0.5);
    EXPECT_TRUE(nearVec(nrm(*flat, 0), {1, 0, 0}, 1e-6));
    // The top cap comes first: its centre follows the two side rings.
    const auto capped = MeshBuilder::cylinder(8, 1, 0.5, 0.4);
    // Eight segments make rings of 9 vertices, so the side takes 0 to 17 and the cap's centre is
    // 18.
    EXPECT_EQ(pos(*capped, 18), (Vec3{0, 1, 0}));
    EXPECT_EQ(nrm(*capped, 18), (Vec3{0, 1, 0}));
}

TEST(MeshBuilder, GridSegments) {
    const auto grid = MeshBuilder::gridSegments(8, 6, 0.5);
    // Each line is two points of three floats: (17 + 13) * 6 = 180.
    ASSERT_EQ(grid.size(), 180u); // 17 lines along Z, then 13 along X
    EXPECT_EQ(std::vector<float>(grid.begin(), grid.begin() + 6),
              (std::vector<float>{-4, 0.002f, -3, -4, 0.002f, 3}));
    EXPECT_EQ(std::vector<float>(grid.begin() + 17 * 6, grid.begin() + 18 * 6),
              (std::vector<float>{-4, 0.002f, -3, 4, 0.002f, -3}));
    // Not a multiple of the step: the last line stops short of the far edge.
    const auto shortGrid = MeshBuilder::gridSegments(1.2, 1, 0.5);
    // Lines start at -0.6 and step by 0.5, giving -0.6, -0.1 and 0.4; the next, 0.9, would lie
    // beyond the edge at 0.6. Element 12 is the x of the third line.
    EXPECT_FLOAT_EQ(shortGrid[2 * 6], 0.4f);
    EXPECT_TRUE(MeshBuilder::gridSegments(8, 6, 0).empty());
    EXPECT_TRUE(MeshBuilder::gridSegments(8, 6, -1).empty());
    EXPECT_TRUE(MeshBuilder::gridSegments(8, 6, kNaN).empty());
    EXPECT_EQ(MeshBuilder::gridSegments(kNaN, 6, 0.5).size(), 13u * 6); // only the X lines
}

TEST(MeshBuilder, TransportFrames) {
    const auto alongX = orva::lab3d::detail::transportFrames({{0, 0, 0}, {1, 0, 0}});
    // The starting normal comes from a world axis that the tangent is least aligned with, and the
    // binormal is tangent × normal: X × Y = Z here, Y × X = -Z below.
    EXPECT_EQ(alongX[0].normal, (Vec3{0, 1, 0})); // Y wins the tie with Z
    EXPECT_EQ(alongX[0].binormal, (Vec3{0, 0, 1}));
    const auto alongY = orva::lab3d::detail::transportFrames({{0, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(alongY[0].normal, (Vec3{1, 0, 0}));
    EXPECT_EQ(alongY[0].binormal, (Vec3{0, 0, -1}));
    // Coinciding points give no direction, so the tangent falls back to +Y instead of becoming
    // NaN.
    const auto repeated = orva::lab3d::detail::transportFrames({{2, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    for (const auto& f : repeated) {
        EXPECT_EQ(f.tangent, (Vec3{0, 1, 0}));
    }
    // The normal is carried round a corner, staying perpendicular to the tangent.
    const auto bent =
        orva::lab3d::detail::transportFrames({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}});
    for (const auto& f : bent) {
        EXPECT_NEAR(f.normal.dot(f.tangent), 0, 1e-12);
        EXPECT_NEAR(f.binormal.length(), 1, 1e-12);
    }
    // A path needs two points to have a direction; anything shorter gives an empty mesh, not a
    // null pointer.
    EXPECT_EQ(MeshBuilder::tube({}, high, 0.1)->vertexCount(), 0);
    EXPECT_EQ(MeshBuilder::tube({{1, 2, 3}}, high, 0.1)->vertexCount(), 0);
}

TEST(MeshBuilder, LatheNormalsCreaseAndSmooth) {
    const auto cylinder = MeshBuilder::lathe({{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}});
    EXPECT_EQ(nrm(*cylinder, 0), (Vec3{0, -1, 0}));            // bottom pole
    // The bottom takes vertex 0 and a ring of 33 (1 to 33), so the wall starts at 34.
    EXPECT_TRUE(nearVec(nrm(*cylinder, 34), {1, 0, 0}, 1e-7)); // wall: hard edge at the corner
    EXPECT_EQ(nrm(*cylinder, 133), (Vec3{0, 1, 0}));           // top pole

    // Segment 0 runs straight up (normal +r); segment 1 turns inward by 30° or by 50°.
    auto joint = [](double deg) {
        const double a = deg * std::numbers::pi / 180;
        const auto m =
            MeshBuilder::lathe({{1, 0}, {1, 1}, {1 - std::sin(a), 1 + std::cos(a)}}, {.seg = 32});
        // Rings hold 33 vertices at 32 segments: 0 to 32 start segment 0, 33 to 65 end it, and 66
        // starts segment 1. Both picked vertices sit at the same point, so only their normals can
        // differ.
        return std::pair{nrm(*m, 33), nrm(*m, 66)}; // segment 0's end ring, segment 1's start
    };
    const auto [end30, start30] = joint(30);
    EXPECT_TRUE(nearVec(end30, start30, 1e-7));
    // Below the crease limit both rings share the averaged normal, 15° or 0.2618 rad. At 50° each
    // keeps its own: segment 1 leans by the full 0.8727 rad.
    EXPECT_TRUE(nearVec(end30, {std::cos(0.2618), std::sin(0.2618), 0}, 1e-4)); // half of 30°
    const auto [end50, start50] = joint(50);
    EXPECT_TRUE(nearVec(end50, {1, 0, 0}, 1e-7));
    EXPECT_TRUE(nearVec(start50, {std::cos(0.8727), std::sin(0.8727), 0}, 1e-4));

    // The cup's inner wall faces the axis on purpose.
    const auto cup = MeshBuilder::lathe(cupProfile(), {.seg = 16});
    int inward = 0;
    for (int v = 0; v < cup->vertexCount(); ++v) {
        const Vec3 p = pos(*cup, v);
        // Rim and floor vertices also lie at radius 0.45 without facing the axis, so the test asks
        // for some inward normals rather than all.
        if (std::abs(std::hypot(p.x, p.z) - 0.45) < 1e-6) {
            inward += nrm(*cup, v).dot({p.x, 0, p.z}) < 0;
        }
    }
    EXPECT_GT(inward, 0);
    EXPECT_EQ(MeshBuilder::lathe({{1, 1}})->vertexCount(), 0);
    EXPECT_EQ(MeshBuilder::lathe({{0, 0}, {0, 1}})->vertexCount(), 0); // on the axis
}

TEST(MeshBuilder, EarClippingAndExtrusion) {
    using orva::lab3d::detail::earClip;
    using Tri = std::array<int, 3>;
    // The exact order matters here: the ear at point 0 is cut first, with its neighbours 3 and 1,
    // and the remaining triangle comes last.
    EXPECT_EQ(earClip({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), (std::vector<Tri>{{3, 0, 1}, {1, 2, 3}}));
    EXPECT_EQ(earClip({{0, 0}, {1, 0}, {0, 1}}), (std::vector<Tri>{{0, 1, 2}}));
    EXPECT_TRUE(earClip({{0, 0}, {1, 0}}).empty());
    // A bow tie has no simple triangulation: what was found is returned.
    EXPECT_LE(earClip({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).size(), 2u);
    // A polygon of n points yields at most n - 2 triangles, 3 for these five. The NaN point mainly
    // checks that the search ends.
    EXPECT_LE(earClip({{0, 0}, {kNaN, 0}, {1, 1}, {0, 1}, {0.5, 0.5}}).size(), 3u);

    // Walls point outward for either winding.
    for (const QList<QPointF>& square : {QList<QPointF>{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                         QList<QPointF>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}) {
        const auto m = MeshBuilder::extrude(square, 1);
        // Vertices 0 to 15 are the four walls, 16 to 19 the top and 20 to 23 the bottom.
        // Subtracting the square's centre (0.5, 0.5) gives an outward direction to compare with;
        // the outline's y has become z.
        for (int v = 0; v < 16; ++v) {
            const Vec3 p = pos(*m, v);
            EXPECT_GT(nrm(*m, v).dot({p.x - 0.5, 0, p.z - 0.5}), 0);
        }
        EXPECT_EQ(nrm(*m, 16), (Vec3{0, 1, 0}));
        EXPECT_EQ(nrm(*m, 20), (Vec3{0, -1, 0}));
    }
    EXPECT_EQ(MeshBuilder::extrude({{0, 0}, {1, 0}}, 1)->vertexCount(), 0);

    const auto prism = MeshBuilder::prism(60).mesh;
    EXPECT_NEAR(prism->bounds().max.z, 1.0392, 1e-4);
    EXPECT_NEAR(prism->bounds().max.y, 0.9, 1e-6);
}

TEST(MeshBuilder, HelixBoundsAndLengthChanges) {
    const auto coil = MeshBuilder::helix(high, 7, 1, 0.24, 12, 0.025);
    // 12 turns of 7 segments each.
    EXPECT_EQ(coil->lengthSegments(), 84);
    EXPECT_EQ(coil->radialSegments(), 6);
    const Aabb b = coil->bounds();
    // The wire's radius widens the coil on every side: 0.24 + 0.025 = 0.265, and y runs from
    // -0.025 to 1.025.
    EXPECT_TRUE(nearVec(b.min, {-0.265, -0.025, -0.265}, 1e-12));
    EXPECT_TRUE(nearVec(b.max, {0.265, 1.025, 0.265}, 1e-12));
    // The distance from the middle of the bounds to the coil's end, √(0.24² + 0.5²) = 0.5546, plus
    // the wire's 0.025.
    EXPECT_NEAR(coil->radius(), 0.5796, 1e-4);
    // Starts on +X at y = 0 and winds towards +Z.
    const Vec3 start = (pos(*coil, 0) + pos(*coil, 3)) * 0.5;
    EXPECT_TRUE(nearVec(start, {0.24, 0, 0}, 1e-6));
    EXPECT_GT(pos(*coil, 7).z, 0);

    // A copy is needed because setLength rewrites the positions in place; the raw pointers show
    // that neither array is reallocated.
    const auto positionsBefore = coil->positions;
    const quint16* indexData = coil->indices.data();
    const float* positionData = coil->positions.data();
    coil->setLength(1);
    EXPECT_EQ(coil->positions, positionsBefore);

    coil->setLength(0.5);
    EXPECT_EQ(coil->indices.data(), indexData);
    EXPECT_EQ(coil->positions.data(), positionData);
    EXPECT_NE(coil->positions, positionsBefore);
    EXPECT_DOUBLE_EQ(coil->length(), 0.5);
    EXPECT_DOUBLE_EQ(coil->bounds().max.y, 0.525);
    // The last ring is centred at y = 0.5 and reaches 0.025 from it, hence the tolerance of 0.03.
    EXPECT_NEAR(pos(*coil, coil->vertexCount() - 1).y, 0.5, 0.03);

    // Zero turns put every ring at the start; NaN lengths and turns build without harm.
    const auto flat = MeshBuilder::helix(high, 7, 1, 0.24, 0, 0.025);
    EXPECT_EQ(flat->lengthSegments(), 2);
    // Two length segments make three rings of 7, so vertex 14 starts the last one.
    EXPECT_TRUE(nearVec(pos(*flat, 14), pos(*flat, 0), 1e-7));
    coil->setLength(kNaN);
    coil->setLength(kNaN); // NaN never equals the stored length: rewritten again
    EXPECT_TRUE(std::isnan(coil->length()));
    EXPECT_EQ(MeshBuilder::helix(high, 7, 1, 0.24, kNaN, 0.025)->lengthSegments(), 2);
    // A huge turn count must be capped to what 16-bit indices can address, 65536 vertices.
    EXPECT_LE(MeshBuilder::helix(high, 7, 1, 0.24, 1e9, 0.025)->vertexCount(), 65536);
}

// Bad sizes keep the usual vertex counts, since those follow from the segments and not from the
// coordinates. The box with seg 200 would need 6 * 201² = 242406 vertices, far over the 65536
// limit, so it comes back empty.
TEST(MeshBuilder, BadNumbersNeverCrash) {
    EXPECT_EQ(MeshBuilder::uvSphere(high, kNaN)->vertexCount(), 377);
    EXPECT_EQ(MeshBuilder::box(kNaN, 1, 1)->vertexCount(), 24);
    // Two side rings of 9 plus one cap of 10 on the radius-1 end.
    EXPECT_EQ(MeshBuilder::cylinder(8, kNaN, 1, kNaN)->vertexCount(), 28); // no NaN-radius cap
    EXPECT_EQ(MeshBuilder::tube({{0, 0, 0}, {kNaN, 0, 0}}, high, 0.1)->vertexCount(), 38);
    EXPECT_EQ(MeshBuilder::lathe({{kNaN, 0}, {1, kNaN}})->vertexCount(), 66);
    EXPECT_EQ(MeshBuilder::prism(0).mesh->vertexCount(), 18); // apex at infinity
    (void)MeshBuilder::uvSphere(high, kNaN)->bounds();
    (void)MeshBuilder::uvSphere(high, kNaN)->featureEdges();
    // Beyond what 16-bit indices reach: an empty mesh rather than wrapped indices.
    EXPECT_EQ(MeshBuilder::box(1, 1, 1, {.seg = 200})->vertexCount(), 0);
}
