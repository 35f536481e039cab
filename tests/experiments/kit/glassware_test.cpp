/*
 * Checks the laboratory glass built by Glassware: node names, sizes, materials, printed scales and
 * the setters that move liquids, a tap and a thermometer column. Most movable liquids are a mesh
 * of unit height stretched by their node's transform, so levels are read back from that transform
 * and not from the mesh. The flask's liquid is the exception, being a new mesh for each level.
 * Setters are also given NaN, negative or oversized values, and must turn them into something that
 * can still be drawn. Tick marks and labels are compared with the same heights as the columns, so
 * that a reading agrees with what is shown.
 */
#include "kit_test_support.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/lab3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva::lab3d;
using namespace orva::experiments;
using orva::experiments::test::child;
using orva::experiments::test::segmentPoint;
using orva::experiments::test::treeIds;
using orva::lab3d::test::nearVec;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
using orva::lab3d::MeshQuality::high;

// Keeps the order of the part's list, which tests rely on when they pick a label by index.
QStringList labelTexts(const KitPart& part) {
    QStringList texts;
    for (const auto& label : part.labels) {
        texts.append(label->text);
    }
    return texts;
}

// Height the unit column reaches under its node's transform.
double columnTop(const SceneNode& node) {
    // The column is one unit tall, so its top is the node's y offset plus its y scale. An offset
    // of 0.036 and a scale of 0.264 give 0.3.
    return node.local.transformPoint({0, 1, 0}).y;
}

} // namespace

TEST(Glassware, BuildersNameTheirNodes) {
    EXPECT_EQ(treeIds(*Glassware::beaker(high)), QStringList{"beaker"});
    // An id given in the options replaces the default name.
    EXPECT_EQ(treeIds(*Glassware::beaker(high, {.id = QStringLiteral("b2")})), QStringList{"b2"});
    EXPECT_EQ(treeIds(*Glassware::beakerLiquid(0xFF3366FF, high, 0.5).node), QStringList{"liquid"});
    EXPECT_EQ(treeIds(*Glassware::erlenmeyer(high)), QStringList{"flask"});
    EXPECT_EQ(treeIds(*Glassware::burette(high).root),
              (QStringList{"burette", "burette.tip", "burette.barrel", "burette.tap",
                           "burette.tube", "burette.liquid"}));
    EXPECT_EQ(treeIds(*Glassware::thermometer(high).root),
              (QStringList{"thermometer", "thermometer.rod", "thermometer.bulb",
                           "thermometer.strip", "thermometer.column"}));
    EXPECT_EQ(treeIds(*Glassware::gradCylinderInverted(high).root), QStringList{"cylinder"});
    EXPECT_EQ(treeIds(*Glassware::trough().root),
              (QStringList{"trough", "trough.glass", "trough.water"}));
    EXPECT_EQ(treeIds(*Glassware::fluidTube(high)),
              (QStringList{"tube", "tube.base", "tube.glass"}));
}

