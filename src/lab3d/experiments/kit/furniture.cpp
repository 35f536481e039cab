/*
 * Assembles lab furniture from primitive meshes: clamps, stands, bottles, a hot plate and boxes
 * with an LCD. Each builder makes a root node, adds named children placed in the root's frame, and
 * returns either the bare root or a part that also keeps the nodes and labels to be changed later.
 * Child ids are the root's id plus a suffix, so two pieces built with the same id also share their
 * child ids.
 */
#include "lab3d/experiments/kit/furniture.h"

#include "lab3d/engine/mesh_builder.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/kit_nodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace orva::experiments {

using namespace lab3d;

namespace {

using parts::node;
using parts::quarterTurn;
using parts::rod;

constexpr quint32 darkPlastic = 0xFF2B3140;
constexpr quint32 steel = 0xFFD9DEE5;
constexpr quint32 heatOrange = 0xFFF97316;
constexpr double narrowValueFontSize = 14; // fits seven LCD characters on a 0.64-wide panel

// A panel facing the viewer: a flat plane stood upright so that it faces +Z.
SceneNodePtr frontQuad(const QString& id, double w, double h, const LabMaterial& material,
                       double depthBias, const Vec3& at) {
    auto quad = SceneNode::create({.id = id,
                                   .mesh = MeshBuilder::plane(2, 2, w, h),
                                   .material = material,
                                   .depthBias = depthBias});
    quad->setTRS({.position = at, .pitch = quarterTurn});
    return quad;
}

QString sub(const QString& id, const char* suffix) {
    return id + QLatin1Char('.') + QLatin1String(suffix);
}

} // namespace

// In the constructor body heater and knob name the moved-from parameters, not the members, so code
// added there must write this->heater. The display starts empty.
HotPlate::HotPlate(SceneNodePtr root, const Vec3& displayAnchor, SceneNodePtr heater,
                   SceneNodePtr knob)
    : KitPart(std::move(root))
    , heater(std::move(heater))
    , knob(std::move(knob)) {
    display = addLabel(displayAnchor, QString(), 12, {.style = LabelStyle::lcd});
}

void HotPlate::setHeat(double heat) {
    // NaN is caught first because std::clamp would return it unchanged; an infinite heat, by
    // contrast, clamps to 1 and glows fully.
    const double strength = std::isnan(heat) ? 0.0 : std::clamp(heat, 0.0, 1.0);
    // The list holds copies of the two pointers, which is enough because the new material is
    // written to the node they point to.
    for (const SceneNodePtr& glowing : {heater, knob}) {
        if (glowing->material) {
            glowing->material =
                glowing->material->copyWith({.emissive = heatOrange, .emissiveStrength = strength});
        }
    }
}

LcdMeter::LcdMeter(SceneNodePtr root, const Vec3& headerAnchor, const QString& headerText,
                   SceneNodePtr panel, const Vec3& valueAnchor, LcdMeterOptions options)
    : KitPart(std::move(root))
    , panel(std::move(panel)) {
    header = addLabel(headerAnchor, headerText, options.headerFontSize, {.color = lcdGreen});
    value =
        addLabel(valueAnchor, options.valueText, options.valueFontSize, {.style = LabelStyle::lcd});
}

