/*
 * Assembles the circuit bench out of simple meshes: board, wires, switches and components, along
 * with the value texts, labels and camera that go with them. Each component is a root node whose
 * children carry ids prefixed with its own, and some come back as handles to the parts. Resistor
 * bands and capacitor size are fixed from the value given at build time. Wire paths are polylines:
 * join() links pieces, roundCorners() softens the bends, and wire() sweeps a tube along the
 * result.
 */
#include "lab3d/experiments/kit/circuit_kit.h"

#include "lab3d/engine/helix_mesh.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/kit_nodes.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

using parts::node;
using parts::quarterTurn;
using parts::rod;

constexpr quint32 gold = 0xFFC9A227;
constexpr std::array<quint32, 10> digitColors{0xFF1F2430, 0xFF7B4A2A, 0xFFDC2626, 0xFFF2650A,
                                              0xFFFACC15, 0xFF16A34A, 0xFF2563EB, 0xFF7C3AED,
                                              0xFF9CA3AF, 0xFFF9FAFB};

// The circuit's finishes: matte and metal share a white rim of power 2.5.
LabMaterial matte(quint32 color) {
    return KitLooks::plastic(color);
}
LabMaterial metal(quint32 color) {
    return KitLooks::metal(color);
}
const LabMaterial darkHousing = KitLooks::plastic(0xFF2B3140);
const LabMaterial brightMetal = KitLooks::metal(0xFFD9DEE5);
const LabMaterial brass = KitLooks::metal(0xFFC9A227);

QString sub(const QString& id, const QString& suffix) {
    return id + QLatin1Char('.') + suffix;
}

// A rod from x0 to x1 along +x (a cylinder rolled by −90° turns +y into +x).
SceneNodePtr rodAlongX(const QString& id, int segments, double x0, double x1, double radius,
                       const LabMaterial& material, MeshQuality quality) {
    auto n = node(id, rod(segments, x1 - x0, radius, quality), material);
    n->setTRS({.position = {x0, 0, 0}, .roll = -quarterTurn});
    return n;
}

CircuitSwitch buildSwitch(int position, MeshQuality quality, bool threeWay) {
    const QString id = QStringLiteral("switch");
    auto root = SceneNode::create({.id = id});
    root->add(node(sub(id, QStringLiteral("base")),
                   MeshBuilder::box(0.5, 0.08, threeWay ? 0.44 : 0.3), darkHousing));
    QList<Vec3> contacts{CircuitSwitch::pivotLocal, CircuitSwitch::contactLocal(threeWay, 1)};
    if (threeWay)
        contacts.append(CircuitSwitch::contactLocal(true, 2));
    for (qsizetype k = 0; k < contacts.size(); ++k) {
        root->add(node(id + QStringLiteral(".contact") + QString::number(k),
                       rod(10, 0.06, 0.04, quality), brass))
            ->setPosition(contacts[k].x, 0.08, contacts[k].z);
    }
    // The mesh is shifted rather than the node: the 0.42 box then spans x from −0.41 to 0.01, so
    // turning the node swings the lever about its end, not its middle.
    auto lever = root->add(node(sub(id, QStringLiteral("lever")),
                                MeshBuilder::box(0.42, 0.03, 0.06, {.centered = true})
                                    ->transformed(Mat4::translation({-0.2, 0, 0})),
                                brightMetal));
    return CircuitSwitch(root, lever, threeWay, position);
}

} // namespace

// Takes two significant digits and a power of ten: 4700 gives e = 3 and v = 47, so digits 4 and 7
// with multiplier 2. For 4.7 the multiplier is −1. Zero, negative, NaN and infinite values return
// the default bands.
ResistorBands ResistorBands::of(double resistance) {
    if (!(resistance > 0) || !std::isfinite(resistance))
        return {};
    int e = static_cast<int>(std::floor(std::log(resistance) / std::log(10.0)));
    int v = static_cast<int>(std::round(resistance / std::pow(10.0, e - 1)));
    // Rounding can reach 100: 996 gives e = 2 and v = 100, which becomes 10 with e = 3. The same
    // step corrects a logarithm that lands just under a whole power, as it can for 1000.
    if (v > 99) {
        v = 10;
        e += 1;
    } else if (v < 10) {
        v *= 10;
        e -= 1;
    }
    return {v / 10, v % 10, std::clamp(e - 1, -1, 9)};
}

