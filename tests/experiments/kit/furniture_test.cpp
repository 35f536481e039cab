/*
 * Pins down the geometry, names and looks of the stands, clamps, bottles, hot plate and meters
 * that Furniture builds. Each test builds a part, finds its children by id and compares their
 * transforms, mesh bounds and labels with figures worked out by hand. Positions of children are
 * read in the frame of their parent, so where a part stands in the room does not enter into them.
 * Parts with handles are also checked for handles that point at the very nodes of the tree, since
 * setters act through them.
 */
#include "kit_test_support.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/lab3d_test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::lab3d;
using namespace orva::experiments;
using orva::experiments::test::child;
using orva::experiments::test::treeIds;
using orva::lab3d::test::nearVec;

namespace {

// Stands for a failed computation fed to a setter.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Where the far end of a node's upright mesh (its top on the Y axis) lands in the parent.
Vec3 meshTip(const SceneNode& node) {
    // The local transform takes a point of the mesh to the parent's frame, so the result takes in
    // both the turn and the shift of the node.
    return node.local.transformPoint({0, node.mesh->bounds().max.y, 0});
}

} // namespace

TEST(Furniture, ClampReachesTheHeldObject) {
    const SceneNodePtr clamp =
        Furniture::clamp(QStringLiteral("clamp"), {-0.7, -0.2}, {0.55, -0.2}, 3);
    // The caller's id is the prefix of each child's id, so two clamps with different ids can share
    // a scene.
    EXPECT_EQ(treeIds(*clamp), (QStringList{"clamp", "clamp.boss", "clamp.arm", "clamp.jaw_a",
                                            "clamp.jaw_b", "clamp.knob"}));
    // The two plan points are x and z; the last argument is the height. The clamp's origin sits on
    // the rod.
    EXPECT_TRUE(nearVec(clamp->local.translationPart(), {-0.7, 3, -0.2}));

    const auto arm = child(*clamp, "clamp.arm");
    // Rod and object are 0.55 + 0.7 = 1.25 apart, and the arm stops 0.1 short of that to leave
    // room for the jaws.
    EXPECT_NEAR(arm->mesh->bounds().max.y, 1.15, 1e-6);
    EXPECT_TRUE(nearVec(meshTip(*arm), {1.15, 0, 0}, 1e-6));
    // The jaws sit at the full distance of 1.25, one 0.06 to each side of the arm's axis, with the
    // held object between them.
    EXPECT_TRUE(nearVec(child(*clamp, "clamp.jaw_a")->local.translationPart(), {1.25, 0, 0.06}));
    EXPECT_TRUE(nearVec(child(*clamp, "clamp.jaw_b")->local.translationPart(), {1.25, 0, -0.06}));
    // The knob sits behind the boss and points away from the arm.
    const auto knob = child(*clamp, "clamp.knob");
    EXPECT_TRUE(nearVec(knob->local.translationPart(), {-0.12, 0, 0}));
    EXPECT_TRUE(nearVec(knob->local.transformDirection({0, 1, 0}), {-1, 0, 0}));
}

TEST(Furniture, ClampArmTurnsTowardAnyDirection) {
    struct Case {
        QPointF to;
        Vec3 tip;
    };
    // From the origin: toward +Z, toward −X, and onto the rod itself (the shortest arm on +X).
    for (const Case& c :
         {Case{{0, 1}, {0, 0, 0.9}}, Case{{-2, 0}, {-1.9, 0, 0}}, Case{{0, 0}, {0.05, 0, 0}}}) {
        // The tips expected above are in the clamp's own frame, so the height of 1 given here does
        // not show up in them. Each arm is 0.1 shorter than the distance: 1 gives 0.9 and 2 gives
        // 1.9. At distance 0 the length would be negative, and a minimum of 0.05 takes over.
        const SceneNodePtr clamp = Furniture::clamp(QStringLiteral("c"), {0, 0}, c.to, 1);
        EXPECT_TRUE(nearVec(meshTip(*child(*clamp, "c.arm")), c.tip, 1e-6)) << c.to.x() << c.to.y();
    }
}

