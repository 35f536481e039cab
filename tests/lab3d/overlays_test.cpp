/*
 * Checks the data that labels, lines, trails and particle sets hold, and the transforms an arrow
 * node derives from a vector. The trail and particle tests push values in sequence and look at the
 * stored arrays, since each step depends on what earlier ones left. The arrow test multiplies the
 * node's matrices to see where its tip really ends up.
 */
#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/overlays.h"
#include "lab3d_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

TEST(Overlays, ConstructorDefaults) {
    const Label3D label{.anchor = {1, 2, 3}, .text = QStringLiteral("θ")};
    EXPECT_EQ(label.style, LabelStyle::plain);
    EXPECT_EQ(label.fontSize, 12);
    EXPECT_EQ(label.direction, Qt::LeftToRight);
    EXPECT_TRUE(label.visible);
    EXPECT_FALSE(label.occludable);
    EXPECT_FALSE(label.color.has_value());

    const Polyline3D seg =
        Polyline3D::segment({0, 0, 0}, {1, 0, 0}, Dash{6, 4}, RenderLayer::overlay);
    EXPECT_EQ(seg.points.size(), 2);
    EXPECT_EQ(seg.color, 0xFF94A3B8u);
    EXPECT_EQ(seg.width, 1.5);
    EXPECT_EQ(seg.dash->on, 6);
    EXPECT_EQ(seg.layer, RenderLayer::overlay);
    EXPECT_FALSE(seg.closed || seg.fade);

    const Trail3D trail(0xFF0A8FE8, 90, 0.01, 2);
    EXPECT_TRUE(trail.fade);
    EXPECT_TRUE(trail.points.isEmpty());
    EXPECT_EQ(trail.layer, RenderLayer::world);
    EXPECT_EQ(Lines3D{}.width, 1);
}

TEST(Overlays, TrailKeepsSpacingAndLength) {
    Trail3D trail(0xFFFF0000, 3, 0.1, 2);
    Vec3 p{0, 0, 0};
    // With a spacing of 0.1 and room for 3 points, 0.05 is too close to 0 and is skipped; adding
    // 0.6 makes four, so the oldest, 0, drops out.
    for (double x : {0.0, 0.05, 0.2, 0.4, 0.6}) {
        p.x = x;
        trail.push(p);
    }
    EXPECT_EQ(trail.points, (QList<Vec3>{{0.2, 0, 0}, {0.4, 0, 0}, {0.6, 0, 0}}));
    p.x = 5; // the trail stored copies
    EXPECT_EQ(trail.points.last(), (Vec3{0.6, 0, 0}));
    trail.maxPoints = 1;
    // Lowering maxPoints trims nothing by itself; the next push does, cutting four points to one.
    trail.push({1, 0, 0});
    EXPECT_EQ(trail.points, (QList<Vec3>{{1, 0, 0}})); // the surplus goes in one step
    trail.clear();
    EXPECT_TRUE(trail.points.isEmpty());
    trail.push({1, 0, 0}); // an empty trail takes any point
    EXPECT_EQ(trail.points.size(), 1);
}

TEST(Overlays, ParticleSlots) {
    Particles3D set(8, 0xFF00FF00, {.size = 0.05, .shading = ParticleShading::glossy});
    EXPECT_EQ(set.count, 0);
    // Storage for all 8 slots is allocated up front, three floats each.
    EXPECT_EQ(set.positions.size(), 24u);
    EXPECT_EQ(set.sort, ParticleSort::asGroup);
    set.setParticle(5, 1, 2, 3);
    // The count becomes the highest written slot plus one, so slots 0 to 4 count as well although
    // nothing was written to them.
    EXPECT_EQ(set.count, 6);
    EXPECT_EQ(set.sizes[5], 0);   // the set's size at drawing time
    EXPECT_EQ(set.colors[5], 0u); // the set's colour
    EXPECT_EQ(set.positions[15], 1);
    EXPECT_EQ(set.positions[0], 0); // unwritten slots sit at the origin
    set.setParticle(2, 0, 0, 0, {.color = 0xFF123456, .size = 0.2});
    EXPECT_EQ(set.count, 6); // never lowered
    EXPECT_EQ(set.colors[2], 0xFF123456u);
    EXPECT_FLOAT_EQ(set.sizes[2], 0.2f);
    set.setParticle(8, 9, 9, 9); // beyond the capacity: ignored
    set.setParticle(-1, 9, 9, 9);
    EXPECT_EQ(set.count, 6);
    EXPECT_EQ(Particles3D(-3, 0).capacity, 0);
}

TEST(ArrowNode, SetVectorPlacesShaftAndHead) {
    ArrowNode arrow(LabMaterial{.color = 0xFFEF4444});
    EXPECT_EQ(arrow.headLength, 0.14);
    EXPECT_EQ(arrow.children, (QList<SceneNodePtr>{arrow.shaft, arrow.head}));
    EXPECT_FALSE(arrow.mesh);
    // Ten segments: two side rings of 11, and two caps of 11 plus a centre.
    EXPECT_EQ(arrow.shaft->mesh->vertexCount(), 2 * 11 + 2 * 12);
    EXPECT_EQ(arrow.head->mesh->vertexCount(), 50);

    arrow.setVector({}, {0.05, 0, 0});
    EXPECT_FALSE(arrow.visible);

    // A length of 0.1 is shorter than the 0.14 head, which leaves no room for a shaft. Its Y scale
    // becomes 1e-6 rather than 0, which would make the matrix singular.
    arrow.setVector({1, 0, 0}, {0, 0.1, 0}); // head only, from the origin
    EXPECT_TRUE(arrow.visible);
    EXPECT_FALSE(arrow.shaft->visible);
    EXPECT_EQ(arrow.shaft->local.m[5], 1e-6);
    EXPECT_EQ(arrow.head->local.translationPart(), (Vec3{}));

    const Vec3 origin{1, 2, 3};
    // These include straight down, opposite to the arrow's own +Y axis, where a rotation between
    // the two directions has no unique axis.
    for (const Vec3 v : {Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{0.3, 0.4, -1.2}, Vec3{0, 2, 0}}) {
        arrow.setVector(origin, v);
        // The head keeps its size and the shaft takes the rest: a vector of length 1.3 leaves
        // 1.16.
        const double shaft = v.length() - 0.14;
        EXPECT_TRUE(arrow.shaft->visible);
        EXPECT_NEAR(arrow.shaft->local.m[5], shaft, 1e-12);
        EXPECT_NEAR(arrow.head->local.m[13], shaft, 1e-12);
        // The cone's apex (local y = headLength) ends exactly at origin + v.
        const Mat4 toHead = arrow.local * arrow.head->local;
        EXPECT_TRUE(nearVec(toHead.transformPoint({0, 0.14, 0}), origin + v, 1e-12));
        EXPECT_TRUE(nearVec(arrow.local.transformPoint({}), origin, 1e-12));
    }
    arrow.setVector({}, {1, 0, 0});
    EXPECT_NEAR(arrow.shaft->local.m[5], 0.86, 1e-12);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    arrow.setVector({}, {nan, 0, 0});
    // A NaN length hides the arrow instead of spreading into its matrices.
    EXPECT_FALSE(arrow.visible);
}
