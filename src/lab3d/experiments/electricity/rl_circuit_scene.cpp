// The RL bench: supply, switch, resistor, coil, lamp, diode and ammeter wired on a board, with
// electrons running through the source while closed and through the diode once open.

#include "lab3d/experiments/electricity/rl_circuit_scene.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/electricity/rl_circuit_model.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

// The bench layout.
constexpr Vec3 supplyAt{-2.2, 0.12, -0.9};
// Like the supply, the other parts are placed from constants that Points, the part placement and
// the labels share, so moving one here takes its wire ends and electron path along with it.
constexpr Vec3 switchAt{-1, 0.12, 1};
constexpr Vec3 resistorAt{-0.4, 0.32, -1.2};
constexpr Vec3 coilAt{1, 0.45, -1.2};
constexpr Vec3 diodeAt{1, 0.3, 0.6};
constexpr Vec3 lampAt{2.3, 0.12, -0.2};
constexpr Vec3 ammeterAt{2.4, 0.12, 1.3};
// The height at which wires run above the board. Resistor, coil and diode ends lie higher, at
// 0.32, 0.45 and 0.3, so wires slope up to meet them.
constexpr double wireY = 0.18;

// The nodes of the circuit, derived from the part positions so that wires and electron pieces end
// at exactly the same points. The nodes a and b share z = 0.6 with the diode, which keeps its two
// wires in one line along x.
struct Points {
    Vec3 pPlus = CircuitKit::supplyTerminal(supplyAt, true);
    Vec3 pMinus = CircuitKit::supplyTerminal(supplyAt, false);
    Vec3 s{switchAt.x + CircuitSwitch::pivotLocal.x, wireY, switchAt.z};
    Vec3 k{switchAt.x + CircuitSwitch::contactLocal(false).x, wireY, switchAt.z};
    Vec3 a{s.x, wireY, 0.6};
    Vec3 ra = resistorAt - Vec3{0.45, 0, 0};
    Vec3 rb = resistorAt + Vec3{0.45, 0, 0};
    Vec3 la = coilAt - Vec3{0.6, 0, 0};
    Vec3 lb = coilAt + Vec3{0.6, 0, 0};
    Vec3 qa{lampAt.x - 0.15, wireY, lampAt.z};
    Vec3 qb{lampAt.x + 0.15, wireY, lampAt.z};
    Vec3 dk = diodeAt - Vec3{0.3, 0, 0};
    Vec3 da = diodeAt + Vec3{0.3, 0, 0};
    Vec3 b{1.9, wireY, 0.6};
};

// Indexes into the list that wires() returns. The order here has to match the order there, or the
// loops would pick up the wrong wires.
enum WireId { wPlus, wA, wAR, wADiode, wRCoil, wCoilLamp, wLampB, wBDiode, wMinus };

// Each wire is listed from its upstream end to its downstream end for the closed circuit. The loop
// pieces rely on that direction; wire_a_diode runs from A to the diode and is the one that the
// open loop has to reverse.
QList<CircuitWire> wires() {
    const Points p;
    return {
        {QStringLiteral("wire_plus"),
         CircuitWire::red,
         {p.pPlus, {p.pPlus.x, wireY, 0.1}, {p.pPlus.x, wireY, p.k.z}, p.k}},
        {QStringLiteral("wire_a"), CircuitWire::blue, {p.s, p.a}},
        {QStringLiteral("wire_a_r"), CircuitWire::blue, {p.a, {p.s.x, wireY, -0.9}, p.ra}},
        {QStringLiteral("wire_a_diode"), CircuitWire::blue, {p.a, p.dk}},
        {QStringLiteral("wire_r_coil"), CircuitWire::blue, {p.rb, p.la}},
        {QStringLiteral("wire_coil_lamp"),
         CircuitWire::blue,
         {p.lb, {p.qa.x, wireY, coilAt.z}, p.qa}},
        {QStringLiteral("wire_lamp_b"), CircuitWire::black, {p.qb, {p.qb.x, wireY, 0.6}, p.b}},
        {QStringLiteral("wire_b_diode"), CircuitWire::black, {p.b, p.da}},
        {QStringLiteral("wire_minus"),
         CircuitWire::black,
         {p.b, {1.9, wireY, 1.65}, {p.pMinus.x, wireY, 1.65}, {p.pMinus.x, wireY, 0.1}, p.pMinus}},
    };
}

// From A through the resistor, the coil and the lamp to B.
QList<QList<Vec3>> branchPieces() {
    // Wires and straight stretches through the parts alternate, each piece starting where the
    // previous one ends. Both loops reuse this branch, so the current through the coil keeps its
    // direction when the switch opens.
    const Points p;
    const QList<CircuitWire> w = wires();
    return {w[wAR].rounded(),       {p.ra, p.rb}, w[wRCoil].rounded(), {p.la, p.lb},
            w[wCoilLamp].rounded(), {p.qa, p.qb}, w[wLampB].rounded()};
}

} // namespace

// Runs from the plus terminal across the lever (k to s) to A, through the branch to B and back to
// the minus terminal; the piece inside the supply closes the loop.
QList<QList<Vec3>> RlCircuit::closedLoopPieces() {
    const Points p;
    const QList<CircuitWire> w = wires();
    QList<QList<Vec3>> pieces{w[wPlus].rounded(), {p.k, p.s}, w[wA].rounded()};
    pieces.append(branchPieces());
    pieces.append(w[wMinus].rounded());
    pieces.append(CircuitKit::supplyInside(supplyAt));
    return pieces;
}

