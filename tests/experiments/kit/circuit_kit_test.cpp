/*
 * Pins down the geometry and state of the reusable circuit parts: wires, supply, switches,
 * capacitor, resistor, lamp and moving electrons. Wire helpers work on plain point lists, while
 * parts return scene nodes whose transforms and materials are read back after each change. Many
 * expected positions are offsets from where a part is placed, since wires drawn elsewhere must
 * meet its terminals. NaN is fed to several inputs because a bad value must leave a drawable part.
 */
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/circuit_kit.h"

#include "kit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace orva::experiments;
using namespace orva::lab3d;
using orva::experiments::test::treeIds;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double degree = std::numbers::pi / 180;

// The tolerance suits values computed in double; callers comparing against rounded literals pass a
// wider one.
void expectNear(const Vec3& a, const Vec3& b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CircuitKit, ResistorBandsRoundToTwoDigitsAndAPower) {
    constexpr quint32 black = 0xFF1F2430, brown = 0xFF7B4A2A, red = 0xFFDC2626, orange = 0xFFF2650A,
                      yellow = 0xFFFACC15, violet = 0xFF7C3AED, gold = 0xFFC9A227;
    struct Case {
        double ohms;
        std::array<quint32, 4> colors;
    };
    // Two digits, then a power of ten: 4700 is 47 × 10², yellow, violet, red. 99.6 rounds up to
    // 100, so the digits become 10 and the power moves to 1. 4.7 is 47 × 10⁻¹, where gold is the
    // multiplier. 0.47 would need a smaller power but is held at gold too. Zero and NaN show black
    // bands.
    for (const Case& c :
         {Case{4700, {yellow, violet, red, gold}}, Case{10000, {brown, black, orange, gold}},
          Case{4.7, {yellow, violet, gold, gold}}, Case{99.6, {brown, black, brown, gold}},
          Case{0, {black, black, black, gold}}, Case{nan, {black, black, black, gold}},
          Case{0.47, {yellow, violet, gold, gold}}}) {
        SCOPED_TRACE(c.ohms);
        EXPECT_EQ(ResistorBands::of(c.ohms).colors(), c.colors);
    }
    // 2.2e12 is 22 × 10¹¹; the power is capped at 9, the last digit that has a colour.
    EXPECT_EQ(ResistorBands::of(2.2e12).multiplier, 9);
}

TEST(CircuitKit, ComponentValueUsesMetricPrefixes) {
    struct Case {
        const char* unit;
        double x;
        int decimals;
        const char* expected;
    };
    // Decimals are a maximum, since trailing zeros are dropped: 6 with one decimal prints as 6 V.
    // Values under 1 keep the plain unit, so 0.47 Ω does not become milliohms, and NaN prints a
    // dash but keeps the unit.
    for (const Case& c :
         {Case{"Ω", 1.5e6, 2, "1.5 MΩ"}, Case{"Ω", 10000, 2, "10 kΩ"}, Case{"Ω", 4700, 2, "4.7 kΩ"},
          Case{"µF", 100, 2, "100 µF"}, Case{"V", 6, 1, "6 V"}, Case{"V", 6.5, 1, "6.5 V"},
          Case{"V", nan, 2, "— V"}, Case{"Ω", 0.47, 2, "0.47 Ω"}}) {
        EXPECT_EQ(componentValue(QString::fromUtf8(c.unit), c.x, c.decimals),
                  QString::fromUtf8(c.expected));
    }
}

// Exactly 0.1 still counts as seconds. NaN does as well, because it never compares as below the
// limit.
TEST(CircuitKit, TimeUnitSwitchesToMillisecondsBelowATenthOfASecond) {
    EXPECT_EQ(circuitTimeUnit(0.1).unit, QStringLiteral("s"));
    EXPECT_EQ(circuitTimeUnit(0.1).factor, 1);
    EXPECT_EQ(circuitTimeUnit(0.0999).unit, QStringLiteral("ms"));
    EXPECT_EQ(circuitTimeUnit(0.0999).factor, 1000);
    EXPECT_EQ(circuitTimeUnit(nan).unit, QStringLiteral("s"));
}

