/*
 * Models an RC circuit on top of a first-order base class, whose value() is the capacitor voltage;
 * current, resistor voltage, stored energy and charge ratio are derived from it on demand.
 * restartModel reads the parameters into m_e, m_r and m_c and hands the base a time constant, a
 * steady value and the switch state. restarted then uses those members to scale the charts, so it
 * depends on restartModel having run. A switch flip is handled live, without a restart, and
 * redraws the τ aids from the new starting point. The bench view is optional throughout, so the
 * model also works before a scene is built.
 */
#include "lab3d/experiments/electricity/rc_circuit_model.h"

#include "core/json/json.h"
#include "lab3d/experiments/electricity/rc_circuit_scene.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Readouts, charts, series and markers by position.
enum Readout { rUc, rUr, rI, rTau, rEc, rRatio, rTSince };
// The values are positions in m_charts, and the enums below are positions in the voltage chart's
// series and markers, so the constructor must fill the lists in the same order.
enum Chart { cUc, cI };
enum UcSeries { sUc, sTangent };
enum UcMarker { mTau, mLevel };

const QString kEmf = QStringLiteral("emf");
const QString kResistance = QStringLiteral("resistance");
const QString kCapacitance = QStringLiteral("capacitance");
const QString kSwitch = QStringLiteral("switch");
const QString kShowTau = QStringLiteral("show_tau");
const QString kCharge = QStringLiteral("charge");
const QString kDischarge = QStringLiteral("discharge");

} // namespace

// Built once, on the first call, and shared by all instances. Only the switch and the τ toggle are
// live, and both are handled in onLiveParamsChanged.
const QList<LabParam>& RcCircuit::parameterList() {
    static const QList<LabParam> list{
        circuitEmfParam(),
        LabParam{.key = kResistance,
                 .defaultValue = 10000.0,
                 .min = 100.0,
                 .max = 100000.0,
                 .step = 0.0,
                 .unit = QStringLiteral("Ω"),
                 .logScale = true,
                 .snap = LabSnap::e12,
                 .decimals = 0},
        LabParam{.key = kCapacitance,
                 .defaultValue = 100.0,
                 .min = 1.0,
                 .max = 1000.0,
                 .step = 0.0,
                 .unit = QStringLiteral("µF"),
                 .logScale = true,
                 .snap = LabSnap::e6,
                 .decimals = 1},
        LabParam{.key = kSwitch,
                 .kind = LabParamKind::choice,
                 .defaultValue = kCharge,
                 .options = QStringList{kCharge, kDischarge},
                 .live = true},
        LabParam{
            .key = kShowTau, .kind = LabParamKind::toggle, .defaultValue = false, .live = true},
    };
    return list;
}

// The defaults, 10000 Ω and 100 µF, give 1 s. The parameter ranges span 0.0001 s to 100 s.
double RcCircuit::timeConstant(double ohms, double microfarads) {
    return ohms * microfarads * 1e-6;
}

