// The RC bench: supply, changeover switch, resistor, capacitor and voltmeter wired on a board,
// with electrons running round the charging or the discharging loop.

#include "lab3d/experiments/electricity/rc_circuit_scene.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/electricity/rc_circuit_model.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// The bench layout.
constexpr Vec3 supplyAt{-2.2, 0.12, -0.9};
constexpr Vec3 switchAt{-1, 0.12, 1};
constexpr Vec3 resistorAt{0.3, 0.32, -1.2};
constexpr Vec3 capacitorAt{2, 0.12, 0};
constexpr Vec3 voltmeterAt{2.4, 0.12, 1.2};
// Common height of the connecting wires; the two voltmeter probes run slightly higher, at 0.2.
constexpr double wireY = 0.18;

// Connection points derived from the layout constants, so wires and electron loops follow when a
// part is moved.
struct Points {
    Vec3 pPlus = CircuitKit::supplyTerminal(supplyAt, true);
    Vec3 pMinus = CircuitKit::supplyTerminal(supplyAt, false);
    Vec3 s = switchAt + CircuitSwitch::pivotLocal;
    Vec3 k1 = switchAt + CircuitSwitch::contactLocal(true, 1);
    Vec3 k2 = switchAt + CircuitSwitch::contactLocal(true, 2);
    Vec3 ra = resistorAt - Vec3{0.45, 0, 0};
    Vec3 rb = resistorAt + Vec3{0.45, 0, 0};
    Vec3 ca{capacitorAt.x - 0.1, wireY, capacitorAt.z};
    Vec3 cb{capacitorAt.x + 0.1, wireY, capacitorAt.z};
    // Junction where the wire from contact 2 meets the return wire. It splits the return in two,
    // because discharge uses only the half between here and the capacitor.
    Vec3 j{-1.5, wireY, 1.6};
};

// In the order the bench is wired; the loops refer to them by position.
enum WireId { wPlus, wCommon, wRc, wMinusA, wMinusB, wContact2, wProbePlus, wProbeMinus };

// Must stay in the order of WireId, since the loops pick wires by index. The probes come last and
// belong to neither loop.
QList<CircuitWire> wires() {
    const Points p;
    return {
        {QStringLiteral("wire_plus"),
         CircuitWire::red,
         {p.pPlus, {p.pPlus.x, wireY, 0.1}, {p.pPlus.x, wireY, p.k1.z}, p.k1}},
        {QStringLiteral("wire_common"),
         CircuitWire::blue,
         {p.s, {-0.4, wireY, p.s.z}, {-0.4, wireY, resistorAt.z}, p.ra}},
        {QStringLiteral("wire_rc"), CircuitWire::blue, {p.rb, {p.ca.x, wireY, resistorAt.z}, p.ca}},
        {QStringLiteral("wire_minus_a"),
         CircuitWire::black,
         {p.cb, {p.cb.x, wireY, 0.7}, {1.6, wireY, 0.7}, {1.6, wireY, 1.6}, p.j}},
        {QStringLiteral("wire_minus_b"),
         CircuitWire::black,
         {p.j, {p.pMinus.x, wireY, 1.6}, {p.pMinus.x, wireY, 0.1}, p.pMinus}},
        {QStringLiteral("wire_contact2"), CircuitWire::black, {p.k2, {-1.5, wireY, p.k2.z}, p.j}},
        {QStringLiteral("probe_plus"),
         CircuitWire::red,
         {{p.ca.x, 0.2, 0}, {1.95, 0.2, 0.55}, {2.28, 0.2, 0.99}},
         0.015},
        {QStringLiteral("probe_minus"),
         CircuitWire::black,
         {{p.cb.x, 0.2, 0}, {2.45, 0.2, 0.55}, {2.64, 0.2, 1.16}},
         0.015},
    };
}

} // namespace

// From the supply's plus terminal through contact 1, the resistor and the capacitor, then back
// through the supply. The two-point pieces bridge the parts between wires, and each piece must
// begin where the one before it ends.
QList<QList<Vec3>> RcCircuit::chargeLoopPieces() {
    const Points p;
    const QList<CircuitWire> w = wires();
    return {w[wPlus].rounded(),   {p.k1, p.s},          w[wCommon].rounded(),
            {p.ra, p.rb},         w[wRc].rounded(),     {p.ca, p.cb},
            w[wMinusA].rounded(), w[wMinusB].rounded(), CircuitKit::supplyInside(supplyAt)};
}