TEST(Glassware, ShapesHaveTheirSizes) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Aabb box;
    };
    const Case cases[] = {
        {"beaker", Glassware::beaker(high)->mesh, {{-0.55, 0, -0.55}, {0.55, 0.85, 0.55}}},
        {"flask", Glassware::erlenmeyer(high)->mesh, {{-0.6, 0, -0.6}, {0.6, 1.17, 0.6}}},
        {"cylinder",
         Glassware::gradCylinderInverted(high).root->mesh,
         {{-0.28, 0, -0.28}, {0.28, 2.3, 0.28}}},
        {"burette tube",
         child(*Glassware::burette(high).root, "burette.tube")->mesh,
         {{-0.09, 0.53, -0.09}, {0.09, 4.73, 0.09}}},
        {"fluid tube",
         child(*Glassware::fluidTube(high), "tube.glass")->mesh,
         {{-0.42, 0.2, -0.42}, {0.42, 5.6, 0.42}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Aabb box = c.mesh->bounds();
        EXPECT_TRUE(nearVec(box.min, c.box.min, 1e-6));
        EXPECT_TRUE(nearVec(box.max, c.box.max, 1e-6));
    }
}

TEST(Glassware, LooksFollowTheKitTable) {
    const SceneNodePtr beaker = Glassware::beaker(high);
    EXPECT_EQ(beaker->material, KitLooks::glass());
    EXPECT_EQ(beaker->material->opacity, 0.16);
    EXPECT_EQ(beaker->material->edges->color, 0x8CFFFFFF);
    // The beaker shows front faces only, while the trough below is drawn from both sides.
    EXPECT_FALSE(beaker->material->doubleSided);

    const Trough trough = Glassware::trough();
    const auto tank = child(*trough.root, "trough.glass");
    EXPECT_TRUE(tank->material->doubleSided);
    EXPECT_EQ(tank->material->opacity, 0.14);
    // Each of the 6 faces has its own grid of 3 by 3 vertices, which makes 54.
    EXPECT_EQ(tank->mesh->vertexCount(), 54); // 2 segments per side
    const auto water = child(*trough.root, "trough.water");
    EXPECT_EQ(water->material, KitLooks::liquid(0x59CFE3F5, 0.3));
    // The water is raised by 0.01 so that its underside does not coincide with the origin plane of
    // the tank.
    EXPECT_TRUE(nearVec(water->local.translationPart(), {0, 0.01, 0}));
}

TEST(BeakerLiquid, LevelKeepsASliverAndColourKeepsTheLook) {
    BeakerLiquid liquid = Glassware::beakerLiquid(0xFF3366FF, high, 0.5);
    // The column starts with its top at 0.3, so the 0.5 passed to the builder is not its level.
    EXPECT_NEAR(columnTop(*liquid.node), 0.3, 1e-12);

    liquid.setLevel(0.5);
    // The level is the height of the surface above the beaker's origin. The base stays at 0.036
    // and only the stretch changes, here to 0.464.
    EXPECT_TRUE(nearVec(liquid.node->local.translationPart(), {0, 0.036, 0}));
    EXPECT_NEAR(columnTop(*liquid.node), 0.5, 1e-12);
    // 0.01 is a positive level but lies below the base at 0.036, so it would give a negative
    // stretch just as -3 does. In each of these cases the y scale stays at 0.001, since zero would
    // flatten the column and make its transform impossible to invert.
    for (double level : {0.01, -3.0, notANumber}) {
        liquid.setLevel(level);
        EXPECT_NEAR(liquid.node->local.at(1, 1), 0.001, 1e-15) << level;
    }

    liquid.setColor(0xFFFF0000, 0.8);
    EXPECT_EQ(liquid.node->material, KitLooks::liquid(0xFFFF0000, 0.8));
    liquid.node->material.reset();
    // A node whose material was taken away stays without one: setting a colour must not bring the
    // look back.
    liquid.setColor(0xFF00FF00, 0.8);
    EXPECT_FALSE(liquid.node->material.has_value());
}

TEST(Glassware, FlaskLiquidFollowsTheConeAboveTheFoot) {
    const Aabb full = Glassware::erlenmeyerLiquid(high, 0.9)->bounds();
    // The level asked for is 0.9, but the liquid stops at 0.8.
    EXPECT_NEAR(full.max.y, 0.8, 1e-6);
    EXPECT_NEAR(full.min.y, 0.041, 1e-6);

    const Aabb low = Glassware::erlenmeyerLiquid(high, 0.1)->bounds();
    EXPECT_NEAR(low.max.y, 0.1, 1e-6);
    // Level 0.1 is still within the foot, which ends at 0.12, so the radius is the full 0.565 less
    // the gap of 0.003 to the wall.
    EXPECT_NEAR(low.max.x, 0.562, 1e-6);

    // Above the foot the surface narrows with the wall.
    const MeshPtr half = Glassware::erlenmeyerLiquid(high, 0.5);
    // The wall goes in by 0.415 over a rise of 0.73, starting from radius 0.565 at height 0.12. At
    // 0.5 that leaves about 0.349, and the gap of 0.003 brings it to about 0.346.
    const double r = 0.565 - (0.5 - 0.12) * 0.415 / 0.73 - 0.003;
    double topRadius = 0;
    for (int v = 0; v < half->vertexCount(); ++v) {
        // Picks out the vertices at the surface height. The widest of them is the rim; any nearer
        // the axis do not matter, hence the maximum.
        if (std::abs(half->positions[v * 3 + 1] - 0.5) < 1e-6) {
            topRadius = std::max(topRadius, std::hypot(double(half->positions[v * 3]),
                                                       double(half->positions[v * 3 + 2])));
        }
    }
    EXPECT_NEAR(topRadius, r, 1e-6);

    // NaN and zero both fall back to a thin layer with its surface at 0.05, so the mesh is never
    // empty.
    EXPECT_NEAR(Glassware::erlenmeyerLiquid(high, notANumber)->bounds().max.y, 0.05, 1e-6);
    EXPECT_NEAR(Glassware::erlenmeyerLiquid(high, 0)->bounds().max.y, 0.05, 1e-6);
}

TEST(Burette, FillSetsTheColumnFromTheFiftyMarkUp) {
    Burette burette = Glassware::burette(high);
    EXPECT_TRUE(burette.liquid->visible);
    EXPECT_NEAR(columnTop(*burette.liquid), 4.55, 1e-12); // built full

    burette.setFill(0.5);
    EXPECT_TRUE(burette.liquid->visible);
    // The top lies at 0.55 + 4 × fill: half full gives 2.55 and full gives 4.55.
    EXPECT_NEAR(columnTop(*burette.liquid), 2.55, 1e-12);

    // A trace such as 0.0005 is hidden too, although it is above zero.
    for (double f : {0.0, notANumber, -1.0, 0.0005}) {
        burette.setFill(f);
        EXPECT_FALSE(burette.liquid->visible) << f;
        // The scale is kept up while hidden: 0.0005 gives 4 × 0.0005 = 0.002, and the other three
        // end at the floor of 0.001. The comparison f > 0 is false for NaN, which turns it into 0.
        EXPECT_NEAR(burette.liquid->local.at(1, 1), std::max(4 * (f > 0 ? f : 0), 0.001), 1e-12);
    }
    // Fill is capped at 1, so the column ends at the zero mark and does not grow out of the tube.
    burette.setFill(2);
    EXPECT_TRUE(burette.liquid->visible);
    EXPECT_NEAR(columnTop(*burette.liquid), 4.55, 1e-12);
}

TEST(Burette, TapTurnsAQuarterWhenOpen) {
    Burette burette = Glassware::burette(high);
    EXPECT_TRUE(nearVec(burette.tap->local.transformPoint({1, 0, 0}), {1, 0.44, 0}));
    burette.setOpen(true);
    // A point on the handle moves from +X to −Z at the same height, which is a quarter turn about
    // the upright axis.
    EXPECT_TRUE(nearVec(burette.tap->local.transformPoint({1, 0, 0}), {0, 0.44, -1}));
    // Closing sets the first position again; turns do not add up over repeated calls.
    burette.setOpen(false);
    EXPECT_TRUE(nearVec(burette.tap->local.transformPoint({1, 0, 0}), {1, 0.44, 0}));
}

TEST(Burette, ScaleReadsDownwardFromZero) {
    const Burette burette = Glassware::burette(high);
    ASSERT_EQ(burette.lines.size(), 1);
    const Lines3D& scale = *burette.lines[0];
    // There are 51 marks, for 0 to 50 with both ends, and each is a segment of two points with
    // three coordinates.
    ASSERT_EQ(scale.positions.size(), 51 * 6u);
    EXPECT_EQ(scale.color, kitScaleColor);
    EXPECT_TRUE(nearVec(segmentPoint(scale, 0, 1), {0.12, 4.55, 0.091}, 1e-6));
    // Marks are 4 / 50 = 0.08 apart, so the second is at 4.47. It is also shorter than the
    // numbered ones, ending at 0.06 instead of 0.12.
    EXPECT_TRUE(nearVec(segmentPoint(scale, 1, 1), {0.06, 4.47, 0.091}, 1e-6));
    EXPECT_TRUE(nearVec(segmentPoint(scale, 50, 1), {0.12, 0.55, 0.091}, 1e-6));

    EXPECT_EQ(labelTexts(burette), (QStringList{"0", "10", "20", "30", "40", "50"}));
    // The mark "50" is at 0.55, the height of an empty column, and "0" is at 4.55, where a full
    // one ends. Moving the scale without the liquid would make the readings wrong.
    EXPECT_TRUE(nearVec(burette.labels[5]->anchor, {0.2, 0.55, 0.09}));
    EXPECT_EQ(burette.labels[0]->fontSize, 9);
    EXPECT_FALSE(burette.labels[0]->color.has_value());
}

TEST(Thermometer, HeightForClampsToTheScale) {
    struct Case {
        double celsius;
        double height;
    };
    // The scale covers 120 degrees, from -10 to 110, over a height of 1.7. Zero lies 10 degrees
    // up, at about 0.2917, and temperatures beyond either end stop at the end mark.
    for (const Case& c : {Case{-40, 0.15}, Case{-10, 0.15}, Case{0, 0.15 + 10 * 1.7 / 120},
                          Case{110, 1.85}, Case{200, 1.85}}) {
        EXPECT_NEAR(Thermometer::heightFor(c.celsius), c.height, 1e-12) << c.celsius;
    }
}

TEST(Thermometer, ColumnShowsTheTemperature) {
    Thermometer thermometer = Glassware::thermometer(high);
    // It starts at 20 degrees, which is 0.15 + 30 × 1.7 / 120 = 0.575.
    EXPECT_NEAR(columnTop(*thermometer.column), Thermometer::heightFor(20), 1e-12);
    thermometer.setTemperature(notANumber);
    // NaN is shown as 0 degrees, not as the bottom of the scale.
    EXPECT_NEAR(columnTop(*thermometer.column), 0.2917, 1e-4);
    // The column starts at the origin, so its y scale alone is the height of its top.
    EXPECT_TRUE(nearVec(thermometer.column->local.translationPart(), {}));

    ASSERT_EQ(thermometer.lines.size(), 1);
    // One mark for each 10 degrees from -10 to 110 makes 13, and the last is therefore at the top,
    // 1.85.
    ASSERT_EQ(thermometer.lines[0]->positions.size(), 13 * 6u);
    EXPECT_TRUE(nearVec(segmentPoint(*thermometer.lines[0], 12, 0), {0.042, 1.85, 0}, 1e-6));
    EXPECT_EQ(labelTexts(thermometer), (QStringList{"0", "50", "100"}));
    EXPECT_TRUE(nearVec(thermometer.labels[2]->anchor, {0.16, Thermometer::heightFor(100), 0}));
}

TEST(GasCylinder, ScaleReadsDownwardFromTheClosedTop) {
    const GasCylinder cylinder = Glassware::gradCylinderInverted(high);
    ASSERT_EQ(cylinder.lines.size(), 1);
    const Lines3D& scale = *cylinder.lines[0];
    ASSERT_EQ(scale.positions.size(), 11 * 6u);
    EXPECT_TRUE(nearVec(segmentPoint(scale, 0, 1), {0.12, 2.27, 0.281}, 1e-6));
    // Ten equal gaps between 2.27 and 0.15 are 0.212 each, which puts the second mark at 2.058.
    EXPECT_TRUE(nearVec(segmentPoint(scale, 1, 1), {0.07, 2.058, 0.281}, 1e-6));
    EXPECT_TRUE(nearVec(segmentPoint(scale, 10, 1), {0.12, 0.15, 0.281}, 1e-6));
    // A label goes with each second mark, so the six labels cover the eleven marks and one gap
    // stands for 25.
    EXPECT_EQ(labelTexts(cylinder), (QStringList{"0", "50", "100", "150", "200", "250"}));
    EXPECT_TRUE(nearVec(cylinder.labels[5]->anchor, {0.22, 0.15, 0.28}));
}

TEST(Glassware, PlacedPartsCarryTheirScales) {
    Scene3D scene;
    Thermometer thermometer = Glassware::thermometer(high);
    thermometer.attach(scene);
    // Placed after being attached on purpose: the scene must see the move, so it has to share the
    // label objects with the part.
    thermometer.place(2, 1, 0);
    // The first label was built at x 0.16 and moves along by 2 and up by 1, so the scale stays
    // beside its glass.
    EXPECT_TRUE(nearVec(scene.labels[0]->anchor, {2.16, 1 + Thermometer::heightFor(0), 0}));
    EXPECT_EQ(scene.maybeNode(QStringLiteral("thermometer.column")), thermometer.column);
}
