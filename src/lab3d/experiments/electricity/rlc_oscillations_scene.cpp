// The RLC bench: supply, changeover switch, capacitor, resistor and coil wired on a board, two bars
// sharing the energy between capacitor and coil, and electrons swinging round the loop.

#include "lab3d/experiments/electricity/rlc_oscillations_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/electricity/rlc_oscillations_model.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

// The bench layout.
constexpr Vec3 supplyAt{-2.2, 0.12, -0.9};
constexpr Vec3 switchAt{-1, 0.12, 1};
constexpr Vec3 capacitorAt{-0.2, 0.12, 0};
constexpr Vec3 coilAt{2, 0.45, -0.4};
constexpr Vec3 resistorAt{0.8, 0.32, -1.2};
constexpr Vec3 ecBarAt{-0.8, 0.12, -0.3};
constexpr Vec3 elBarAt{2.6, 0.12, 0.4};
// The height of the wire corners above the board. The ends at the resistor, the coil and the
// switch use the heights of those parts instead.
constexpr double wireY = 0.18;

// The nodes, derived from the part positions so that wires and electron pieces meet exactly. w is
// the lever's pivot, k1 and k2 are its contacts towards the supply and the resistor, and j is
// where the returns of the supply, the capacitor and the coil join.
struct Points {
    Vec3 pPlus = CircuitKit::supplyTerminal(supplyAt, true);
    Vec3 pMinus = CircuitKit::supplyTerminal(supplyAt, false);
    Vec3 w = switchAt + CircuitSwitch::pivotLocal;
    Vec3 k1 = switchAt + CircuitSwitch::contactLocal(true, 1);
    Vec3 k2 = switchAt + CircuitSwitch::contactLocal(true, 2);
    Vec3 cl{capacitorAt.x - 0.1, wireY, 0};
    Vec3 cr{capacitorAt.x + 0.1, wireY, 0};
    Vec3 rl = resistorAt - Vec3{0.45, 0, 0};
    Vec3 rr = resistorAt + Vec3{0.45, 0, 0};
    Vec3 la = coilAt - Vec3{0, 0, 0.6};
    Vec3 lb = coilAt + Vec3{0, 0, 0.6};
    Vec3 j{0.4, wireY, 0.45};
};

// Indexes into the list that wires() returns, so both must keep the same order.
enum WireId { wPlus, wCommon, wMinus, wCapMinus, wResistor, wCoil, wCoilMinus };

// The two supply wires are drawn but belong to no electron piece, because the discharge loop does
// not pass through the source.
QList<CircuitWire> wires() {
    const Points p;
    return {
        {QStringLiteral("wire_plus"),
         CircuitWire::red,
         {p.pPlus, {p.pPlus.x, wireY, 0.1}, {p.pPlus.x, wireY, p.k1.z}, p.k1}},
        {QStringLiteral("wire_common"), CircuitWire::blue, {p.w, {p.cl.x, wireY, p.w.z}, p.cl}},
        {QStringLiteral("wire_minus"),
         CircuitWire::black,
         {p.pMinus,
          {p.pMinus.x, wireY, 0.1},
          {p.pMinus.x, wireY, 1.75},
          {p.j.x, wireY, 1.75},
          p.j}},
        {QStringLiteral("wire_cap_minus"), CircuitWire::black, {p.j, {p.j.x, wireY, 0}, p.cr}},
        {QStringLiteral("wire_resistor"),
         CircuitWire::blue,
         {p.k2, {-1.38, wireY, p.k2.z}, {-1.38, wireY, p.rl.z}, p.rl}},
        {QStringLiteral("wire_coil"),
         CircuitWire::blue,
         {p.rr, {coilAt.x, resistorAt.y, p.rr.z}, p.la}},
        {QStringLiteral("wire_coil_minus"),
         CircuitWire::black,
         {p.lb, {coilAt.x, wireY, p.j.z}, p.j}},
    };
}

// Turns an energy share into a value from 0 to 1. A share that is NaN or infinite, as a division
// by a zero starting energy would give, counts as 0, so it never reaches a node's scale.
double unitOrZero(double x) {
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
}

} // namespace