std::array<quint32, 4> ResistorBands::colors() const {
    auto digit = [](int d) { return digitColors[static_cast<std::size_t>(std::clamp(d, 0, 9))]; };
    // A negative multiplier means ×0.1 and is drawn gold, since the digit table has no entry for
    // it. 4700 comes out yellow, violet, red, gold.
    return {digit(first), digit(second), multiplier < 0 ? gold : digit(multiplier), gold};
}

QString componentValue(const QString& unit, double x, int decimals) {
    if (!std::isfinite(x))
        return LabFormat::dash + QLatin1Char(' ') + unit;
    double factor = 1;
    QString prefix;
    if (std::abs(x) >= 1e6) {
        factor = 1e-6;
        prefix = QStringLiteral("M");
    } else if (std::abs(x) >= 1e3) {
        factor = 1e-3;
        prefix = QStringLiteral("k");
    }
    QString text = LabFormat::fixed(decimals, x * factor);
    // Zeros are trimmed only behind a decimal point, else 100 would shrink to 1. With two decimals
    // 4700 becomes 4.70 and then 4.7 k; 5.00 loses its point as well.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char(' ') + prefix + unit;
}

CircuitTimeUnit circuitTimeUnit(double tau) {
    // A time constant under 0.1 s switches to milliseconds, with 1000 as the factor from seconds:
    // 0.05 s reads 50 ms. Exactly 0.1 s stays in seconds.
    if (10 * tau < 1)
        return {1000, QStringLiteral("ms")};
    return {1, QStringLiteral("s")};
}

LabParam circuitEmfParam() {
    return LabParam{.key = QStringLiteral("emf"),
                    .defaultValue = 6.0,
                    .min = 1.0,
                    .max = 12.0,
                    .step = 0.5,
                    .unit = QStringLiteral("V"),
                    .decimals = 1};
}

CameraPreset circuitCameraPreset() {
    return {.target = {0, 0.3, 0},
            .yawDeg = -15,
            .pitchDeg = 48,
            .distance = 7.6,
            .fovDeg = 40,
            .minYawDeg = -80,
            .maxYawDeg = 80,
            .minPitchDeg = 20,
            .maxPitchDeg = 85,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5,
            .autoRotateDegPerSec = 0};
}

// Uses the same default radius as wire(), so this path follows the centre line of the drawn tube.
QList<Vec3> CircuitWire::rounded() const {
    return CircuitKit::roundCorners(points);
}

LcdMeter CircuitKit::bench(Scene3D& scene, MeshQuality quality, const Vec3& supplyAt) {
    LabKit::floor(scene);
    scene.root->add(board(quality));
    LcdMeter supply = Furniture::powerSupply();
    supply.place(supplyAt.x, supplyAt.y, supplyAt.z);
    supply.attach(scene);
    return supply;
}

void CircuitKit::addWires(Scene3D& scene, const QList<CircuitWire>& wires, MeshQuality quality) {
    for (const CircuitWire& w : wires)
        scene.root->add(wire(w.id, w.points, w.color, quality, w.radius));
}

CameraPreset circuitCoverCamera() {
    const CameraPreset preset = circuitCameraPreset();
    return preset.copyWith({.pitchDeg = 50, .distance = preset.distance * 0.85});
}

std::shared_ptr<Label3D> circuitLabel(const Vec3& anchor) {
    return std::make_shared<Label3D>(Label3D{.anchor = anchor,
                                             .text = {},
                                             .style = LabelStyle::chip,
                                             .offset = {},
                                             .direction = Qt::LeftToRight,
                                             .visible = true,
                                             .occludable = false,
                                             .fontSize = 12});
}

SceneNodePtr CircuitKit::wire(const QString& id, const QList<Vec3>& points, quint32 color,
                              MeshQuality quality, double radius) {
    return node(id, MeshBuilder::tube(roundCorners(points), quality, radius, 6), matte(color));
}