RcCircuit::RcCircuit() {
    // updateReadouts writes by position, so this order must match the Readout enum.
    m_readouts = {
        LabReadout{.key = QStringLiteral("uc"),
                   .unit = QStringLiteral("V"),
                   .decimals = 3,
                   .primary = true},
        LabReadout{.key = QStringLiteral("ur"), .unit = QStringLiteral("V"), .decimals = 3},
        LabReadout{.key = QStringLiteral("i"),
                   .unit = QStringLiteral("mA"),
                   .decimals = 3,
                   .primary = true},
        tauReadout(),
        LabReadout{.key = QStringLiteral("ec"), .unit = QStringLiteral("mJ"), .decimals = 3},
        LabReadout{.key = QStringLiteral("ratio"),
                   .unit = QStringLiteral("%"),
                   .decimals = 1,
                   .format = LabValueFormat::percent},
        sinceSwitchReadout(),
    };
    LabChart uc = timeChart(QStringLiteral("uc_t"), QStringLiteral("u_C"), QStringLiteral("V"));
    uc.series = {LabSeries(0xFF0E6EF5), LabSeries(0xFFF2650A, LabSeriesStyle::dashed, 4)};
    // Both markers start hidden; updateTauAids places and shows them.
    uc.markers = {LabMarker{.kind = LabMarkerKind::point,
                            .label = QStringLiteral("τ"),
                            .visible = false,
                            .color = 0xFFF2650A},
                  LabMarker{.kind = LabMarkerKind::hLine, .visible = false}};
    LabChart current = timeChart(QStringLiteral("i_t"), QStringLiteral("i"), QStringLiteral("mA"));
    current.series = {LabSeries(0xFFDE2D4C)};
    m_charts = {uc, current};
    for (LabChart& chart : m_charts) {
        // The lambda holds this and reads tau() when the summary is asked for, so the text follows
        // later parameter changes. The charts must not outlive this object.
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.rc-circuit.summary.chart"),
                             {{QStringLiteral("tau"), LabFormat::duration(tau())}});
        };
    }
    // Comes last because restarted and updateReadouts index into the lists filled above. Overrides
    // of this class can be reached from here, which would not be so in the base class constructor.
    initialise();
}

// Defined here because the header only forward-declares RcCircuitView, and unique_ptr needs the
// complete type to delete it.
RcCircuit::~RcCircuit() = default;

QStringList RcCircuit::summaryReadoutKeys() const {
    return {QStringLiteral("tau"), QStringLiteral("uc"), QStringLiteral("ratio"),
            QStringLiteral("ec")};
}

// Ohm's law on the resistor, in amperes. It sees E minus u_C while charging and the reversed u_C
// while discharging: with E = 6 V and 10000 Ω, an empty capacitor starts at +0.6 mA and a full one
// discharges from -0.6 mA.
double RcCircuit::current() const {
    return charging() ? (m_e - value()) / m_r : -value() / m_r;
}

QString RcCircuit::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.rc-circuit.summary.state"),
                     {{QStringLiteral("uc"), LabFormat::fixed(2, value())},
                      {QStringLiteral("i"), LabFormat::fixed(3, current() * 1000)},
                      {QStringLiteral("tau"), LabFormat::duration(tau())}});
}

QStringList RcCircuit::defaultStepsAr() const {
    return {QStringLiteral("ركّب الدارة: المولد والناقل الأومي R والمكثفة C والبادلة"),
            QStringLiteral("ضع البادلة في الوضع 1 لشحن المكثفة"),
            QStringLiteral("تابع تطور u_C وحدّد ثابت الزمن τ"),
            QStringLiteral("ضع البادلة في الوضع 2 لتفريغ المكثفة")};
}

// buildScene makes the resistor and capacitor parts from these two values. The source voltage
// appears only in texts, which restarted refreshes.
QSet<QString> RcCircuit::rebuildKeys() const {
    return {kResistance, kCapacitance};
}

// m_c is kept in farads for the energy, while timeConstant expects µF and so gets the raw
// parameter.
FirstOrderCircuit::Response RcCircuit::restartModel() {
    m_e = numberValue(kEmf);
    m_r = numberValue(kResistance);
    m_c = numberValue(kCapacitance) * 1e-6;
    return {.tau = timeConstant(m_r, numberValue(kCapacitance)),
            .steady = m_e,
            .connected = choiceValue(kSwitch) == kCharge};
}

void RcCircuit::restarted() {
    m_charts[cUc].y.max = 1.1 * m_e;
    // The axis is symmetric because the current is negative during discharge. For 6 V and 10000 Ω
    // it runs from -0.66 to 0.66 mA.
    m_charts[cI].y.min = -1.1 * m_e / m_r * 1000;
    m_charts[cI].y.max = 1.1 * m_e / m_r * 1000;
    updateTauAids();
    updateReadouts();
    if (m_view) {
        viewSwitched();
        // After viewSwitched, so that settle acts on the lever's new position.
        m_view->lever.settle();
        refreshLabels();
    }
}