TEST(CircuitKit, RoundCornersCutsEachBendIntoThreePoints) {
    const Vec3 a{0, 0, 0}, c{1, 0, 0}, b{1, 0, 1};
    EXPECT_EQ(CircuitKit::roundCorners({a, c}), (QList<Vec3>{a, c}));
    // A point on a straight line is no bend and passes through unchanged.
    EXPECT_EQ(CircuitKit::roundCorners({a, c, {2, 0, 0}}), (QList<Vec3>{a, c, {2, 0, 0}}));

    const QList<Vec3> bend = CircuitKit::roundCorners({a, c, b});
    ASSERT_EQ(bend.size(), 5);
    // The cut starts 0.15 before the corner and ends 0.15 after it. The middle point is the
    // midpoint of a quadratic curve that has the corner as its control: 0.25 × 0.85 + 0.5 × 1 +
    // 0.25 × 1 = 0.9625.
    expectNear(bend[1], {0.85, 0, 0});
    expectNear(bend[2], {0.9625, 0, 0.0375});
    expectNear(bend[3], {1, 0, 0.15});
    EXPECT_EQ(bend[4], b);

    // Here each leg is only 0.2 long, so the cut is limited to half a leg, 0.1. Two neighbouring
    // bends can then never overlap on the leg between them.
    const QList<Vec3> tight = CircuitKit::roundCorners({a, {0.2, 0, 0}, {0.2, 0, 0.2}});
    expectNear(tight[1], {0.1, 0, 0});
    // A repeated point drops its corner.
    EXPECT_EQ(CircuitKit::roundCorners({a, a, c}), (QList<Vec3>{a, c}));
}

// The end of one piece and the start of the next are the same point. Keeping both would leave a
// segment of zero length, which has no direction.
TEST(CircuitKit, JoinDropsRepeatedPoints) {
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    EXPECT_EQ(CircuitKit::join({{a, b}, {b, c}}), (QList<Vec3>{a, b, c}));
    EXPECT_EQ(CircuitKit::reversed({a, b, c}), (QList<Vec3>{c, b, a}));
}

TEST(CircuitKit, SupplyTerminalsMeetThePowerSupplyTips) {
    const Vec3 at{-2.2, 0.12, -0.9};
    // The terminals sit 0.45 to either side of the supply, 0.3 above it and 0.64 in front. The
    // path inside runs from minus to plus, so it can close a loop with the outer wires.
    expectNear(CircuitKit::supplyTerminal(at, true), {-1.75, 0.42, -0.26});
    expectNear(CircuitKit::supplyTerminal(at, false), {-2.65, 0.42, -0.26});
    const QList<Vec3> inside = CircuitKit::supplyInside(at);
    ASSERT_EQ(inside.size(), 4);
    expectNear(inside.first(), CircuitKit::supplyTerminal(at, false));
    expectNear(inside[1], {-2.65, 0.42, -0.7});
    expectNear(inside.last(), CircuitKit::supplyTerminal(at, true));
}

TEST(CircuitKit, TwoWayLeverRisesAndFallsOverItsDuration) {
    // Position 0 is open, with the lever raised by 35°. Its far end is at -0.4 along its own x
    // axis, which is why that point is transformed in these tests.
    CircuitSwitch lever = CircuitKit::switch2(0, MeshQuality::high);
    EXPECT_NEAR(lever.angle, -35 * degree, 1e-12);
    // Raised: the lever's far end sits above the pivot.
    EXPECT_GT(lever.lever->local.transformPoint({-0.4, 0, 0}).y, 0.3);

    // Half of the 0.2 s gives half the angle, as smoothstep(0.5) = 0.5. The update that arrives
    // still returns true and lands on exactly 0; the one after it reports no movement.
    lever.setPosition(1, 0.2);
    EXPECT_TRUE(lever.update(0.1));
    EXPECT_NEAR(lever.angle, -17.5 * degree, 1e-12); // smoothstep midpoint
    EXPECT_TRUE(lever.update(0.1));
    EXPECT_EQ(lever.angle, 0);
    EXPECT_FALSE(lever.update(0.1));
    expectNear(lever.lever->local.transformPoint({-0.4, 0, 0}), {-0.2, 0.155, 0});

    // A duration of zero jumps straight to the position, so nothing is left for update to do.
    lever.setPosition(0, 0);
    EXPECT_NEAR(lever.angle, -35 * degree, 1e-12);
    EXPECT_FALSE(lever.update(0.016));
}