TEST(Furniture, StandAndBottleUseTheCallersId) {
    const SceneNodePtr stand =
        Furniture::stand({1, 0.5}, QStringLiteral("probe_stand"), {-0.5, 0.5}, {.rodH = 4});
    EXPECT_EQ(treeIds(*stand), (QStringList{"probe_stand", "probe_stand.base", "probe_stand.rod"}));
    const auto base = child(*stand, "probe_stand.base");
    // Base and rod are placed by separate plan points: the base is centred on the first one, while
    // the rod may stand off centre, here 1.5 to the left.
    EXPECT_TRUE(nearVec(base->local.translationPart(), {1, 0, 0.5}));
    EXPECT_TRUE(nearVec(base->mesh->bounds().size(), {2.6, 0.12, 1.6}, 1e-6));
    const auto rod = child(*stand, "probe_stand.rod");
    // The rod starts at 0.12, which is the thickness of the base, so it stands on top of it.
    // Changing one figure means changing the other.
    EXPECT_TRUE(nearVec(rod->local.translationPart(), {-0.5, 0.12, 0.5}));
    EXPECT_NEAR(rod->mesh->bounds().max.y, 4, 1e-6);

    const SceneNodePtr bottle = Furniture::bottle(0xFFDC2626, QStringLiteral("acid"));
    EXPECT_EQ(treeIds(*bottle), (QStringList{"acid", "acid.body", "acid.liquid", "acid.cap"}));
    // The colour passed in goes to the cap, while the body has a glass colour of its own.
    EXPECT_EQ(child(*bottle, "acid.cap")->material, KitLooks::plastic(0xFFDC2626));
    EXPECT_EQ(child(*bottle, "acid.body")->material, KitLooks::glass(0xFFB45309, 0.35));
    EXPECT_TRUE(nearVec(child(*bottle, "acid.cap")->local.translationPart(), {0, 0.42, 0}));
}

TEST(HotPlate, HeatGlowsInProportion) {
    HotPlate plate = Furniture::hotPlate();
    EXPECT_EQ(treeIds(*plate.root),
              (QStringList{"hot_plate", "hot_plate.body", "hot_plate.top", "hot_plate.heater",
                           "hot_plate.knob", "hot_plate.lcd"}));
    // Compared as pointers: were the handle a copy, setHeat() would change a node that is not
    // drawn.
    EXPECT_EQ(plate.heater, child(*plate.root, "hot_plate.heater"));
    EXPECT_EQ(plate.knob, child(*plate.root, "hot_plate.knob"));
    ASSERT_EQ(plate.labels.size(), 1);
    EXPECT_EQ(plate.display, plate.labels[0]);
    EXPECT_EQ(plate.display->style, LabelStyle::lcd);
    EXPECT_EQ(plate.display->fontSize, 12);
    EXPECT_TRUE(plate.display->text.isEmpty());
    EXPECT_TRUE(nearVec(plate.display->anchor, {-0.35, 0.18, 0.72}));

    // A copy, taken before any heat is set, because setHeat() writes to this same material.
    const LabMaterial knobLook = *plate.knob->material;
    struct Case {
        double heat;
        double strength;
    };
    // Heat is held to the range 0 to 1, and NaN counts as cold, so a bad value cannot reach the
    // renderer as a glow strength.
    for (const Case& c : {Case{0.5, 0.5}, Case{notANumber, 0}, Case{2, 1}, Case{-1, 0}}) {
        plate.setHeat(c.heat);
        for (const auto& node : {plate.heater, plate.knob}) {
            // The glow colour is set even at strength 0; the strength alone decides how much of it
            // shows.
            EXPECT_EQ(node->material->emissive, 0xFFF97316);
            EXPECT_EQ(node->material->emissiveStrength, c.strength) << c.heat;
        }
    }
    // Only the glow changes.
    EXPECT_EQ(plate.knob->material->color, knobLook.color);
    EXPECT_EQ(plate.knob->material->specular, knobLook.specular);
}

