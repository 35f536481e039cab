/*
 * Checks the optical bench parts as built: yaw helpers, ray lines, node names, and the placement
 * of laser, lamp, screen, rail and protractor disc. Most tests build a part, look up a child by
 * its id and compare its transform or its transformed mesh bounds with fixed bench coordinates.
 * The protractor also has to be attached to a scene before its tick positions are read, because
 * attaching applies the root's transform to them. The ids and positions act as a contract for code
 * that finds or aims at these parts.
 */
#include "kit_test_support.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/optics_kit.h"
#include "lab3d/lab3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::lab3d;
using namespace orva::experiments;
using orva::experiments::test::child;
using orva::experiments::test::segmentPoint;
using orva::experiments::test::treeIds;
using orva::lab3d::test::nearVec;

namespace {

using std::numbers::pi;

} // namespace

// A positive yaw turns +X toward -Z, so pointing +X at (0, 1) takes -pi/2, while pointing +Z at
// (1, 0) takes +pi/2. Swapping the two helpers would leave a part a quarter turn off.
TEST(BenchPlane, YawsTurnTheirAxisTowardTheDirection) {
    EXPECT_DOUBLE_EQ(BenchPlane::yawAlongX(1, 0), 0);
    EXPECT_DOUBLE_EQ(BenchPlane::yawAlongX(0, 1), -pi / 2);
    EXPECT_DOUBLE_EQ(BenchPlane::yawFacing(0, 1), 0);
    EXPECT_DOUBLE_EQ(BenchPlane::yawFacing(1, 0), pi / 2);

    // A node turned by the yaw really carries its axis onto the direction.
    SceneNode node;
    // A slanted direction with a negative x catches sign and quadrant errors that directions along
    // the axes can miss.
    const Vec3 dir = Vec3{-1, 0, 2}.normalized();
    node.setTRS({.yaw = BenchPlane::yawAlongX(dir.x, dir.z)});
    EXPECT_TRUE(nearVec(node.local.transformDirection({1, 0, 0}), dir));
    node.setTRS({.yaw = BenchPlane::yawFacing(dir.x, dir.z)});
    EXPECT_TRUE(nearVec(node.local.transformDirection({0, 0, 1}), dir));
}

TEST(RayLine, DefaultsAndNamedOptions) {
    const auto ray = rayLine(0xFFFF2D2D);
    // A new ray already holds two points, both at the origin, so its ends can be set by index.
    EXPECT_EQ(ray->points, (QList<Vec3>{{}, {}}));
    EXPECT_EQ(ray->width, 3);
    EXPECT_EQ(ray->layer, RenderLayer::overlay);
    EXPECT_EQ(ray->color, 0xFFFF2D2D);
    EXPECT_FALSE(ray->dash.has_value());
    EXPECT_FALSE(ray->closed);
    EXPECT_FALSE(ray->fade);
    EXPECT_TRUE(ray->visible);

    const auto world = rayLine(0xFF00FF00, {.layer = RenderLayer::world, .points = 5});
    EXPECT_EQ(world->points.size(), 5);
    EXPECT_EQ(world->layer, RenderLayer::world);
    // A negative count gives an empty line instead of reaching the list as a size.
    EXPECT_TRUE(rayLine(0, {.points = -1})->points.isEmpty());
}

// The order matters as well as the names: the root comes first and its children follow as they
// were added.
TEST(OpticsKit, BuildersNameTheirNodes) {
    EXPECT_EQ(treeIds(*OpticsKit::screen(MeshQuality::high)),
              (QStringList{"screen", "screen.post", "screen.panel"}));
    EXPECT_EQ(treeIds(*OpticsKit::lampHousing()), (QStringList{"lamp", "lamp.body", "lamp.slit"}));
    EXPECT_EQ(treeIds(*OpticsKit::rail(MeshQuality::high)),
              (QStringList{"rail", "rail.bar", "rail.foot_a", "rail.foot_b"}));
    EXPECT_EQ(treeIds(*OpticsKit::laser(MeshQuality::high)),
              (QStringList{"laser", "laser.body", "laser.aperture"}));
    EXPECT_EQ(treeIds(*OpticsKit::protractorDisc(MeshQuality::high).root), QStringList{"disc"});
}

TEST(OpticsKit, LightLeavesAlongPlusX) {
    const SceneNodePtr laser = OpticsKit::laser(MeshQuality::high);
    const auto aperture = child(*laser, "laser.aperture");
    // The aperture's own Y axis has to end up along +X, the direction in which the beam leaves.
    EXPECT_TRUE(nearVec(aperture->local.transformDirection({0, 1, 0}), {1, 0, 0}));
    EXPECT_TRUE(nearVec(aperture->local.translationPart(), {0.302, 0, 0}));
    EXPECT_TRUE(aperture->material->unlit);
    EXPECT_EQ(aperture->material->color, 0xFFFF2D2D);

    const auto slit = child(*OpticsKit::lampHousing(), "lamp.slit");
    EXPECT_TRUE(nearVec(slit->local.translationPart(), {0.455, 0.35, 0}));
    EXPECT_TRUE(slit->material->unlit);
}

