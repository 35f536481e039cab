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

// A bound just under one time constant, so that a crossing reached by summed steps counts.
constexpr double nearlyOne = 0.999999999;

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

LabChart makeChart(const QString& id, const QString& yLabel, const QString& yUnit) {
    return LabChart{.id = id,
                    .x = LabAxis{.label = QStringLiteral("t"), .min = 0, .grow = true},
                    .y = LabAxis{.label = yLabel, .unit = yUnit}};
}

} // namespace

const QList<LabParam>& RlCircuit::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kEmf,
                 .defaultValue = 6.0,
                 .min = 1.0,
                 .max = 12.0,
                 .step = 0.5,
                 .unit = QStringLiteral("V"),
                 .decimals = 1},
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

double RlCircuit::timeConstant(double henries, double ohms, double coilOhms) {
    return henries / (ohms + coilOhms);
}

RlCircuit::RlCircuit()
    : m_readouts{
          LabReadout{.key = QStringLiteral("i"),
                     .unit = QStringLiteral("mA"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("ul"),
                     .unit = QStringLiteral("V"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("ur"), .unit = QStringLiteral("V"), .decimals = 3},
          LabReadout{
              .key = QStringLiteral("tau"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("i_max"), .unit = QStringLiteral("mA"), .decimals = 3},
          LabReadout{.key = QStringLiteral("el"), .unit = QStringLiteral("mJ"), .decimals = 4},
          LabReadout{
              .key = QStringLiteral("t_since"), .decimals = 2, .format = LabValueFormat::duration},
      } {
    LabChart current = makeChart(QStringLiteral("i_t"), QStringLiteral("i"), QStringLiteral("mA"));
    current.series = {LabSeries(0xFF0E6EF5)};
    current.markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("I")},
                       LabMarker{.kind = LabMarkerKind::point,
                                 .label = QStringLiteral("τ"),
                                 .visible = false,
                                 .color = 0xFFF2650A}};
    LabChart coil = makeChart(QStringLiteral("ul_t"), QStringLiteral("u_L"), QStringLiteral("V"));
    coil.series = {LabSeries(0xFFF2650A)};
    m_charts = {current, coil};
    for (LabChart& chart : m_charts) {
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.rl-circuit.summary.chart"),
                             {{QStringLiteral("tau"), LabFormat::duration(m_tau)},
                              {QStringLiteral("I"), LabFormat::fixed(3, m_iFinal * 1000)}});
        };
    }
    initialise();
}

RlCircuit::~RlCircuit() = default;

QStringList RlCircuit::summaryReadoutKeys() const {
    return {QStringLiteral("tau"), QStringLiteral("i_max"), QStringLiteral("i"),
            QStringLiteral("el")};
}

bool RlCircuit::settled() const {
    return simTime() - m_switchTime >= 5 * m_tau * nearlyOne;
}

bool RlCircuit::isRunComplete() const {
    return m_done && settled();
}

int RlCircuit::currentStep() const {
    if (!m_closed)
        return 3;
    if (!m_started)
        return 0;
    return simTime() - m_switchTime < m_tau ? 1 : 2;
}

double RlCircuit::coilVoltage() const {
    return m_closed ? m_e - m_r * m_i : -m_r * m_i;
}

double RlCircuit::lampBrightness() const {
    if (!(m_iFinal > 0))
        return 0;
    const double ratio = m_i / m_iFinal;
    return ratio * ratio;
}

QString RlCircuit::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.rl-circuit.summary.state"),
                     {{QStringLiteral("i"), LabFormat::fixed(3, m_i * 1000)},
                      {QStringLiteral("ul"), LabFormat::fixed(3, coilVoltage())},
                      {QStringLiteral("tau"), LabFormat::duration(m_tau)}});
}

QStringList RlCircuit::defaultStepsAr() const {
    return {QStringLiteral("ركّب الوشيعة والناقل الأومي والمصباح على التسلسل مع المولد"),
            QStringLiteral("أغلق القاطعة ولاحظ تأخر توهج المصباح"),
            QStringLiteral("تابع تطور i(t) وحدّد τ = L/(R + r)"),
            QStringLiteral("افتح القاطعة ولاحظ تناقص التيار عبر الصمام الثنائي")};
}

CameraPreset RlCircuit::cameraPreset() const {
    return circuitCameraPreset();
}

CameraPreset RlCircuit::thumbnailCamera() const {
    const CameraPreset preset = cameraPreset();
    return preset.copyWith({.pitchDeg = 50, .distance = preset.distance * 0.85});
}