TEST(CircuitKit, ThreeWayLeverPointsAtTheContactOfItsPosition) {
    CircuitSwitch lever = CircuitKit::switch3(2, MeshQuality::low);
    lever.root->setPosition(-1, 0.12, 1);
    expectNear(lever.pivotWorld(), {-0.8, 0.18, 1});
    // The contacts lie 0.4 from the pivot at 25° to either side: 0.4 cos 25° = 0.36252 and 0.4 sin
    // 25° = 0.16905. The wider tolerance matches these five decimals.
    expectNear(lever.contactWorld(1), {-1.16252, 0.18, 1.16905}, 1e-5);
    expectNear(lever.contactWorld(2), {-1.16252, 0.18, 0.83095}, 1e-5);
    for (const int position : {1, 2}) {
        lever.setPosition(position, 0);
        const Vec3 tip = lever.lever->local.transformPoint({-0.4, 0, 0});
        const Vec3 contact = CircuitSwitch::contactLocal(true, position);
        // Only x and z are compared, because the lever turns in the horizontal plane and its
        // height is not what is being tested.
        EXPECT_NEAR(tip.x, contact.x, 1e-12);
        EXPECT_NEAR(tip.z, contact.z, 1e-12);
    }
    EXPECT_EQ(treeIds(*lever.root),
              (QStringList{"switch", "switch.base", "switch.contact0", "switch.contact1",
                           "switch.contact2", "switch.lever"}));
}

TEST(CircuitKit, CapacitorGrowsWithItsCapacitanceAndGlowsWithCharge) {
    const CapacitorPart small = CircuitKit::capacitor(MeshQuality::high, 0.2);
    const CapacitorPart large = CircuitKit::capacitor(MeshQuality::high, 1000);
    EXPECT_DOUBLE_EQ(small.bodyHeight, 0.45); // raised to 1 µF
    EXPECT_DOUBLE_EQ(large.bodyHeight, 0.69);
    CapacitorPart part = CircuitKit::capacitor(MeshQuality::high, 100);
    part.setGlow(0.7);
    EXPECT_EQ(part.top->material->emissive, 0xFF93C5FDU);
    EXPECT_DOUBLE_EQ(part.top->material->emissiveStrength, 0.7);
    // Infinity turns the glow off instead of being limited to 1, unlike the finite 3 below.
    for (const double g : {nan, std::numeric_limits<double>::infinity(), -2.0}) {
        part.setGlow(g);
        EXPECT_EQ(part.top->material->emissiveStrength, 0);
    }
    part.setGlow(3);
    EXPECT_EQ(part.top->material->emissiveStrength, 1);
}

TEST(CircuitKit, ResistorBandsAreTheColourCode) {
    const SceneNodePtr resistor = CircuitKit::resistor(MeshQuality::high, 4700);
    EXPECT_EQ(treeIds(*resistor), (QStringList{"resistor", "resistor.body", "resistor.band0",
                                               "resistor.band1", "resistor.band2", "resistor.band3",
                                               "resistor.lead_a", "resistor.lead_b"}));
    // Child 2 is the second band, since the body comes first; it shows the 7 of 4700. Child 6 is
    // the second lead, the last in the list above.
    EXPECT_EQ(resistor->children[2]->material->color, 0xFF7C3AED); // violet
    // Leads end at ±0.45 along x.
    const SceneNodePtr lead = resistor->children[6];
    const Aabb b = lead->mesh->bounds();
    // The lead's mesh stands along y, so the top of its bounds, taken through the local transform,
    // gives the end of the wire.
    EXPECT_NEAR(lead->local.transformPoint({0, b.max.y, 0}).x, 0.45, 1e-6);
}

