/*
 * Builds the glass pieces and moves their liquids. Round walls are turned from profiles of
 * (radius, height) points, and the liquids of beaker, flask and burette are 0.003 narrower than
 * the bore so that the two surfaces do not coincide. The movable columns are meshes one unit tall
 * whose y scale is the height shown, so a new reading needs only a transform; the flask's liquid
 * changes shape with its level and needs a new mesh. Scale marks and setters rest on the same
 * heights and must change together.
 */
#include "lab3d/experiments/kit/glassware.h"

#include "lab3d/engine/mesh_builder.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/kit_nodes.h"

#include <QList>
#include <QPointF>

#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

using parts::node;
using parts::rod;

MeshPtr lathe(const QList<QPointF>& profile, MeshQuality q, int seg = 32) {
    return MeshBuilder::lathe(profile, {.q = q, .seg = seg});
}

// NaN → 0, then into [lo, hi].
double clampOrZero(double x, double lo, double hi) {
    // std::clamp would hand NaN straight back, so it is replaced first. The substitute zero is
    // clamped too, which keeps the result in range even where the range excludes 0. Infinities end
    // at the nearer bound.
    return std::isnan(x) ? std::clamp(0.0, lo, hi) : std::clamp(x, lo, hi);
}

void addTick(std::vector<float>& pairs, double x0, double x1, double y, double z) {
    pairs.insert(pairs.end(),
                 {static_cast<float>(x0), static_cast<float>(y), static_cast<float>(z),
                  static_cast<float>(x1), static_cast<float>(y), static_cast<float>(z)});
}

} // namespace

void BeakerLiquid::setLevel(double height) {
    // The liquid's base sits at 0.036, just above the beaker's inner floor at 0.035, so a surface
    // at 0.3 gives a scale of 0.264. Only the lower end is limited here; the caller keeps the
    // height under the rim at 0.85.
    const double h = height - 0.036;
    // NaN leaves the same sliver as an empty beaker rather than a broken transform.
    node->setTRS({.position = {0, 0.036, 0}, .scale = {1, h > 0.001 ? h : 0.001, 1}});
}

void BeakerLiquid::setColor(quint32 color, double opacity) {
    if (node->material) {
        node->material = node->material->copyWith({.color = color, .opacity = opacity});
    }
}

Burette::Burette(SceneNodePtr root, SceneNodePtr liquid, SceneNodePtr tap)
    : KitPart(std::move(root))
    , liquid(std::move(liquid))
    , tap(std::move(tap)) {}

void Burette::setFill(double fraction) {
    const double f = clampOrZero(fraction, 0, 1);
    // An empty column is hidden, because the smallest scale of 0.001 would still leave a thin
    // disc.
    liquid->visible = f > 0.0005;
    // Four units span the whole scale: at 0.5 the surface stands at 0.55 + 2 = 2.55, level with
    // the 25 mL mark.
    liquid->setTRS({.position = {0, 0.55, 0}, .scale = {1, std::max(4 * f, 0.001), 1}});
}

void Burette::setOpen(bool open) {
    // The tap node is created without a position and gets its height here, so a new burette needs
    // this call even to be shown closed. Closed, the handle lies along x; open, a quarter turn
    // lays it along z.
    tap->setTRS({.position = {0, 0.44, 0}, .yaw = open ? std::numbers::pi / 2 : 0.0});
}

Thermometer::Thermometer(SceneNodePtr root, SceneNodePtr column)
    : KitPart(std::move(root))
    , column(std::move(column)) {}

void Thermometer::setTemperature(double celsius) {
    column->setTRS({.scale = {1, heightFor(celsius), 1}});
}

double Thermometer::heightFor(double celsius) {
    // Maps the 120 degrees of the scale onto 1.7 units, starting 0.15 above the base: −10 gives
    // 0.15, 20 gives 0.575 and 110 gives 1.85. Readings beyond the scale stay at its ends.
    return (clampOrZero(celsius, -10, 110) + 10) * 1.7 / 120 + 0.15;
}

SceneNodePtr Glassware::beaker(MeshQuality quality, BeakerOptions options) {
    // The profile runs out along the underside, up the outer wall, over the rim at 0.85 and down
    // the inner wall to the floor at 0.035. BeakerLiquid relies on that floor and on the inner
    // radius of 0.525.
    return node(options.id,
                lathe({{0, 0},
                       {0.53, 0},
                       {0.55, 0.02},
                       {0.55, 0.85},
                       {0.525, 0.85},
                       {0.525, 0.035},
                       {0, 0.035}},
                      quality),
                KitLooks::glass());
}