QSet<QString> RlCircuit::rebuildKeys() const {
    return {kResistance};
}

void RlCircuit::resetState() {
    m_e = numberValue(kEmf);
    m_r = numberValue(kResistance);
    m_l = numberValue(kInductance);
    m_coilR = numberValue(kCoilR);
    m_tau = timeConstant(m_l, m_r, m_coilR);
    m_iFinal = m_e / (m_r + m_coilR);
    m_i = m_i0 = m_switchTime = 0;
    m_closed = choiceValue(kSwitch) == kClosed;
    m_started = m_done = false;
    m_switchCount = 0;
    m_nextSample = 0;

    const CircuitTimeUnit unit = circuitTimeUnit(m_tau);
    m_timeFactor = unit.factor;
    for (LabChart& chart : m_charts) {
        chart.x.unit = unit.unit;
        chart.x.max = 10 * m_tau * m_timeFactor;
        for (LabSeries& series : chart.series)
            series.clear();
    }
    m_charts[cI].y.max = 1.1 * m_iFinal * 1000;
    m_charts[cUl].y.min = -1.1 * m_e;
    m_charts[cUl].y.max = 1.1 * m_e;
    m_charts[cI].markers[mFinal].y = m_iFinal * 1000;
    m_charts[cI].markers[mTau].visible = false;

    sample();
    updateReadouts();
    if (m_view) {
        viewSwitched();
        m_view->lever.setPosition(m_view->lever.position, 0);
        m_view->lamp.setBrightness(0);
        refreshLabels();
    }
}

void RlCircuit::advance(double) {
    if (!m_started) {
        m_started = true;
        if (m_closed)
            raise(QStringLiteral("closed"));
    }
    const double delta = simTime() - m_switchTime;
    const double decay = std::exp(-delta / m_tau);
    m_i = m_closed ? m_iFinal + (m_i0 - m_iFinal) * decay : m_i0 * decay;

    const double before = previousSimTime() - m_switchTime;
    if (before < nearlyOne * m_tau && delta >= nearlyOne * m_tau) {
        if (m_closed) {
            raise(QStringLiteral("tau_reached"),
                  {{QStringLiteral("i"), LabFormat::fixed(3, m_i * 1000)}}, LabEventLevel::success);
        }
        LabMarker& marker = m_charts[cI].markers[mTau];
        marker.x = (m_switchTime + m_tau) * m_timeFactor;
        marker.y = m_i * 1000;
        marker.visible = true;
    }
    if (before < 5 * nearlyOne * m_tau && delta >= 5 * nearlyOne * m_tau) {
        if (m_closed) {
            raise(QStringLiteral("steady"),
                  {{QStringLiteral("I"), LabFormat::fixed(3, m_iFinal * 1000)}},
                  LabEventLevel::success);
        }
        m_done = true;
    }
    sample();
    updateReadouts();
}

void RlCircuit::sample() {
    const double t = simTime();
    if (t < m_nextSample - m_tau * 1e-9)
        return;
    m_charts[cI].series[0].add(t * m_timeFactor, m_i * 1000);
    m_charts[cUl].series[0].add(t * m_timeFactor, coilVoltage());
    m_nextSample = t + 5 * m_tau / 240;
}

void RlCircuit::updateReadouts() {
    m_readouts[rI].value = m_i * 1000;
    m_readouts[rUl].value = coilVoltage();
    m_readouts[rUr].value = m_r * m_i;
    m_readouts[rTau].value = m_tau;
    m_readouts[rIMax].value = m_iFinal * 1000;
    m_readouts[rEl].value = 0.5 * m_l * m_i * m_i * 1000;
    m_readouts[rTSince].value = simTime() - m_switchTime;
}

void RlCircuit::onLiveParamsChanged(const QStringList& keys) {
    if (!keys.contains(kSwitch))
        return;
    const bool close = choiceValue(kSwitch) == kClosed;
    if (close == m_closed)
        return;
    m_closed = close;
    m_switchTime = simTime();
    m_i0 = m_i;
    ++m_switchCount;
    m_charts[cI].markers[mTau].visible = false;
    raise(close ? QStringLiteral("closed") : QStringLiteral("opened"));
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
    out["tau_s"] = resultNumber(roundSig(4, m_tau));
    out["i_max_ma"] = resultNumber(roundTo(3, m_iFinal * 1000));
    out["i_final_ma"] = resultNumber(roundTo(3, m_i * 1000));
    out["switch_count"] = m_switchCount;
    out["last_switch"] = m_closed ? "closed" : "open";
    return out;
}

} // namespace orva::experiments