TEST(CircuitKit, LampBrightnessDrivesFilamentHaloAndBulb) {
    Lamp lamp = CircuitKit::lamp(MeshQuality::high);
    Scene3D scene;
    // The filament and the halo are a polyline and a particle set, which the scene keeps in
    // separate lists. That is why the lamp has to be attached, and why placing it must move their
    // points as well.
    lamp.attach(scene);
    lamp.place(2, 0.12, 0);
    EXPECT_EQ(scene.polylines.size(), 1);
    EXPECT_EQ(scene.particles.size(), 1);
    EXPECT_EQ(lamp.halo->count, 0);
    expectNear(lamp.filament->points[0], {2 - 0.08, 0.57, 0});

    // Very low brightness draws no halo at all rather than a nearly transparent one.
    lamp.setBrightness(0.005);
    EXPECT_EQ(lamp.halo->count, 0);
    lamp.setBrightness(1);
    EXPECT_EQ(lamp.halo->count, 1);
    EXPECT_DOUBLE_EQ(lamp.halo->size, 0.6);
    // 0.45 × 255 = 114.75, rounded to 115.
    EXPECT_EQ(lamp.halo->color >> 24, 115U); // alpha 0.45
    EXPECT_EQ(lamp.filament->color, 0xFFFFF3B0U);
    EXPECT_DOUBLE_EQ(lamp.bulb->material->emissiveStrength, 0.6);
    EXPECT_NEAR(lamp.halo->positions[1], 0.61, 1e-6);

    // NaN is treated as off: the filament returns to its grey and the halo disappears.
    lamp.setBrightness(nan);
    EXPECT_EQ(lamp.filament->color, 0xFF6B7280U);
    EXPECT_EQ(lamp.halo->count, 0);
}

TEST(ElectronFlow, ThirtyTwoElectronsEvenlySpacedAlongTheClosedLoop) {
    // A square of side 1 given open: the flow closes it.
    ElectronFlow flow({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    EXPECT_DOUBLE_EQ(flow.totalLength(), 4);
    EXPECT_EQ(flow.loop().size(), 5);
    const float* positions = flow.particles->positions.data();
    // The argument is a fraction of the loop, not a length: 0.25 of 4 moves each electron by 1.
    // advance only changes the phase; the buffer is written by sync.
    flow.advance(0.25);
    flow.sync();
    EXPECT_EQ(flow.particles->count, 32);
    EXPECT_EQ(flow.particles->positions.data(), positions); // written in place
    // Electron i sits at arc length 4 (i / 32 + 0.25): the first one at the loop's second corner.
    EXPECT_FLOAT_EQ(flow.particles->positions[0], 1);
    EXPECT_FLOAT_EQ(flow.particles->positions[2], 0);
    // fmod brings electrons past the end back to the start: number 24 is at 0.75 + 0.25 = 1, which
    // becomes 0. Positions are stored as floats, hence the float comparison.
    for (int i = 0; i < 32; ++i) {
        Vec3 expected;
        flow.pointAt(expected, 4.0 * (std::fmod(i / 32.0 + 0.25, 1.0)));
        EXPECT_FLOAT_EQ(flow.particles->positions[i * 3], static_cast<float>(expected.x));
        EXPECT_FLOAT_EQ(flow.particles->positions[i * 3 + 2], static_cast<float>(expected.z));
        EXPECT_EQ(flow.particles->colors[i], 0U);
    }
}

TEST(ElectronFlow, PhaseWrapsAndSurvivesALoopChange) {
    ElectronFlow flow({{0, 0, 0}, {2, 0, 0}});
    flow.advance(0.1);
    // 0.1 - 0.3 = -0.2 wraps to 0.8, so the phase stays between 0 and 1 when the current reverses.
    // A NaN step is ignored.
    flow.advance(-0.3);
    EXPECT_NEAR(flow.phase(), 0.8, 1e-12);
    flow.advance(nan);
    EXPECT_NEAR(flow.phase(), 0.8, 1e-12);
    // The phase is a fraction, so it carries over although the loop's length changes from 4 to 6.
    flow.setLoop({{0, 0, 0}, {0, 0, 3}, {0, 0, 0}});
    EXPECT_NEAR(flow.phase(), 0.8, 1e-12);
    EXPECT_EQ(flow.loop().size(), 3); // already closed

    Vec3 p;
    flow.pointAt(p, 7.5); // 7.5 mod 6 = 1.5
    expectNear(p, {0, 0, 1.5});
    // Negative lengths count back from the end: -1 is 5 along a loop of 6, which is 2 into the
    // return leg, at z = 1.
    flow.pointAt(p, -1);
    expectNear(p, {0, 0, 1});

    // A flow without a loop has no length to divide by, yet it must still write 32 valid
    // positions. Index 30 is the x of electron 10.
    ElectronFlow empty;
    empty.sync();
    EXPECT_EQ(empty.particles->count, 32);
    EXPECT_EQ(empty.particles->positions[30], 0);
}

} // namespace
