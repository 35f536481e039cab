// The scenes of the pendulum, the spring oscillator and the free fall: where the apparatus
// stands and how the moving handles follow the model.

#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/helix_mesh.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/mechanics/free_fall_drag_model.h"
#include "lab3d/experiments/mechanics/simple_pendulum_model.h"
#include "lab3d/experiments/mechanics/spring_oscillator_model.h"

#include "../../lab3d/lab3d_test_support.h"
#include "mechanics_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {

using std::numbers::pi;

// Reads the translation relative to the parent, so it equals a scene position only while no
// ancestor of the node carries a transform.
Vec3 positionOf(const SceneNode& node) {
    return node.local.translationPart();
}

// Uses the mesh's own bounds, before the node's local transform, so a scale set on the node would
// not show in the result.
double meshHeight(const SceneNode& node) {
    const Aabb b = node.mesh->bounds();
    return b.max.y - b.min.y;
}

// The drawn length of an arrow: its head sits at the end of the shaft.
double arrowLength(const ArrowNode& arrow) {
    return arrow.head->local.translationPart().y + arrow.headLength;
}

// Searches the direct children of the root only and returns null when fewer than index + 1 arrows
// exist. The index follows the order in which the scene adds its arrows, so reordering them there
// changes which force or velocity a test reads.
std::shared_ptr<ArrowNode> arrowAt(const Scene3D& scene, int index) {
    int seen = 0;
    for (const SceneNodePtr& node : scene.root->children) {
        // The cast is tested first, so seen counts arrows and skips every other kind of node.
        if (auto arrow = std::dynamic_pointer_cast<ArrowNode>(node); arrow && seen++ == index)
            return arrow;
    }
    return nullptr;
}

TEST(PendulumScene, StandPivotAndBobForAOneMetreString) {
    SimplePendulum p;
    Scene3D scene;
    p.buildScene(scene);
    p.updateScene(0);

    // A 1 m string is drawn 2.5 units long below a pivot at 3.5, so the hanging bob sits at 3.5 -
    // 2.5 = 1.
    EXPECT_TRUE(nearVec(SimplePendulum::bobPosition(1, 0), {0, 1, 0}));
    const double theta0 = 20 * pi / 180;
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("bob")),
                        {2.5 * std::sin(theta0), 3.5 - 2.5 * std::cos(theta0), 0}));
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("pivot")), {0, 3.5, -0.06}));
    EXPECT_NEAR(meshHeight(*scene.maybeNode("stand.rod")), 3.7, 1e-6);

    ASSERT_EQ(scene.polylines.size(), 4); // string, reference, arc, trail
    // The reference line is vertical and ends at 0.6, which is 0.4 units below the lowest point of
    // the bob.
    EXPECT_TRUE(nearVec(scene.polylines[1]->points[1], {0, 0.6, 0}));
    EXPECT_TRUE(scene.polylines[1]->dash.has_value());
    const auto& arc = scene.polylines[2]->points;
    ASSERT_EQ(arc.size(), 25);
    // The arc starts straight below the pivot with a radius of 1.25, half the drawn string.
    EXPECT_TRUE(nearVec(arc.first(), {0, 3.5 - 1.25, 0}));
    EXPECT_NEAR((arc.last() - Vec3{0, 3.5, 0}).length(), 1.25, 1e-12);
    EXPECT_TRUE(nearVec(scene.polylines[0]->points[1], positionOf(*scene.maybeNode("bob"))));

    ASSERT_EQ(scene.labels.size(), 2);
    EXPECT_EQ(scene.labels[0]->text, QStringLiteral("θ = 20.0°"));
    EXPECT_EQ(scene.labels[1]->text, "L = 1.00 m");
    EXPECT_FALSE(p.needsRebuild());
}

TEST(PendulumScene, BobGrowsWithTheCubeRootOfItsMass) {
    // Both radii fit 0.10 + 0.12·∛mass: 0.05 kg gives 0.10 + 0.12 · 0.368 = 0.144 and 1 kg gives
    // 0.22. The radius is therefore not proportional to the cube root itself.
    for (const auto& [mass, radius] : {std::pair{0.05, 0.144}, std::pair{1.0, 0.22}}) {
        SimplePendulum p;
        configure(p, {{"mass", mass}, {"length", 0.2}});
        Scene3D scene;
        p.buildScene(scene);
        EXPECT_NEAR(scene.maybeNode("bob")->mesh->bounds().max.y, radius, 5e-4) << mass;
        // The pivot height follows the length so that the lowest bob stays at 1: 1 + 2.5 · 0.2 =
        // 1.5.
        EXPECT_NEAR(SimplePendulum::pivotHeight(0.2), 1.5, 1e-12);
    }
}

