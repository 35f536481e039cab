/*
 * Models a coil with its own resistance in series with a resistor, taking the coil current as the
 * quantity that follows the first-order response. restartModel reads the parameters and derives
 * the time constant and the final current, and restarted uses them to set the chart axes and the
 * final-current line. Coil voltage, resistor voltage, magnetic energy and lamp brightness are
 * computed from the present current when asked for. The switch is the one live parameter: flipping
 * it starts a new phase without a restart and hides the τ marker until that phase has lasted one
 * τ.
 */
#include "lab3d/experiments/electricity/rl_circuit_model.h"

#include "core/json/json.h"
#include "lab3d/experiments/electricity/rl_circuit_scene.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Positions in m_readouts, m_charts and the current chart's markers; the constructor has to fill
// the lists in this order.
enum Readout { rI, rUl, rUr, rTau, rIMax, rEl, rTSince };
enum Chart { cI, cUl };
enum CurrentMarker { mFinal, mTau };

const QString kEmf = QStringLiteral("emf");
const QString kResistance = QStringLiteral("resistance");
const QString kInductance = QStringLiteral("inductance");
const QString kCoilR = QStringLiteral("coil_r");
const QString kSwitch = QStringLiteral("switch");
const QString kClosed = QStringLiteral("closed");
const QString kOpen = QStringLiteral("open");

} // namespace

// The resistor's minimum of 10 Ω keeps R + r above zero even with an ideal coil of 0 Ω, which the
// divisions in timeConstant and restartModel rely on.
const QList<LabParam>& RlCircuit::parameterList() {
    static const QList<LabParam> list{
        circuitEmfParam(),
        LabParam{.key = kResistance,
                 .defaultValue = 100.0,
                 .min = 10.0,
                 .max = 1000.0,
                 .step = 10.0,
                 .unit = QStringLiteral("Ω"),
                 .decimals = 0},
        LabParam{.key = kInductance,
                 .defaultValue = 0.5,
                 .min = 0.01,
                 .max = 1.0,
                 .step = 0.01,
                 .unit = QStringLiteral("H"),
                 .decimals = 2},
        LabParam{.key = kCoilR,
                 .defaultValue = 10.0,
                 .min = 0.0,
                 .max = 50.0,
                 .step = 1.0,
                 .unit = QStringLiteral("Ω"),
                 .decimals = 0},
        LabParam{.key = kSwitch,
                 .kind = LabParamKind::choice,
                 .defaultValue = kClosed,
                 .options = QStringList{kClosed, kOpen},
                 .live = true},
    };
    return list;
}

// With the defaults, 0.5 H over 100 + 10 Ω gives about 4.5 ms.
double RlCircuit::timeConstant(double henries, double ohms, double coilOhms) {
    return henries / (ohms + coilOhms);
}

RlCircuit::RlCircuit() {
    m_readouts = {
        LabReadout{.key = QStringLiteral("i"),
                   .unit = QStringLiteral("mA"),
                   .decimals = 3,
                   .primary = true},
        LabReadout{.key = QStringLiteral("ul"),
                   .unit = QStringLiteral("V"),
                   .decimals = 3,
                   .primary = true},
        LabReadout{.key = QStringLiteral("ur"), .unit = QStringLiteral("V"), .decimals = 3},
        tauReadout(),
        LabReadout{.key = QStringLiteral("i_max"), .unit = QStringLiteral("mA"), .decimals = 3},
        LabReadout{.key = QStringLiteral("el"), .unit = QStringLiteral("mJ"), .decimals = 4},
        sinceSwitchReadout(),
    };
    LabChart current = timeChart(QStringLiteral("i_t"), QStringLiteral("i"), QStringLiteral("mA"));
    current.series = {LabSeries(0xFF0E6EF5)};
    // The first marker is the level of the final current; the second stays hidden until
    // onTauReached places it.
    current.markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("I")},
                       LabMarker{.kind = LabMarkerKind::point,
                                 .label = QStringLiteral("τ"),
                                 .visible = false,
                                 .color = 0xFFF2650A}};
    LabChart coil = timeChart(QStringLiteral("ul_t"), QStringLiteral("u_L"), QStringLiteral("V"));
    coil.series = {LabSeries(0xFFF2650A)};
    m_charts = {current, coil};
    for (LabChart& chart : m_charts) {
        // Reads tau() and m_iFinal at the time of the call, so the summary stays right after a
        // restart with other values.
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.rl-circuit.summary.chart"),
                             {{QStringLiteral("tau"), LabFormat::duration(tau())},
                              {QStringLiteral("I"), LabFormat::fixed(3, m_iFinal * 1000)}});
        };
    }
    // Must follow the filling of the lists, which restarted and updateReadouts access by index.
    initialise();
}

// Placed here so that the view's full type, from the scene header, is known when the unique_ptr
// deletes it.
RlCircuit::~RlCircuit() = default;

QStringList RlCircuit::summaryReadoutKeys() const {
    return {QStringLiteral("tau"), QStringLiteral("i_max"), QStringLiteral("i"),
            QStringLiteral("el")};
}

// The voltage across the whole coil, its resistance included, found as what the resistor leaves
// over. With E = 6 V, R = 100 Ω and r = 10 Ω it starts at 6 V and ends at r times I, about 0.55 V,
// not at 0. With the switch open there is no source in the loop, so it is negative: about -5.45 V
// when opened from the steady state.
double RlCircuit::coilVoltage() const {
    return closed() ? m_e - m_r * current() : -m_r * current();
}

// Brightness goes as the square of the current, like the heating power: half the final current
// gives a quarter, and one τ after closing from rest it is about 0.4.
double RlCircuit::lampBrightness() const {
    // Written as a negation so that a NaN is caught together with zero and negative values.
    if (!(m_iFinal > 0))
        return 0;
    const double ratio = current() / m_iFinal;
    return ratio * ratio;
}