BeakerLiquid Glassware::beakerLiquid(quint32 color, MeshQuality quality, double opacity,
                                     BeakerLiquidOptions options) {
    BeakerLiquid liquid{node(options.id, lathe({{0, 0}, {0.522, 0}, {0.522, 1}, {0, 1}}, quality),
                             KitLooks::liquid(color, opacity))};
    // The mesh is one unit tall, higher than the beaker, so it needs a level before it is first
    // drawn.
    liquid.setLevel(0.3);
    return liquid;
}

SceneNodePtr Glassware::erlenmeyer(MeshQuality quality) {
    // Outer wall first, then back down the inside. The inner slope from (0.15, 0.85) to (0.565,
    // 0.12) is repeated as numbers in erlenmeyerLiquid, so both must change together.
    return node(QStringLiteral("flask"),
                lathe({{0, 0},
                       {0.58, 0},
                       {0.6, 0.03},
                       {0.6, 0.1},
                       {0.18, 0.82},
                       {0.16, 0.88},
                       {0.16, 1.12},
                       {0.19, 1.14},
                       {0.19, 1.17},
                       {0.14, 1.17},
                       {0.14, 0.89},
                       {0.15, 0.85},
                       {0.565, 0.12},
                       {0.565, 0.04},
                       {0, 0.04}},
                      quality),
                KitLooks::glass());
}

MeshPtr Glassware::erlenmeyerLiquid(MeshQuality quality, double level) {
    // The lower limit keeps the surface above the liquid's base at 0.041; the upper one keeps it
    // below 0.85, where the sloping wall ends.
    const double y = std::isnan(level) ? 0.05 : std::clamp(level, 0.05, 0.8);
    // Above 0.12 the wall narrows by 0.415 over a rise of 0.73. A level of 0.485 is halfway up, so
    // the radius is 0.565 − 0.2075 − 0.003 = 0.3545. At 0.12 the formula gives 0.562, which meets
    // the straight part without a step.
    if (y > 0.12) {
        // Just inside the sloping wall.
        const double r = 0.565 - (y - 0.12) * 0.415 / 0.73 - 0.003;
        return lathe({{0, 0.041}, {0.562, 0.041}, {0.562, 0.12}, {r, y}, {0, y}}, quality);
    }
    return lathe({{0, 0.041}, {0.562, 0.041}, {0.562, y}, {0, y}}, quality);
}

Burette Glassware::burette(MeshQuality quality) {
    auto root = SceneNode::create({.id = QStringLiteral("burette")});
    root->add(node(QStringLiteral("burette.tip"),
                   MeshBuilder::cylinder(12, 0.35, 0.012, 0.035, {.q = quality}),
                   KitLooks::glass()));
    root->add(
            node(QStringLiteral("burette.barrel"), rod(12, 0.18, 0.05, quality), KitLooks::glass()))
        ->setPosition(0, 0.35, 0);
    auto tap = root->add(node(QStringLiteral("burette.tap"),
                              MeshBuilder::box(0.32, 0.05, 0.07, {.centered = true}),
                              KitLooks::plastic(0xFF2563EB)));
    root->add(node(QStringLiteral("burette.tube"),
                   lathe({{0.075, 0.53}, {0.09, 0.53}, {0.09, 4.73}, {0.075, 4.73}}, quality, 20),
                   KitLooks::glass()));
    auto liquid = root->add(node(QStringLiteral("burette.liquid"), rod(16, 1, 0.072, quality),
                                 KitLooks::liquid(0xFF8B7CF0, 0.35)));

    Burette part(root, liquid, tap);
    // Unit-tall liquid and unplaced tap both get their first transforms from these two calls.
    part.setFill(1);
    part.setOpen(false);

    // 0 mL at the top: the scale reads what has run out.
    std::vector<float> ticks;
    ticks.reserve(51 * 6);
    for (int i = 0; i <= 50; ++i) {
        // One tick per mL, 0.08 apart, with a longer one at every fifth. The marks run from 4.55
        // down to 0.55, the same span setFill covers, and stand 0.001 in front of the tube's outer
        // radius of 0.09.
        addTick(ticks, 0, i % 5 == 0 ? 0.12 : 0.06, 4.55 - 0.08 * i, 0.091);
    }
    part.addLines(ticks, kitScaleColor);
    for (int i = 0; i <= 50; i += 10) {
        part.addLabel({0.2, 4.55 - 0.08 * i, 0.09}, QString::number(i), kitScaleFontSize);
    }
    return part;
}