// Replaces each bend with three points: one before the corner, one after, and between them the
// middle of the quadratic Bézier that has the corner as control. For (0,0,0), (1,0,0), (1,0,1) and
// radius 0.1 these are (0.9,0,0), (0.975,0,0.025) and (1,0,0.1). The first and last points are
// kept exactly, so wire ends stay on their terminals.
QList<Vec3> CircuitKit::roundCorners(const QList<Vec3>& points, double radius) {
    if (points.size() < 3)
        return points;
    QList<Vec3> out{points.constFirst()};
    for (qsizetype k = 1; k + 1 < points.size(); ++k) {
        const Vec3& p = points[k - 1];
        const Vec3& c = points[k];
        const Vec3& n = points[k + 1];
        const double inLength = (c - p).length();
        const double outLength = (n - c).length();
        // Guards the divisions below. An interior point that is doubled disappears in both copies,
        // so paths with repeated points should go through join() first.
        if (inLength < 1e-9 || outLength < 1e-9)
            continue;
        const Vec3 u = (c - p) / inLength;
        const Vec3 w = (n - c) / outLength;
        // Nearly straight, within about 0.8°: one point is enough.
        if (u.dot(w) > 0.9999) {
            out.append(c);
            continue;
        }
        // Half the shorter neighbour is the limit, so the cuts of two successive corners cannot
        // overlap on a short segment.
        const double t = std::min(radius, std::min(inLength, outLength) / 2);
        const Vec3 a = c - u * t;
        const Vec3 b = c + w * t;
        out.append(a);
        out.append(a * 0.25 + c * 0.5 + b * 0.25);
        out.append(b);
    }
    out.append(points.constLast());
    return out;
}

QList<Vec3> CircuitKit::join(const QList<QList<Vec3>>& pieces) {
    QList<Vec3> out;
    for (const QList<Vec3>& piece : pieces) {
        for (const Vec3& p : piece) {
            // Compares with the last point kept, so the shared end of two touching pieces appears
            // once. Pieces must run head to tail; a gap becomes a straight stretch.
            if (out.isEmpty() || (p - out.constLast()).length() >= 1e-6)
                out.append(p);
        }
    }
    return out;
}

QList<Vec3> CircuitKit::reversed(const QList<Vec3>& points) {
    return {points.crbegin(), points.crend()};
}

// The offsets count from the supply's own position, so pass the point that was given to bench().
Vec3 CircuitKit::supplyTerminal(const Vec3& at, bool plus) {
    return {at.x + (plus ? 0.45 : -0.45), at.y + 0.3, at.z + 0.64};
}

// Runs from minus to plus through the housing, so it closes a loop whose outer path goes from plus
// back to minus.
QList<Vec3> CircuitKit::supplyInside(const Vec3& at) {
    const Vec3 minus = supplyTerminal(at, false);
    const Vec3 plus = supplyTerminal(at, true);
    return {minus, {minus.x, minus.y, at.z + 0.2}, {plus.x, plus.y, at.z + 0.2}, plus};
}

CircuitSwitch CircuitKit::switch2(int position, MeshQuality quality) {
    return buildSwitch(position, quality, false);
}

CircuitSwitch CircuitKit::switch3(int position, MeshQuality quality) {
    return buildSwitch(position, quality, true);
}

CapacitorPart CircuitKit::capacitor(MeshQuality quality, double microfarads) {
    // Values under 1 µF count as 1, which keeps the logarithm from going negative; NaN is passed
    // through. Size then grows per decade: 1 µF gives h = 0.45 and r = 0.18, 100 µF gives 0.61 and
    // 0.26.
    const double c = std::isnan(microfarads) ? microfarads : std::max(microfarads, 1.0);
    const double a = std::log10(c);
    const double h = 0.45 + 0.08 * a;
    const double r = 0.18 + 0.04 * a;
    const QString id = QStringLiteral("capacitor");
    auto root = SceneNode::create({.id = id});
    root->add(node(
        sub(id, QStringLiteral("body")),
        MeshBuilder::cylinder(24, h, r, r, {.capBottom = false, .capTop = false, .q = quality}),
        matte(0xFF1D4ED8)));
    root->add(node(sub(id, QStringLiteral("stripe")), MeshBuilder::box(0.04, 0.96 * h, 0.01),
                   matte(0xFF93C5FD)))
        ->setPosition(0, 0.02 * h, r + 0.004);
    // The body is built without caps, so this disc closes its upper end. It is a node of its own
    // and is returned with the height.
    auto top = root->add(
        node(sub(id, QStringLiteral("top")), MeshBuilder::disc(24, r, quality), brightMetal));
    top->setPosition(0, h, 0);
    return {root, top, h};
}