// Starts at the capacitor's left plate, which the supply's plus side charges in position 1, and
// goes through lever, resistor and coil back to the right plate. The common wire is laid from the
// switch to the capacitor, so it is reversed; the last piece crosses the gap between the plates to
// close the loop.
QList<QList<Vec3>> RlcOscillations::loopPieces() {
    const Points p;
    const QList<CircuitWire> w = wires();
    return {CircuitKit::reversed(w[wCommon].rounded()),
            {p.w, p.k2},
            w[wResistor].rounded(),
            {p.rl, p.rr},
            w[wCoil].rounded(),
            {p.la, p.lb},
            w[wCoilMinus].rounded(),
            w[wCapMinus].rounded(),
            {p.cr, p.cl}};
}

// Can run in the middle of a discharge, since changing the capacitance or resistance asks for a
// rebuild; lever and bars are therefore set from the current model state.
void RlcOscillations::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LcdMeter supply = CircuitKit::bench(scene, quality, supplyAt);

    // Position 1 charges the capacitor and 2 discharges it, so any time past zero means 2.
    CircuitSwitch lever = CircuitKit::switch3(simTime() > 0 ? 2 : 1, quality);
    lever.root->setPosition(switchAt);
    scene.root->add(lever.root);

    CapacitorPart capacitor =
        CircuitKit::capacitor(quality, numberValue(QStringLiteral("capacitance")));
    capacitor.root->setPosition(capacitorAt);
    scene.root->add(capacitor.root);

    // The quarter turn lines the coil up with its wire ends la and lb, which lie 0.6 to either
    // side along z.
    scene.root->add(CircuitKit::coil(quality))
        ->setTRS({.position = coilAt, .pitch = std::numbers::pi / 2});

    const Points p;
    // The parameter may be 0 Ω. A plain wire between the same two ends then takes the resistor's
    // place and keeps the circuit visibly closed.
    if (m_r > 0) {
        scene.root->add(CircuitKit::resistor(quality, m_r))->setPosition(resistorAt);
    } else {
        scene.root->add(
            CircuitKit::wire(QStringLiteral("resistor"), {p.rl, p.rr}, 0xFF2563EB, quality));
    }

    CircuitKit::addWires(scene, wires(), quality);

    LcdMeter voltmeter = Furniture::lcdMeter(QStringLiteral("u_C"), QStringLiteral("voltmeter"),
                                             {.w = 0.8, .h = 1.0, .d = 0.28});
    voltmeter.place(capacitorAt.x, 0.12, 1.4);
    voltmeter.attach(scene);

    // The box has unit height, so that setBars can set the bar's height through the vertical scale
    // alone. The label is anchored to the position, not to the node, and does not move with the
    // height.
    auto bar = [&](const QString& id, const Vec3& at, quint32 color, const QString& text) {
        auto node = scene.root->add(SceneNode::create(
            {.id = id,
             .mesh = MeshBuilder::box(0.25, 1, 0.25),
             .material =
                 LabMaterial{.color = color, .rimStrength = 0, .specular = 0, .unlit = true}}));
        node->setPosition(at);
        scene.labels.append(std::make_shared<Label3D>(Label3D{.anchor = at + Vec3{0, 0.02, 0.3},
                                                              .text = text,
                                                              .style = LabelStyle::plain,
                                                              .fontSize = 12}));
        return node;
    };
    SceneNodePtr ecBar = bar(QStringLiteral("bar_ec"), ecBarAt, 0xFF0A8FE8, QStringLiteral("E_C"));
    SceneNodePtr elBar = bar(QStringLiteral("bar_el"), elBarAt, 0xFFF2650A, QStringLiteral("E_L"));

    ElectronFlow flow(CircuitKit::join(loopPieces()));
    scene.particles.append(flow.particles);
    flow.sync();

    auto inductanceLabel = circuitLabel({coilAt.x + 0.1, 1.0, coilAt.z});
    auto capacitanceLabel =
        circuitLabel({capacitorAt.x, capacitor.bodyHeight + 0.45, capacitorAt.z});
    auto resistanceLabel = circuitLabel({resistorAt.x, 0.75, resistorAt.z});
    scene.labels.append({inductanceLabel, capacitanceLabel, resistanceLabel});

    // The parts are moved into the view, so bodyHeight had to be read for the label before this
    // point, and later code must go through m_view.
    m_view = std::make_unique<RlcOscillationsView>(RlcOscillationsView{
        std::move(supply), std::move(lever), std::move(capacitor), std::move(voltmeter), ecBar,
        elBar, std::move(flow), inductanceLabel, capacitanceLabel, resistanceLabel});
    // Both shares are relative to the starting energy, so their sum falls below 1 as the resistor
    // dissipates energy.
    setBars(m_y[0] * m_y[0] / (2 * m_c) / m_e0, 0.5 * m_l * m_y[1] * m_y[1] / m_e0);
    writeLabels();
}