TEST(LcdMeter, LabelsSitOnThePanel) {
    const LcdMeter meter = Furniture::lcdMeter(QStringLiteral("u_C"), QStringLiteral("voltmeter"),
                                               {.w = 0.8, .h = 1.0, .d = 0.28});
    EXPECT_EQ(treeIds(*meter.root),
              (QStringList{"voltmeter", "voltmeter.body", "voltmeter.bezel", "voltmeter.panel",
                           "voltmeter.button0", "voltmeter.button1", "voltmeter.button2"}));
    EXPECT_EQ(meter.panel, child(*meter.root, "voltmeter.panel"));
    EXPECT_EQ(meter.panel->depthBias, -0.75);
    EXPECT_TRUE(meter.panel->material->unlit);

    EXPECT_TRUE(nearVec(meter.value->anchor, {0, 0.62, 0.18}));
    EXPECT_EQ(meter.value->style, LabelStyle::lcd);
    EXPECT_EQ(meter.value->fontSize, 14); // narrower than the default meter: smaller digits
    EXPECT_TRUE(meter.value->text.isEmpty());
    EXPECT_TRUE(nearVec(meter.header->anchor, {0, 0.99, 0.17}));
    EXPECT_EQ(meter.header->text, QStringLiteral("u_C"));
    EXPECT_EQ(meter.header->style, LabelStyle::plain);
    EXPECT_EQ(meter.header->color, lcdGreen);
    EXPECT_EQ(meter.header->fontSize, 13);
    // The header comes before the reading, an order that code going through the list by index
    // depends on.
    EXPECT_EQ(meter.labels, (QList{meter.header, meter.value}));
}

TEST(LcdMeter, PanelsFaceTheViewer) {
    const LcdMeter meter = Furniture::lcdMeter(QStringLiteral("pH"), QStringLiteral("meter"));
    // A flat plane faces +Y; stood up it must face +Z at its place on the front.
    EXPECT_TRUE(nearVec(meter.panel->local.transformDirection({0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(nearVec(meter.panel->local.translationPart(), {0, 0.97, 0.19}));
    // Bounds are taken after applying the node's transform. A standing panel has no depth in z;
    // one left lying down would have no height in y instead.
    const Aabb quad = meter.panel->mesh->transformed(meter.panel->local)->bounds();
    EXPECT_TRUE(nearVec(quad.size(), {0.79, 0.34, 0}, 1e-6));
    EXPECT_EQ(meter.value->fontSize, 20);
}

TEST(LcdMeter, PowerSupplyShowsItsVoltage) {
    const LcdMeter supply = Furniture::powerSupply();
    EXPECT_EQ(treeIds(*supply.root), (QStringList{"supply", "supply.body", "supply.panel",
                                                  "supply.plus", "supply.minus"}));
    EXPECT_EQ(supply.header->text, QStringLiteral("E"));
    EXPECT_EQ(supply.header->fontSize, 12);
    // This display has a reading from the start, unlike the meters above, whose value is empty
    // until it is set.
    EXPECT_EQ(supply.value->text, QStringLiteral("6.0 V"));
    EXPECT_EQ(supply.value->fontSize, 18);
    EXPECT_TRUE(nearVec(supply.value->anchor, {0, 0.68, 0.58}));
    EXPECT_TRUE(nearVec(supply.header->anchor, {0, 0.99, 0.57}));

    const auto plus = child(*supply.root, "supply.plus");
    EXPECT_EQ(plus->material->color, 0xFFDC2626);
    EXPECT_TRUE(nearVec(plus->local.translationPart(), {0.45, 0.3, 0.55}));
    // The terminal is modelled upright along Y and tipped forward so that it sticks out of the
    // front.
    EXPECT_TRUE(nearVec(plus->local.transformDirection({0, 1, 0}), {0, 0, 1}));
    // The minus terminal mirrors the plus one: same height and depth, opposite x.
    EXPECT_TRUE(
        nearVec(child(*supply.root, "supply.minus")->local.translationPart(), {-0.45, 0.3, 0.55}));
}