TEST(PendulumScene, LabelsChangeAtMostTenTimesASecondUnlessDirty) {
    SimplePendulum p;
    Scene3D scene;
    p.buildScene(scene);
    p.updateScene(0);
    const QString first = scene.labels[0]->text;
    // Advances the model without telling the scene that time has passed; the argument of
    // updateScene is what the label limit counts.
    p.stepFor(0.3);
    p.updateScene(0); // paused: the bob moves, the labels wait
    EXPECT_EQ(scene.labels[0]->text, first);
    EXPECT_TRUE(
        nearVec(positionOf(*scene.maybeNode("bob")), SimplePendulum::bobPosition(1, p.theta())));
    p.updateScene(0.05);
    EXPECT_EQ(scene.labels[0]->text, first);
    // The two calls add up to the 0.1 s limit. Doubling 0.05 is exact in binary floating point, so
    // no rounding leaves the sum just short of it.
    p.updateScene(0.05);
    EXPECT_NE(scene.labels[0]->text, first);

    p.reset(); // a restart rewrites them at once
    p.updateScene(0);
    EXPECT_EQ(scene.labels[0]->text, first);
}

TEST(PendulumScene, RebuildInMidRunRefillsTheTrail) {
    SimplePendulum p;
    Scene3D scene;
    p.buildScene(scene);
    for (int frame = 0; frame < 300; ++frame) { // 5 s at 60 frames a second
        p.stepFor(1.0 / 60);
        p.updateScene(1.0 / 60);
    }
    // Keeps the old polyline alive, so that the comparison after the rebuild is between two live
    // objects.
    const auto trail = scene.polylines[3];
    EXPECT_GT(trail->points.size(), 30);

    p.buildScene(scene, MeshQuality::low);
    p.updateScene(0);
    const auto refilled = scene.polylines[3];
    EXPECT_NE(refilled, trail);
    // The refilled trail has fewer points than the one that grew frame by frame, so it cannot be a
    // plain copy of the old polyline. Its newest point must still coincide with the bob.
    EXPECT_GE(refilled->points.size(), 14);
    EXPECT_LE(refilled->points.size(), 17);
    EXPECT_TRUE(nearVec(refilled->points.last(), SimplePendulum::bobPosition(1, p.theta())));

    p.reset();
    p.updateScene(0);
    // Checked through the pointer taken before the reset, so the trail has to be emptied in place;
    // a replaced polyline would leave this one at its old length.
    EXPECT_EQ(refilled->points.size(), 1); // a new run starts an empty trail
}

TEST(SpringScene, BlockSpringAndArrowFollowTheElongation) {
    SpringOscillator s;
    configure(s, {{"x0", 10}});
    Scene3D scene;
    s.buildScene(scene);
    s.updateScene(0);
    const SceneNodePtr block = scene.maybeNode("block");
    const auto helix = std::dynamic_pointer_cast<HelixMesh>(scene.maybeNode("spring")->mesh);
    ASSERT_TRUE(helix);
    const auto arrow = arrowAt(scene, 0);
    ASSERT_TRUE(arrow);
    // The parameter x0 is in centimetres and the scene draws 10 units per metre: 10 cm is 0.1 m,
    // which puts the block at x = 1.0.
    EXPECT_TRUE(nearVec(positionOf(*block), {1.0, 1.05, 0}));
    EXPECT_NEAR(helix->length(), 3.75, 1e-12);
    EXPECT_FALSE(arrow->visible); // at rest

    // Half a period takes the block from +x0 to -x0. The tolerance of 2e-3 leaves room for the
    // steps not ending exactly on the turning point.
    s.stepFor(s.naturalPeriod() / 2); // the far turning point
    s.updateScene(0);
    EXPECT_NEAR(positionOf(*block).x, -1.0, 2e-3);
    EXPECT_NEAR(helix->length(), 1.75, 2e-3);
    // Compares with the model's own x, so the tight tolerance holds wherever the steps ended: 10 ·
    // 0.1 + 2.75 = 3.75 at the start.
    EXPECT_NEAR(helix->length(), 10 * s.x() + 2.75, 1e-12);

    s.applyParams({{"x0", 5}}); // a restart, not a rebuild
    EXPECT_FALSE(s.needsRebuild());
    s.reset();
    s.stepFor(s.naturalPeriod() / 4); // through equilibrium at the peak speed
    s.updateScene(0);
    // The same node must survive the parameter change, because the pointers to the block and the
    // arrow are used on after it.
    EXPECT_EQ(scene.maybeNode("block"), block);
    EXPECT_TRUE(arrow->visible);
    // The peak speed is x0·√(k/m) = 0.05 · √(20 / 0.5) ≈ 0.316 m/s, and the arrow is drawn 3 units
    // long per m/s, about 0.95.
    EXPECT_NEAR(arrowLength(*arrow), 3 * 0.05 * std::sqrt(20 / 0.5), 0.01);
    EXPECT_EQ(scene.labels.size(), 6);
    // The escape is the typographic minus sign, so a label with a plain hyphen would fail.
    EXPECT_EQ(scene.labels[1]->text, QStringLiteral("\u221210"));
}