// Leaves the capacitor's plus side and passes the resistor backwards, then goes through contact 2
// and the junction to the other side. Wires stored in the opposite direction are reversed; the
// supply is left out.
QList<QList<Vec3>> RcCircuit::dischargeLoopPieces() {
    const Points p;
    const QList<CircuitWire> w = wires();
    return {CircuitKit::reversed(w[wRc].rounded()),
            {p.rb, p.ra},
            CircuitKit::reversed(w[wCommon].rounded()),
            {p.s, p.k2},
            w[wContact2].rounded(),
            CircuitKit::reversed(w[wMinusA].rounded()),
            {p.cb, p.ca}};
}

// Rebuilds the bench for the model's present state, so it can be called in the middle of a run. It
// reads m_r and charging(), which a restart must have set.
void RcCircuit::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LcdMeter supply = CircuitKit::bench(scene, quality, supplyAt);

    CircuitSwitch lever = CircuitKit::switch3(charging() ? 1 : 2, quality);
    lever.root->setPosition(switchAt);
    scene.root->add(lever.root);

    scene.root->add(CircuitKit::resistor(quality, m_r))->setPosition(resistorAt);

    // The part is made from the parameter in µF, not from m_c in farads.
    CapacitorPart capacitor =
        CircuitKit::capacitor(quality, numberValue(QStringLiteral("capacitance")));
    capacitor.root->setPosition(capacitorAt);
    scene.root->add(capacitor.root);

    LcdMeter voltmeter = Furniture::lcdMeter(QStringLiteral("u_C"), QStringLiteral("voltmeter"),
                                             {.w = 0.8, .h = 1.0, .d = 0.28});
    voltmeter.place(voltmeterAt.x, voltmeterAt.y, voltmeterAt.z, {.yawDeg = -25});
    voltmeter.attach(scene);

    CircuitKit::addWires(scene, wires(), quality);

    // Both loops are joined once and kept in the view, so a switch flip only has to hand over the
    // other one.
    QList<Vec3> chargeLoop = CircuitKit::join(chargeLoopPieces());
    QList<Vec3> dischargeLoop = CircuitKit::join(dischargeLoopPieces());
    ElectronFlow flow(charging() ? chargeLoop : dischargeLoop);
    scene.particles.append(flow.particles);
    flow.sync();

    auto resistorLabel = circuitLabel({resistorAt.x, 0.75, resistorAt.z});
    auto capacitorLabel = circuitLabel({capacitorAt.x, capacitor.bodyHeight + 0.45, capacitorAt.z});
    auto supplyLabel = circuitLabel({supplyAt.x, 1.55, supplyAt.z});
    scene.labels.append({resistorLabel, capacitorLabel, supplyLabel});

    // The initialisers are positional and must follow the member order of RcCircuitView. Most
    // locals are moved from here, which is why the capacitor's height was read for its label
    // earlier.
    m_view = std::make_unique<RcCircuitView>(
        RcCircuitView{std::move(supply), std::move(lever), std::move(capacitor),
                      std::move(voltmeter), std::move(flow), std::move(chargeLoop),
                      std::move(dischargeLoop), resistorLabel, capacitorLabel, supplyLabel});
    // The labels were created without text, and writeLabels reaches them through m_view, so it has
    // to come last.
    writeLabels();
}

// Needs an existing m_view; both callers check it first.
void RcCircuit::viewSwitched() {
    m_view->lever.setPosition(charging() ? 1 : 2);
    m_view->flow.setLoop(charging() ? m_view->chargeLoop : m_view->dischargeLoop);
}

void RcCircuit::updateScene(double dt) {
    if (!m_view)
        return;
    const double full = m_e / m_r;
    // Speed follows the size of the current, 0.35 at E/R and about 0.13 one τ into a charge from
    // empty. The sign is dropped because the chosen loop already gives the direction.
    const double speed = full > 0 ? 0.35 * std::abs(current()) / full : 0.0;
    // Negative because the loops are drawn along the conventional current and electrons drift the
    // other way.
    m_view->flow.advance(-speed * dt);
    m_view->flow.sync();
    // Glow grows with the charge, up to 0.4 when the capacitor is at E.
    m_view->capacitor.setGlow(0.4 * value() / m_e);
    m_view->lever.follow(dt);
    if (labelsDue(dt))
        writeLabels();
}

void RcCircuit::writeLabels() {
    m_view->resistorLabel->text = QStringLiteral("R = ") + componentValue(QStringLiteral("Ω"), m_r);
    // Converts m_c from farads back to µF.
    m_view->capacitorLabel->text =
        QStringLiteral("C = ") + componentValue(QStringLiteral("µF"), m_c * 1e6);
    m_view->supplyLabel->text =
        QStringLiteral("E = ") + componentValue(QStringLiteral("V"), m_e, 1);
    m_view->supply.value->text = LabFormat::fixed(1, m_e) + QStringLiteral(" V");
    m_view->voltmeter.value->text = LabFormat::fixed(2, value()) + QStringLiteral(" V");
}

} // namespace orva::experiments