// Returns the moving parts to the charged state: lever at position 1 and all the energy in the
// capacitor. It needs an existing m_view, which resetState checks before the call.
void RlcOscillations::restartView() {
    m_view->lever.setPosition(1, 0);
    m_view->flow.setPhase(0);
    m_view->flow.sync();
    setBars(1, 0);
    writeLabels();
}

void RlcOscillations::setBars(double capacitorShare, double coilShare) {
    const auto setHeight = [](SceneNode& node, double fraction) {
        // setTRS takes the whole transform, so the current position is passed back in along with
        // the scale. A share of 0.5 gives a height of 0.6, and the minimum of 0.002 keeps an empty
        // bar from collapsing to a zero scale.
        node.setTRS({.position = node.local.translationPart(),
                     .scale = {1, std::max(1.2 * unitOrZero(fraction), 0.002), 1}});
    };
    setHeight(*m_view->ecBar, capacitorShare);
    setHeight(*m_view->elBar, coilShare);
}

void RlcOscillations::updateScene(double dt) {
    if (!m_view)
        return;
    // The lever moves over when the discharge begins. The position test skips the call once the
    // lever is at 2, whether from an earlier frame or from a rebuild.
    if (simTime() > 0 && m_view->lever.position != 2)
        m_view->lever.setPosition(2, 0.3);
    m_view->lever.update(dt);
    // The phase follows the charge itself, not a running sum of the current, so the electrons
    // swing to and fro with it and cannot drift from the model. As the charge falls the phase
    // falls too, which moves them against the discharge current, the direction in which the loop
    // is listed.
    double phase = std::fmod(m_y[0] * 0.15 / m_q0, 1.0);
    // fmod keeps the sign of its argument: a charge of -q0 gives -0.15, which is wrapped to 0.85.
    if (phase < 0)
        phase += 1;
    m_view->flow.setPhase(phase);
    m_view->flow.sync();
    // The glow peaks at 0.4 when the voltage equals the e.m.f. and ignores which plate is
    // positive.
    m_view->capacitor.setGlow(0.4 * std::abs(m_y[0] / m_c) / m_e);
    setBars(m_y[0] * m_y[0] / (2 * m_c) / m_e0, 0.5 * m_l * m_y[1] * m_y[1] / m_e0);
    if (labelsDue(dt))
        writeLabels();
}

// Needs an existing m_view. The capacitance is converted back from farads, so 1e-5 is shown in µF
// as 10.
void RlcOscillations::writeLabels() {
    m_view->supply.value->text = LabFormat::fixed(1, m_e) + QStringLiteral(" V");
    m_view->voltmeter.value->text = LabFormat::fixed(2, m_y[0] / m_c) + QStringLiteral(" V");
    m_view->inductanceLabel->text =
        QStringLiteral("L = ") + LabFormat::fixed(2, m_l) + QStringLiteral(" H");
    m_view->capacitanceLabel->text =
        QStringLiteral("C = ") + componentValue(QStringLiteral("µF"), m_c * 1e6);
    m_view->resistanceLabel->text =
        QStringLiteral("R = ") + componentValue(QStringLiteral("Ω"), m_r);
}

} // namespace orva::experiments