// Works in plan view: the y of both points is the world z. The root stands at from, so the
// children use offsets dx and dz. From (0, 0) to (0.6, 0.8) the length is 1, the direction (0.6,
// 0.8), the arm 0.9 and the yaw about -53 degrees.
SceneNodePtr Furniture::clamp(const QString& id, const QPointF& from, const QPointF& to,
                              double height) {
    const double dx = to.x() - from.x();
    const double dz = to.y() - from.y();
    const double length = std::hypot(dx, dz);
    // Coinciding points have no direction, so +X is used instead of dividing by zero.
    const double ux = length > 0 ? dx / length : 1;
    const double uz = length > 0 ? dz / length : 0;
    // The arm ends 0.1 short of the held point but never shrinks below 0.05: a length of 0.12
    // gives 0.05, not 0.02.
    const double arm = length - 0.1 > 0.05 ? length - 0.1 : 0.05;
    const double yaw = std::atan2(-uz, ux); // turns +X toward the held object

    auto root = SceneNode::create({.id = id});
    root->setPosition(from.x(), height, from.y());
    root->add(node(sub(id, "boss"), MeshBuilder::box(0.24, 0.24, 0.24, {.centered = true}),
                   KitLooks::plastic(darkPlastic)));
    // A rod is built along +Y. The roll lays it along +X and the yaw then swings it toward the
    // held object, which is why yaw is measured from +X.
    root->add(node(sub(id, "arm"), rod(10, arm, 0.035), KitLooks::metal(steel)))
        ->setTRS({.yaw = yaw, .roll = -quarterTurn});
    for (const auto& [suffix, s] : {std::pair{"jaw_a", 1.0}, std::pair{"jaw_b", -1.0}}) {
        // (-uz, ux) is the direction turned by a right angle in plan, so s puts one jaw 0.06 to
        // each side of the held point. In the example above the jaws stand at (0.552, 0.836) and
        // (0.648, 0.764).
        root->add(node(sub(id, suffix), MeshBuilder::box(0.06, 0.2, 0.16, {.centered = true}),
                       KitLooks::plastic(darkPlastic)))
            ->setTRS({.position = {dx - 0.06 * s * uz, 0, dz + 0.06 * s * ux}, .yaw = yaw});
    }
    // The knob sits behind the boss, 0.12 being half the boss's width, and the opposite roll
    // points it away from the held object.
    root->add(node(sub(id, "knob"), rod(12, 0.06, 0.08), KitLooks::plastic(0xFF2563EB)))
        ->setTRS({.position = {-0.12 * ux, 0, -0.12 * uz}, .yaw = yaw, .roll = quarterTurn});
    return root;
}

SceneNodePtr Furniture::stand(const QPointF& baseAt, const QString& id, const QPointF& rodAt,
                              StandOptions options) {
    auto root = SceneNode::create({.id = id});
    root->add(node(sub(id, "base"),
                   MeshBuilder::box(options.baseW, 0.12, options.baseD, {.seg = 4}),
                   KitLooks::plastic(0xFF1F2430)))
        ->setPosition(baseAt.x(), 0, baseAt.y());
    // The rod starts at 0.12, the height of the base, and has its own plan position, so it need
    // not stand at the base's centre.
    root->add(node(sub(id, "rod"), rod(16, options.rodH, 0.06), KitLooks::metal(steel)))
        ->setPosition(rodAt.x(), 0.12, rodAt.y());
    return root;
}

SceneNodePtr Furniture::bottle(quint32 capColor, const QString& id) {
    auto root = SceneNode::create({.id = id});
    // The profile goes out along the bottom, up the outside to the neck, then back down the inside
    // to the axis, which gives the glass real thickness: 0.02 at the floor and between radii 0.18
    // and 0.16.
    root->add(node(sub(id, "body"),
                   MeshBuilder::lathe({{0, 0},
                                       {0.18, 0},
                                       {0.18, 0.34},
                                       {0.1, 0.42},
                                       {0.08, 0.42},
                                       {0.08, 0.36},
                                       {0.16, 0.3},
                                       {0.16, 0.02},
                                       {0, 0.02}},
                                      {.seg = 20}),
                   KitLooks::glass(0xFFB45309, 0.35)));
    // Radius 0.155 and a start at 0.025 keep the liquid 0.005 clear of the inner wall and floor,
    // so the surfaces do not coincide and flicker.
    root->add(node(sub(id, "liquid"), rod(20, 0.22, 0.155), KitLooks::liquid(0x59CFE3F5, 0.35)))
        ->setPosition(0, 0.025, 0);
    root->add(node(sub(id, "cap"), rod(16, 0.12, 0.1), KitLooks::plastic(capColor)))
        ->setPosition(0, 0.42, 0);
    return root;
}

HotPlate Furniture::hotPlate() {
    auto root = SceneNode::create({.id = QStringLiteral("hot_plate")});
    root->add(node(QStringLiteral("hot_plate.body"), MeshBuilder::box(1.6, 0.35, 1.4, {.seg = 2}),
                   KitLooks::plastic(darkPlastic)));
    root->add(
            node(QStringLiteral("hot_plate.top"), rod(32, 0.03, 0.62), KitLooks::metal(0xFF4B5563)))
        ->setPosition(0, 0.35, 0);
    auto heater =
        root->add(node(QStringLiteral("hot_plate.heater"), MeshBuilder::torus(8, 40, 0.45, 0.02),
                       KitLooks::matte(heatOrange)));
    // The disc covers heights 0.35 to 0.38, so a ring centred at 0.385 lies partly sunk in it and
    // still shows above.
    heater->setPosition(0, 0.385, 0);
    auto knob = root->add(
        node(QStringLiteral("hot_plate.knob"), rod(14, 0.08, 0.12), KitLooks::plastic(0xFF1F2430)));
    // The pitch turns the rod's axis from +Y to +Z, so the knob sticks out of the front toward the
    // viewer.
    knob->setTRS({.position = {0.45, 0.17, 0.7}, .pitch = quarterTurn});
    root->add(frontQuad(QStringLiteral("hot_plate.lcd"), 0.7, 0.18, KitLooks::glow(lcdGreen), -0.75,
                        {-0.35, 0.18, 0.705}));
    return HotPlate(root, {-0.35, 0.18, 0.72}, heater, knob);
}

