#include "lab3d/engine/mesh.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {

Vec3 normalOf(const Mesh& m, int i) {
    return {m.normals[i * 3], m.normals[i * 3 + 1], m.normals[i * 3 + 2]};
}

// Two triangles sharing the edge (0,0,0)–(1,0,0) whose normals differ by `deg` degrees.
Mesh hinge(double deg) {
    const double a = deg * std::numbers::pi / 180;
    return Mesh({0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 0.5f, static_cast<float>(std::sin(a)),
                 static_cast<float>(-std::cos(a))},
                std::vector<float>(12, 0), {0, 1, 2, 1, 0, 3});
}

} // namespace

TEST(Mesh, EmptyMeshHasZeroBoundsAndRadius) {
    const Mesh empty;
    EXPECT_EQ(empty.vertexCount(), 0);
    EXPECT_EQ(empty.bounds(), Aabb{});
    EXPECT_EQ(empty.radius(), 0);
    EXPECT_TRUE(empty.featureEdges().empty());
}

TEST(Mesh, BoundsAndRadiusOfACentredUnitBox) {
    const auto box = MeshBuilder::box(1, 1, 1, {.centered = true});
    EXPECT_EQ(box->bounds(), (Aabb{{-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}}));
    EXPECT_NEAR(box->radius(), std::sqrt(0.75), 1e-7);
}

TEST(Mesh, NanCoordinatesDoNotMoveTheBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Aabb b = Mesh::computeBounds({1, 1, 1, nan, 5, nan, -1, 2, 0.5f, 7, 8});
    EXPECT_EQ(b, (Aabb{{-1, 1, 0.5}, {1, 5, 1}})); // the trailing partial vertex is ignored
    EXPECT_DOUBLE_EQ(Mesh::computeRadius({3, 4, 0}, {}), 5);
}

TEST(Mesh, TransformedMovesPointsAndRenormalisesNormals) {
    const float s = static_cast<float>(1 / std::sqrt(2.0));
    Mesh source({1, 0, 0, 0, 1, 0, 0, 0, 1}, {s, s, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 2},
                std::vector<quint32>{0xFF112233, 0x80FFFFFF, 0xFF000000});

    const auto moved = source.transformed(Mat4::translation({1, 2, 3}));
    EXPECT_EQ(moved->positions, (std::vector<float>{2, 2, 3, 1, 3, 3, 1, 2, 4}));
    EXPECT_EQ(moved->normals, source.normals);

    const auto stretched = source.transformed(Mat4::scale({2, 1, 1}));
    EXPECT_TRUE(nearVec(normalOf(*stretched, 0), {0.4472, 0.8944, 0}, 1e-4));
    EXPECT_TRUE(nearVec(normalOf(*stretched, 2), {})); // a zero normal stays zero
    EXPECT_EQ(stretched->positions[0], 2);

    // An independent copy: colours and indices kept, later source edits not seen.
    ASSERT_TRUE(stretched->colors.has_value());
    EXPECT_EQ(*stretched->colors, *source.colors);
    EXPECT_EQ(stretched->indices, source.indices);
    (*source.colors)[0] = 0;
    source.indices[0] = 2;
    EXPECT_EQ((*stretched->colors)[0], 0xFF112233u);
    EXPECT_EQ(stretched->indices[0], 0);
}

TEST(Mesh, FeatureEdgesOfClosedAndOpenShapes) {
    // A box with split faces: its 12 outer edges, no face diagonals.
    const auto box = MeshBuilder::box(1, 2, 3);
    EXPECT_EQ(box->featureEdges().size(), 24u);
    // An open disc: exactly its rim.
    const auto disc = MeshBuilder::disc(24, 1);
    const auto& rim = disc->featureEdges();
    ASSERT_EQ(rim.size(), 48u);
    for (std::size_t i = 0; i < rim.size(); ++i) {
        EXPECT_NE(rim[i], 0) << "the centre is on no rim edge";
    }
    // A smooth closed sphere with a welded seam: none.
    EXPECT_TRUE(MeshBuilder::uvSphere(MeshQuality::high, 1)->featureEdges().empty());
    // Cached: the same list is handed back.
    EXPECT_EQ(&box->featureEdges(), &box->featureEdges());
}

TEST(Mesh, CreaseAngleFinsAndDegenerateNeighbours) {
    // The two border triangles of a hinge give 4 border edges; the shared one is a crease
    // only past 35°.
    EXPECT_EQ(hinge(34).featureEdges().size(), 8u);
    EXPECT_EQ(hinge(36).featureEdges().size(), 10u);

    // Three faces on one edge: a fin, whatever the angles.
    const Mesh fin({0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 0.5f, 0, -1, 0.5f, 1, 0}, std::vector<float>(15),
                   {0, 1, 2, 1, 0, 3, 0, 1, 4});
    const auto& finEdges = fin.featureEdges();
    bool sharedIsFeature = false;
    for (std::size_t i = 0; i + 1 < finEdges.size(); i += 2) {
        sharedIsFeature |= (finEdges[i] == 0 && finEdges[i + 1] == 1);
    }
    EXPECT_TRUE(sharedIsFeature);

    // A zero-area triangle next to a flat one: the shared edge counts as a crease.
    const Mesh degenerate({0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 2, 0, 0}, std::vector<float>(12),
                          {0, 1, 2, 1, 0, 3});
    EXPECT_EQ(degenerate.featureEdges().size(), 10u); // 8 if the shared edge were smooth
}