QString RcCircuit::switchEvent(bool charge) const {
    return charge ? QStringLiteral("charging") : QStringLiteral("discharging");
}

// Raised in both directions. The percentage is about 63.2 when charging from empty and 36.8 when
// discharging from full.
void RcCircuit::onTauReached() {
    raise(QStringLiteral("tau_reached"),
          {{QStringLiteral("u"), LabFormat::fixed(3, value())},
           {QStringLiteral("p"), LabFormat::fixed(1, 100 * value() / m_e)}},
          LabEventLevel::success);
}

void RcCircuit::onSettled() {
    raise(charging() ? QStringLiteral("charged") : QStringLiteral("discharged"), {},
          LabEventLevel::success);
}

void RcCircuit::addSamples(double x) {
    m_charts[cUc].series[sUc].add(x, value());
    m_charts[cI].series[0].add(x, current() * 1000);
}

// Draws the tangent at the start of the present phase. An exponential's initial tangent meets its
// final value exactly one τ later, so the line runs from u0 at the switch time to E, or to 0, at
// the switch time plus τ.
void RcCircuit::updateTauAids() {
    const bool show = boolValue(kShowTau);
    const double e = m_e;
    const double u0 = startValue();
    const double factor = timeFactor();
    LabChart& chart = m_charts[cUc];
    LabSeries& tangent = chart.series[sTangent];
    // Cleared before the test, so hiding the aids or flipping the switch leaves no old points
    // behind.
    tangent.clear();
    const double end = switchTime() + tau();
    if (show) {
        tangent.add(switchTime() * factor, u0);
        tangent.add(end * factor, charging() ? e : 0.0);
    }
    LabMarker& marker = chart.markers[mTau];
    marker.x = end * factor;
    // The exact curve value after one τ. With E = 6 V from empty it is 3.79 V, while the level
    // line below uses the rounded 0.63 and sits at 3.78 V.
    marker.y = charging() ? e + (u0 - e) * std::exp(-1.0) : u0 * std::exp(-1.0);
    marker.visible = show;
    LabMarker& level = chart.markers[mLevel];
    level.y = charging() ? 0.63 * e : 0.37 * u0;
    level.label = charging() ? QStringLiteral("0.63 E") : QStringLiteral("0.37 u\u209B");
    level.visible = show;
}

void RcCircuit::updateReadouts() {
    const double uc = value();
    const double i = current();
    m_readouts[rUc].value = uc;
    m_readouts[rUr].value = m_r * i;
    m_readouts[rI].value = i * 1000;
    m_readouts[rTau].value = tau();
    // Joules to millijoules: 100 µF at 6 V stores 1.8 mJ.
    m_readouts[rEc].value = 0.5 * m_c * uc * uc * 1000;
    m_readouts[rRatio].value = 100 * uc / m_e;
    m_readouts[rTSince].value = sinceSwitch();
}

void RcCircuit::onLiveParamsChanged(const QStringList& keys) {
    // The order of the tests matters: flipSwitch runs only when the switch is among the changed
    // keys, and it runs whether or not a view exists.
    if (keys.contains(kSwitch) && flipSwitch(choiceValue(kSwitch) == kCharge) && m_view)
        viewSwitched();
    // Needed for the toggle as well as the switch, and after the flip, since it reads the new
    // start value and switch time.
    updateTauAids();
    updateReadouts();
}

orva::Json RcCircuit::experimentResults() const {
    const double uc = value();
    orva::Json out = orva::Json::object();
    out["emf"] = m_e;
    out["resistance"] = m_r;
    // Reported in µF from the parameter, not from m_c, which is in farads.
    out["capacitance_uf"] = numberValue(kCapacitance);
    out["tau_s"] = resultNumber(roundSig(4, tau()));
    out["uc_final"] = resultNumber(roundTo(3, uc));
    out["switch_count"] = switchCount();
    out["last_switch"] = charging() ? "charge" : "discharge";
    out["ec_final_mj"] = resultNumber(roundTo(3, 0.5 * m_c * uc * uc * 1000));
    return out;
}

} // namespace orva::experiments