TEST(FallScene, ForceArrowsBalanceAtTerminalSpeed) {
    FreeFallDrag f;
    Scene3D scene;
    f.buildScene(scene);
    f.updateScene(0);
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("ball")), {0, 5.4, 0}));
    ASSERT_TRUE(scene.maybeNode("fluid"));
    EXPECT_EQ(scene.particles[0]->count, 1);
    // Arrows are scaled by the weight, here 0.4905 N. Arrow 0 is the weight, 1 the buoyancy and 2
    // the drag, so the buoyancy arrow is 0.32874 / 0.4905 ≈ 0.67 long.
    EXPECT_NEAR(arrowLength(*arrowAt(scene, 1)), 0.32874 / 0.4905, 1e-4);
    EXPECT_FALSE(arrowAt(scene, 2)->visible); // no drag at release
    EXPECT_EQ(scene.labels.back()->text, "v = 0.000 m/s");

    runFor(f, 10);
    f.updateScene(0);
    EXPECT_NEAR(positionOf(*scene.maybeNode("ball")).y, 5.4 - 2.5 * f.y(), 1e-12);
    EXPECT_NEAR(arrowLength(*arrowAt(scene, 0)), 1, 1e-12);
    // At terminal speed buoyancy and drag together carry the weight, whose arrow has length 1.
    EXPECT_NEAR(arrowLength(*arrowAt(scene, 1)) + arrowLength(*arrowAt(scene, 2)), 1, 1e-3);
    EXPECT_EQ(scene.particles[0]->count, 27);
    // Positions are stored as x, y, z triples, so index 3 · 26 + 1 is the height of the 27th
    // strobe image. The first image is the release point.
    EXPECT_NEAR(scene.particles[0]->positions[3 * 26 + 1], 5.4 - 2.5 * f.strobes()[26], 1e-5);
}

TEST(FallScene, FluidAndBallSizeFollowTheParameters) {
    struct Case {
        const char* fluid;
        double radiusCm;
        double visual;
        bool column;
    };
    // Radii are drawn at 0.0625 units per centimetre (5 cm gives 0.3125), but 1 cm would give
    // 0.0625 and is drawn at 0.08 instead, so that small balls stay visible.
    for (const Case c : {Case{"air", 1, 0.08, false}, Case{"oil", 5, 0.3125, true},
                         Case{"water", 2, 0.125, true}}) {
        SCOPED_TRACE(c.fluid);
        FreeFallDrag f;
        configure(f, {{"fluid", c.fluid}, {"radius", c.radiusCm}});
        // Water and 2 cm are the defaults, so only that case changes nothing and asks for no
        // rebuild, even though no scene has been built yet.
        EXPECT_EQ(f.needsRebuild(), c.radiusCm != 2 || QLatin1String(c.fluid) != "water");
        Scene3D scene;
        f.buildScene(scene);
        EXPECT_FALSE(f.needsRebuild());
        EXPECT_EQ(scene.maybeNode("fluid") != nullptr, c.column);
        EXPECT_NEAR(scene.maybeNode("ball")->mesh->bounds().max.y, c.visual, 1e-6);
        // The label moves out with the drawn radius so that it clears the ball: 40 · 0.125 + 24 =
        // 29 for the water case.
        EXPECT_NEAR(scene.labels.back()->offset.x(), 40 * c.visual + 24, 1e-9);
        EXPECT_EQ(scene.particles[0]->size, c.visual);
    }
}

TEST(FallScene, AFloatingBallStaysAtTheTop) {
    FreeFallDrag f;
    configure(f, {{"mass", 0.01}, {"radius", 5}});
    Scene3D scene;
    f.buildScene(scene);
    f.updateScene(0);
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("ball")), {0, 5.4, 0}));
    EXPECT_EQ(scene.particles[0]->count, 1);
    EXPECT_FALSE(arrowAt(scene, 2)->visible);
    EXPECT_NEAR(arrowLength(*arrowAt(scene, 1)), f.model().buoyancy / f.model().weight, 1e-9);
    // A 5 cm ball displaces about 0.524 kg of water, 52.4 times its mass of 0.01 kg. The arrow is
    // drawn at that full ratio, without a cap.
    EXPECT_NEAR(arrowLength(*arrowAt(scene, 1)), 52.4, 0.1);
}

TEST(FallScene, SpeedLabelWaitsWhilePausedUnlessDirty) {
    FreeFallDrag f;
    Scene3D scene;
    f.buildScene(scene);
    f.updateScene(0);
    f.stepFor(0.5);
    f.updateScene(0);
    EXPECT_EQ(scene.labels.back()->text, "v = 0.000 m/s");
    // Supplies the 0.1 s that the label waits for; the text must then show the current speed, not
    // the one at the time of the paused update.
    f.updateScene(0.1);
    EXPECT_EQ(scene.labels.back()->text, "v = " + LabFormat::fixed(3, f.v()) + " m/s");
    EXPECT_TRUE(nearVec(scene.labels.back()->anchor, positionOf(*scene.maybeNode("ball"))));
    f.reset();
    f.updateScene(0);
    EXPECT_EQ(scene.labels.back()->text, "v = 0.000 m/s");
}

} // namespace