SceneNodePtr CircuitKit::resistor(MeshQuality quality, double ohms) {
    const QString id = QStringLiteral("resistor");
    auto root = SceneNode::create({.id = id});
    root->add(rodAlongX(sub(id, QStringLiteral("body")), 16, -0.3, 0.3, 0.12, matte(0xFFD9C39A),
                        quality));
    const std::array<quint32, 4> colors = ResistorBands::of(ohms).colors();
    // Three bands stand 0.1 apart and the last is set off, which shows the end to read from. Their
    // radius of 0.123 against 0.12 keeps them above the body surface.
    const std::array<double, 4> centres{-0.18, -0.08, 0.02, 0.18};
    for (std::size_t k = 0; k < 4; ++k) {
        root->add(rodAlongX(id + QStringLiteral(".band") + QString::number(k), 16,
                            centres[k] - 0.025, centres[k] + 0.025, 0.123, matte(colors[k]),
                            quality));
    }
    root->add(
        rodAlongX(sub(id, QStringLiteral("lead_a")), 8, -0.45, -0.15, 0.012, brightMetal, quality));
    root->add(
        rodAlongX(sub(id, QStringLiteral("lead_b")), 8, 0.15, 0.45, 0.012, brightMetal, quality));
    return root;
}

SceneNodePtr CircuitKit::board(MeshQuality quality) {
    return SceneNode::create(
        {.id = QStringLiteral("board"),
         .mesh = MeshBuilder::box(6, 0.12, 3.6, {.seg = quality == MeshQuality::high ? 12 : 6}),
         .material =
             LabMaterial{
                 .color = 0xFFF1F3F6, .rimStrength = 0.12, .specular = 0.1, .shininess = 12},
         .depthBias = 1.5});
}

Lamp CircuitKit::lamp(MeshQuality quality) {
    const QString id = QStringLiteral("lamp");
    auto root = SceneNode::create({.id = id});
    root->add(
        node(sub(id, QStringLiteral("socket")), MeshBuilder::box(0.3, 0.12, 0.3), darkHousing));
    root->add(node(sub(id, QStringLiteral("base")), rod(16, 0.18, 0.1, quality), brass))
        ->setPosition(0, 0.12, 0);
    auto bulb =
        root->add(node(sub(id, QStringLiteral("bulb")),
                       MeshBuilder::uvSphere(quality, 0.22, {.heightSeg = 12, .widthSeg = 16}),
                       KitLooks::glass(0xFFFFF8E1, 0.22)));
    // The brass base ends at y = 0.30 and the bulb's lowest point is 0.49 − 0.22 = 0.27, so the
    // two overlap without a gap.
    bulb->setPosition(0, 0.49, 0);
    return Lamp(root, bulb);
}

SceneNodePtr CircuitKit::diode(MeshQuality quality) {
    const QString id = QStringLiteral("diode");
    auto root = SceneNode::create({.id = id});
    root->add(rodAlongX(sub(id, QStringLiteral("body")), 12, -0.15, 0.15, 0.07, matte(0xFF111827),
                        quality));
    // The band marks the cathode, on the −x side next to lead_k, so forward current runs from +x
    // to −x.
    root->add(rodAlongX(sub(id, QStringLiteral("band")), 12, -0.12, -0.08, 0.072, matte(0xFFE5E7EB),
                        quality));
    root->add(
        rodAlongX(sub(id, QStringLiteral("lead_k")), 8, -0.3, -0.15, 0.012, brightMetal, quality));
    root->add(
        rodAlongX(sub(id, QStringLiteral("lead_a")), 8, 0.15, 0.3, 0.012, brightMetal, quality));
    return root;
}

SceneNodePtr CircuitKit::coil(MeshQuality quality) {
    const QString id = QStringLiteral("coil");
    auto root = SceneNode::create({.id = id});
    root->add(node(sub(id, QStringLiteral("core")), rod(20, 1.1, 0.18, quality), metal(0xFF8A8F98)))
        ->setPosition(0, -0.55, 0);
    root->add(node(sub(id, QStringLiteral("winding")),
                   MeshBuilder::helix(quality, 7, 1, 0.24, 12, 0.025), metal(0xFFC77B30)))
        ->setPosition(0, -0.5, 0);
    // Each y is a flange's lower face: 0.51 + 0.04 = 0.55, so both outer faces end flush with the
    // core, which spans −0.55 to 0.55.
    for (const auto& [suffix, y] : {std::pair{"flange_a", -0.55}, std::pair{"flange_b", 0.51}}) {
        root->add(node(sub(id, QLatin1String(suffix)), rod(20, 0.04, 0.3, quality), darkHousing))
            ->setPosition(0, y, 0);
    }
    return root;
}

} // namespace orva::experiments