LcdMeter Furniture::lcdMeter(const QString& header, const QString& id, LcdMeterSize size) {
    const double w = size.w, h = size.h, d = size.d;
    auto root = SceneNode::create({.id = id});
    // Heights on the front are measured down from the top edge h, so a taller meter only gains
    // space below. The buttons, of radius 0.05, are centred at h - 0.88, so h must exceed 0.93 to
    // keep them above the base.
    root->add(node(sub(id, "body"), MeshBuilder::box(w, h, d, {.seg = 2}),
                   KitLooks::plastic(darkPlastic)));
    // Bezel, panel and value label step forward by 0.01 each, at d / 2 + 0.02, 0.03 and 0.04, and
    // the panel has the larger bias; this order keeps the reading in front.
    root->add(frontQuad(sub(id, "bezel"), w - 0.12, 0.62, KitLooks::plastic(0xFF0E1726), -0.5,
                        {0, h - 0.43, d / 2 + 0.02}));
    auto panel = root->add(frontQuad(sub(id, "panel"), w - 0.16, 0.34, KitLooks::glow(lcdGreen),
                                     -0.75, {0, h - 0.38, d / 2 + 0.03}));
    for (int i = 0; i < 3; ++i) {
        root->add(node(id + QStringLiteral(".button") + QString::number(i), rod(10, 0.02, 0.05),
                       KitLooks::plastic(0xFF111827)))
            ->setTRS({.position = {(i - 1) * 0.22, h - 0.88, d / 2}, .pitch = quarterTurn});
    }
    // A narrower panel cannot hold a 20-px reading such as "47.2 mA" under the circuit cameras:
    // the digits run off both ends onto the dark bezel.
    const LcdMeterOptions options{.valueFontSize = w < LcdMeterSize{}.w
                                                       ? narrowValueFontSize
                                                       : LcdMeterOptions{}.valueFontSize};
    return LcdMeter(root, {0, h - 0.01, d / 2 + 0.03}, header, panel, {0, h - 0.38, d / 2 + 0.04},
                    options);
}

LcdMeter Furniture::powerSupply() {
    const QString id = QStringLiteral("supply");
    auto root = SceneNode::create({.id = id});
    root->add(node(sub(id, "body"), MeshBuilder::box(1.5, 1, 1.1, {.seg = 2}),
                   KitLooks::plastic(darkPlastic)));
    auto panel = root->add(
        frontQuad(sub(id, "panel"), 0.9, 0.3, KitLooks::glow(lcdGreen), -0.75, {0, 0.68, 0.56}));
    // Terminals point toward the viewer; the circuit's leads meet their tips.
    for (const auto& [suffix, color, x] :
         {std::tuple{"plus", 0xFFDC2626U, 0.45}, std::tuple{"minus", 0xFF111827U, -0.45}}) {
        // With a length of 0.12 from z = 0.55 the tips end at z = 0.67. CircuitKit::supplyTerminal
        // tells where the leads meet them, so a terminal moved here must be moved there too.
        root->add(node(sub(id, suffix), rod(10, 0.12, 0.06), KitLooks::plastic(color)))
            ->setTRS({.position = {x, 0.3, 0.55}, .pitch = quarterTurn});
    }
    // The first reading matches the 6 V at which circuitEmfParam starts; an experiment with
    // another e.m.f. has to set the value label itself.
    return LcdMeter(
        // The header sits on the body's top edge, as on the meters: lower, it runs into the value.
        root, {0, 0.99, 0.57}, QStringLiteral("E"), panel, {0, 0.68, 0.58},
        {.headerFontSize = 12, .valueFontSize = 18, .valueText = QStringLiteral("6.0 V")});
}

} // namespace orva::experiments