TEST(OpticsKit, ScreenAndRailStandOnTheBench) {
    const auto panel = child(*OpticsKit::screen(MeshQuality::high), "screen.panel");
    // Bounds are taken after applying the node's transform, so mesh size and placement are checked
    // together; the equal z values show that the panel has no thickness.
    const Aabb face = panel->mesh->transformed(panel->local)->bounds();
    EXPECT_TRUE(nearVec(face.min, {-1.3, 0.6, 0}, 1e-6));
    EXPECT_TRUE(nearVec(face.max, {1.3, 2.2, 0}, 1e-6));
    EXPECT_TRUE(panel->material->doubleSided);
    EXPECT_EQ(panel->material->shading, Shading::flat);

    // The bar is a box whose six faces each carry a grid of points: 13 by 13 at high quality makes
    // 1014 vertices, 7 by 7 at low makes 294. Its outer size has to be the same for both.
    for (const auto& [quality, vertices] :
         {std::pair{MeshQuality::high, 6 * 13 * 13}, std::pair{MeshQuality::low, 6 * 7 * 7}}) {
        const SceneNodePtr rail = OpticsKit::rail(quality);
        const auto bar = child(*rail, "rail.bar");
        EXPECT_EQ(bar->mesh->vertexCount(), vertices);
        EXPECT_EQ(bar->depthBias, 0.02);
        const Aabb box = bar->mesh->transformed(bar->local)->bounds();
        EXPECT_TRUE(nearVec(box.min, {-3.5, 0.6, -0.3}, 1e-6));
        EXPECT_TRUE(nearVec(box.max, {3.5, 0.75, 0.3}, 1e-6));
        EXPECT_TRUE(nearVec(child(*rail, "rail.foot_b")->local.translationPart(), {3, 0, 0}));
    }
}

TEST(ProtractorDisc, TicksAndLabelsReadFromTheNormal) {
    KitPart disc = OpticsKit::protractorDisc(MeshQuality::high);
    EXPECT_TRUE(nearVec(disc.root->local.translationPart(), {0, 0.03, 0}));
    EXPECT_EQ(disc.root->depthBias, 0.5);
    EXPECT_EQ(disc.root->mesh->vertexCount(), 66);
    EXPECT_EQ(OpticsKit::protractorDisc(MeshQuality::low).root->mesh->vertexCount(), 34);

    ASSERT_EQ(disc.lines.size(), 1);
    const Lines3D& ticks = *disc.lines[0];
    // There are 72 ticks, one every 5 degrees, and each stores two end points of three
    // coordinates.
    EXPECT_EQ(ticks.positions.size(), 72 * 6u);
    EXPECT_EQ(ticks.color, 0xCC334155);
    EXPECT_EQ(ticks.width, 1.2);
    // Attached without a place, the root's own lift applies: the ticks sit 0.002 above the disc.
    Scene3D scene;
    // Attaching has to come before the position checks: the expected height 0.032 is the root's
    // 0.03 plus the tick's own 0.002.
    disc.attach(scene);
    EXPECT_TRUE(nearVec(segmentPoint(ticks, 0, 0), {0, 0.032, 1.55}, 1e-6));
    // Anchors stay in the part's own frame, so the height is 0.004 without the root's lift. Index
    // 3 is the 90 degree label, which lies on +X.
    EXPECT_TRUE(nearVec(disc.localAnchors[3], {1.4, 0.004, 0}, 1e-9));
    // Entries 6 to 8 are the first end of the second tick, 5 degrees from +Z toward +X. It starts
    // at radius 1.62 where the tick at 0 starts at 1.55, so the ticks between the labelled ones
    // are shorter at the inner end.
    EXPECT_TRUE(nearVec(Vec3{disc.localLines[0][6], disc.localLines[0][7], disc.localLines[0][8]},
                        {1.62 * std::sin(pi / 36), 0.002, 1.62 * std::cos(pi / 36)}, 1e-6));

    QStringList texts;
    for (const auto& label : disc.labels) {
        texts.append(label->text);
        EXPECT_EQ(label->fontSize, 10);
        EXPECT_EQ(label->color, 0xFF1F2430);
        EXPECT_EQ(label->style, LabelStyle::plain);
    }
    // Labels come every 30 degrees and show the angle to the nearer end of the normal, so they
    // climb to 90 and fall back to 0 twice around the disc.
    EXPECT_EQ(texts,
              (QStringList{"0", "30", "60", "90", "60", "30", "0", "30", "60", "90", "60", "30"}));
    EXPECT_EQ(disc.labels[5]->text, QStringLiteral("30")); // 150°
    EXPECT_EQ(disc.labels[9]->text, QStringLiteral("90")); // 270°
}