Thermometer Glassware::thermometer(MeshQuality quality) {
    auto root = SceneNode::create({.id = QStringLiteral("thermometer")});
    root->add(
        node(QStringLiteral("thermometer.rod"), rod(12, 2, 0.04, quality), KitLooks::glass()));
    root->add(node(QStringLiteral("thermometer.bulb"),
                   MeshBuilder::uvSphere(quality, 0.065, {.heightSeg = 8, .widthSeg = 12}),
                   KitLooks::glass()));
    root->add(node(QStringLiteral("thermometer.strip"), MeshBuilder::box(0.05, 1.8, 0.01),
                   KitLooks::plastic(0xFFF3F5F8)))
        ->setPosition(0, 0.1, -0.03);
    auto column = root->add(node(QStringLiteral("thermometer.column"), rod(8, 1, 0.015, quality),
                                 KitLooks::matte(0xFFE11D48)));

    Thermometer part(root, column);
    part.setTemperature(20);

    std::vector<float> ticks;
    ticks.reserve(13 * 6);
    for (int t = -10; t <= 110; t += 10) {
        // Taking the heights from heightFor keeps marks and column in agreement. The ticks start
        // just outside the rod's radius of 0.04.
        addTick(ticks, 0.042, 0.09, Thermometer::heightFor(t), 0);
    }
    part.addLines(ticks, kitScaleColor);
    for (int t : {0, 50, 100}) {
        part.addLabel({0.16, Thermometer::heightFor(t), 0}, QString::number(t), kitScaleFontSize);
    }
    return part;
}

GasCylinder Glassware::gradCylinderInverted(MeshQuality quality) {
    // The profile returns to its first point, so the wall has thickness all round. The mouth is
    // open at y = 0 and the closed end lies between 2.27 and 2.3.
    GasCylinder part(node(
        QStringLiteral("cylinder"),
        lathe({{0.26, 0}, {0.28, 0}, {0.28, 2.3}, {0, 2.3}, {0, 2.27}, {0.26, 2.27}, {0.26, 0}},
              quality, 24),
        KitLooks::glass()));

    // Read downward from the closed top, where the gas collects.
    std::vector<float> ticks;
    ticks.reserve(11 * 6);
    for (int v = 0; v <= 250; v += 25) {
        // Zero lies on the inner face of the closed end and 250 at 0.15, just above the mouth; 100
        // falls at 2.27 − 0.848 = 1.422.
        addTick(ticks, 0, v % 50 == 0 ? 0.12 : 0.07, 2.27 - 2.12 * v / 250, 0.281);
    }
    part.addLines(ticks, kitScaleColor);
    for (int v = 0; v <= 250; v += 50) {
        part.addLabel({0.22, 2.27 - 2.12 * v / 250, 0.28}, QString::number(v), kitScaleFontSize);
    }
    return part;
}

Trough Glassware::trough() {
    auto root = SceneNode::create({.id = QStringLiteral("trough")});
    root->add(node(QStringLiteral("trough.glass"), MeshBuilder::box(1.8, 0.6, 1.2, {.seg = 2}),
                   KitLooks::glass(KitLooks::glassColor, 0.14, true)));
    // The water is 0.06 smaller than the glass in width and depth, which leaves 0.03 free at each
    // side, and it is lifted by 0.01 to keep its underside off the trough's.
    root->add(node(QStringLiteral("trough.water"), MeshBuilder::box(1.74, 0.46, 1.14, {.seg = 2}),
                   KitLooks::liquid(0x59CFE3F5, 0.3)))
        ->setPosition(0, 0.01, 0);
    return Trough{root};
}

SceneNodePtr Glassware::fluidTube(MeshQuality quality) {
    auto root = SceneNode::create({.id = QStringLiteral("tube")});
    root->add(node(QStringLiteral("tube.base"), MeshBuilder::box(1.2, 0.2, 1.2, {.seg = 2}),
                   KitLooks::plastic(0xFF1F2430)));
    // The tube starts at 0.2, the height of the base it stands on.
    root->add(node(QStringLiteral("tube.glass"),
                   lathe({{0.38, 0.2}, {0.42, 0.2}, {0.42, 5.6}, {0.38, 5.6}}, quality, 28),
                   KitLooks::glass()));
    return root;
}

} // namespace orva::experiments