// The branch leads from A to B, then the path returns from B through the diode, da to dk. The last
// wire is laid from A to dk, so it is reversed to end at A, where the branch starts.
QList<QList<Vec3>> RlCircuit::openLoopPieces() {
    const Points p;
    const QList<CircuitWire> w = wires();
    QList<QList<Vec3>> pieces = branchPieces();
    pieces.append(w[wBDiode].rounded());
    pieces.append({p.da, p.dk});
    pieces.append(CircuitKit::reversed(w[wADiode].rounded()));
    return pieces;
}

// Builds every part from the current model state, so a rebuild in the middle of a run keeps the
// lever, the electron path and the lamp as they were. The previous m_view is replaced at the end.
void RlCircuit::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LcdMeter supply = CircuitKit::bench(scene, quality, supplyAt);

    CircuitSwitch lever = CircuitKit::switch2(closed() ? 1 : 0, quality);
    lever.root->setPosition(switchAt);
    scene.root->add(lever.root);

    scene.root->add(CircuitKit::resistor(quality, m_r))->setPosition(resistorAt);
    // The quarter turn lines the coil up with its wire ends la and lb, 0.6 to either side along x.
    scene.root->add(CircuitKit::coil(quality))
        ->setTRS({.position = coilAt, .roll = -std::numbers::pi / 2});
    scene.root->add(CircuitKit::diode(quality))->setPosition(diodeAt);

    Lamp lamp = CircuitKit::lamp(quality);
    lamp.place(lampAt.x, lampAt.y, lampAt.z);
    lamp.attach(scene);

    LcdMeter ammeter = Furniture::lcdMeter(QStringLiteral("i"), QStringLiteral("ammeter"),
                                           {.w = 0.8, .h = 1.0, .d = 0.28});
    ammeter.place(ammeterAt.x, ammeterAt.y, ammeterAt.z, {.yawDeg = -25});
    ammeter.attach(scene);

    CircuitKit::addWires(scene, wires(), quality);

    // Both paths are joined once and kept in the view, so that operating the switch only has to
    // swap them.
    QList<Vec3> closedLoop = CircuitKit::join(closedLoopPieces());
    QList<Vec3> openLoop = CircuitKit::join(openLoopPieces());
    ElectronFlow flow(closed() ? closedLoop : openLoop);
    scene.particles.append(flow.particles);
    flow.sync();

    auto coilLabel = circuitLabel({coilAt.x, 1.05, coilAt.z});
    auto resistorLabel = circuitLabel({resistorAt.x, 0.75, resistorAt.z});
    auto coilResistanceLabel = circuitLabel({coilAt.x + 0.9, 0.85, coilAt.z + 0.35});
    scene.labels.append({coilLabel, resistorLabel, coilResistanceLabel});

    // The initialisers must follow the field order of RlCircuitView. The flow already has its
    // loop, so the two lists can be moved; from here on the parts are reached through m_view.
    m_view = std::make_unique<RlCircuitView>(RlCircuitView{
        std::move(supply), std::move(lever), std::move(lamp), std::move(ammeter), std::move(flow),
        std::move(closedLoop), std::move(openLoop), coilLabel, resistorLabel, coilResistanceLabel});
    m_view->lamp.setBrightness(lampBrightness());
    writeLabels();
}

// Brings the lever and the electron path in line with closed(). It uses m_view unchecked, so the
// scene must have been built first.
void RlCircuit::viewSwitched() {
    m_view->lever.setPosition(closed() ? 1 : 0);
    m_view->flow.setLoop(closed() ? m_view->closedLoop : m_view->openLoop);
}

// Does nothing until buildScene has created the view.
void RlCircuit::updateScene(double dt) {
    if (!m_view)
        return;
    // Electron speed follows the current as a share of its final value: 0.35 at i = I, about 0.22
    // at i = 0.632 I, one time constant after closing from zero. The test avoids dividing by a
    // final current of zero.
    const double speed = m_iFinal > 0 ? 0.35 * current() / m_iFinal : 0.0;
    // The loops are listed along the conventional current, and electrons drift against it, hence
    // the minus sign.
    m_view->flow.advance(-speed * dt);
    m_view->flow.sync();
    m_view->lamp.setBrightness(lampBrightness());
    m_view->lever.follow(dt);
    if (labelsDue(dt))
        writeLabels();
}

void RlCircuit::writeLabels() {
    m_view->coilLabel->text =
        QStringLiteral("L = ") + LabFormat::fixed(2, m_l) + QStringLiteral(" H");
    m_view->resistorLabel->text = QStringLiteral("R = ") + componentValue(QStringLiteral("Ω"), m_r);
    m_view->coilResistanceLabel->text =
        QStringLiteral("r = ") + componentValue(QStringLiteral("Ω"), m_coilR);
    m_view->supply.value->text = LabFormat::fixed(1, m_e) + QStringLiteral(" V");
    m_view->ammeter.value->text = LabFormat::fixed(1, current() * 1000) + QStringLiteral(" mA");
}

} // namespace orva::experiments