QString RlCircuit::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.rl-circuit.summary.state"),
                     {{QStringLiteral("i"), LabFormat::fixed(3, current() * 1000)},
                      {QStringLiteral("ul"), LabFormat::fixed(3, coilVoltage())},
                      {QStringLiteral("tau"), LabFormat::duration(tau())}});
}

QStringList RlCircuit::defaultStepsAr() const {
    return {QStringLiteral("ركّب الوشيعة والناقل الأومي والمصباح على التسلسل مع المولد"),
            QStringLiteral("أغلق القاطعة ولاحظ تأخر توهج المصباح"),
            QStringLiteral("تابع تطور i(t) وحدّد τ = L/(R + r)"),
            QStringLiteral("افتح القاطعة ولاحظ تناقص التيار عبر الصمام الثنائي")};
}

// Only the resistor's value calls for a new bench; the other parameters take effect through a
// restart or a live flip.
QSet<QString> RlCircuit::rebuildKeys() const {
    return {kResistance};
}

FirstOrderCircuit::Response RlCircuit::restartModel() {
    m_e = numberValue(kEmf);
    m_r = numberValue(kResistance);
    m_l = numberValue(kInductance);
    m_coilR = numberValue(kCoilR);
    // Set before the return because it is also the steady value given to the base. With 6 V and
    // 110 Ω it is about 54.5 mA.
    m_iFinal = m_e / (m_r + m_coilR);
    return {.tau = timeConstant(m_l, m_r, m_coilR),
            .steady = m_iFinal,
            .connected = choiceValue(kSwitch) == kClosed};
}

// Adapts charts and bench to the values restartModel has just stored. The voltage axis reaches
// below zero because the coil voltage reverses when the switch opens.
void RlCircuit::restarted() {
    m_charts[cI].y.max = 1.1 * m_iFinal * 1000;
    m_charts[cUl].y.min = -1.1 * m_e;
    m_charts[cUl].y.max = 1.1 * m_e;
    m_charts[cI].markers[mFinal].y = m_iFinal * 1000;
    // The marker belongs to the earlier run, so it is hidden until one τ has passed again.
    m_charts[cI].markers[mTau].visible = false;
    updateReadouts();
    // There is no view before the first buildScene. settle follows viewSwitched so that it applies
    // to the lever's new position.
    if (m_view) {
        viewSwitched();
        m_view->lever.settle();
        m_view->lamp.setBrightness(0);
        refreshLabels();
    }
}

QString RlCircuit::switchEvent(bool close) const {
    return close ? QStringLiteral("closed") : QStringLiteral("opened");
}

// The event is raised only for a closed switch, but the marker is placed in both phases.
void RlCircuit::onTauReached() {
    if (closed()) {
        raise(QStringLiteral("tau_reached"),
              {{QStringLiteral("i"), LabFormat::fixed(3, current() * 1000)}},
              LabEventLevel::success);
    }
    LabMarker& marker = m_charts[cI].markers[mTau];
    // Uses the exact moment one τ after the flip, scaled to the chart's time unit. The height is
    // the current at this call: about 34.5 mA after closing from rest with the 54.5 mA final
    // value.
    marker.x = (switchTime() + tau()) * timeFactor();
    marker.y = current() * 1000;
    marker.visible = true;
}

// The end of the decay after opening is passed over without an event.
void RlCircuit::onSettled() {
    if (closed()) {
        raise(QStringLiteral("steady"),
              {{QStringLiteral("I"), LabFormat::fixed(3, m_iFinal * 1000)}},
              LabEventLevel::success);
    }
}

void RlCircuit::addSamples(double x) {
    m_charts[cI].series[0].add(x, current() * 1000);
    m_charts[cUl].series[0].add(x, coilVoltage());
}

void RlCircuit::updateReadouts() {
    const double i = current();
    m_readouts[rI].value = i * 1000;
    m_readouts[rUl].value = coilVoltage();
    // Covers the resistor alone. The coil's own resistance counts in the coil voltage, so with the
    // switch closed the two readouts add up to E.
    m_readouts[rUr].value = m_r * i;
    m_readouts[rTau].value = tau();
    m_readouts[rIMax].value = m_iFinal * 1000;
    // Joules to millijoules: 0.5 H at 54.5 mA holds about 0.74 mJ.
    m_readouts[rEl].value = 0.5 * m_l * i * i * 1000;
    m_readouts[rTSince].value = sinceSwitch();
}

void RlCircuit::onLiveParamsChanged(const QStringList& keys) {
    // The flip itself happens inside this condition. If the switch was not among the keys, or
    // flipSwitch returns false, the marker and the view are left as they are.
    if (!keys.contains(kSwitch) || !flipSwitch(choiceValue(kSwitch) == kClosed))
        return;
    // It marked one τ of the previous phase.
    m_charts[cI].markers[mTau].visible = false;
    if (m_view)
        viewSwitched();
    updateReadouts();
}

orva::Json RlCircuit::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["emf"] = m_e;
    out["resistance"] = m_r;
    out["inductance"] = m_l;
    out["coil_r"] = m_coilR;
    out["tau_s"] = resultNumber(roundSig(4, tau()));
    // The current the circuit tends to with the switch closed; i_final_ma below is the current
    // actually flowing when the results are taken, so the two differ in an unfinished run or after
    // opening.
    out["i_max_ma"] = resultNumber(roundTo(3, m_iFinal * 1000));
    out["i_final_ma"] = resultNumber(roundTo(3, current() * 1000));
    out["switch_count"] = switchCount();
    out["last_switch"] = closed() ? "closed" : "open";
    return out;
}

} // namespace orva::experiments
