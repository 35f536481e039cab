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

// A bound just under one time constant, so that a crossing reached by summed steps counts.
constexpr double nearlyOne = 0.999999999;

// Readouts, charts, series and markers by position.
enum Readout { rUc, rUr, rI, rTau, rEc, rRatio, rTSince };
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

LabChart makeChart(const QString& id, const QString& yLabel, const QString& yUnit) {
    return LabChart{.id = id,
                    .x = LabAxis{.label = QStringLiteral("t"), .min = 0, .grow = true},
                    .y = LabAxis{.label = yLabel, .unit = yUnit}};
}

} // namespace

const QList<LabParam>& RcCircuit::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kEmf,
                 .defaultValue = 6.0,
                 .min = 1.0,
                 .max = 12.0,
                 .step = 0.5,
                 .unit = QStringLiteral("V"),
                 .decimals = 1},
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

double RcCircuit::timeConstant(double ohms, double microfarads) {
    return ohms * microfarads * 1e-6;
}

RcCircuit::RcCircuit()
    : m_readouts{
          LabReadout{.key = QStringLiteral("uc"),
                     .unit = QStringLiteral("V"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("ur"), .unit = QStringLiteral("V"), .decimals = 3},
          LabReadout{.key = QStringLiteral("i"),
                     .unit = QStringLiteral("mA"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{
              .key = QStringLiteral("tau"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("ec"), .unit = QStringLiteral("mJ"), .decimals = 3},
          LabReadout{.key = QStringLiteral("ratio"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent},
          LabReadout{
              .key = QStringLiteral("t_since"), .decimals = 2, .format = LabValueFormat::duration},
      } {
    LabChart uc = makeChart(QStringLiteral("uc_t"), QStringLiteral("u_C"), QStringLiteral("V"));
    uc.series = {LabSeries(0xFF0E6EF5), LabSeries(0xFFF2650A, LabSeriesStyle::dashed, 4)};
    uc.markers = {LabMarker{.kind = LabMarkerKind::point,
                            .label = QStringLiteral("τ"),
                            .visible = false,
                            .color = 0xFFF2650A},
                  LabMarker{.kind = LabMarkerKind::hLine, .visible = false}};
    LabChart current = makeChart(QStringLiteral("i_t"), QStringLiteral("i"), QStringLiteral("mA"));
    current.series = {LabSeries(0xFFDE2D4C)};
    m_charts = {uc, current};
    for (LabChart& chart : m_charts) {
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.rc-circuit.summary.chart"),
                             {{QStringLiteral("tau"), LabFormat::duration(m_tau)}});
        };
    }
    initialise();
}

RcCircuit::~RcCircuit() = default;

QStringList RcCircuit::summaryReadoutKeys() const {
    return {QStringLiteral("tau"), QStringLiteral("uc"), QStringLiteral("ratio"),
            QStringLiteral("ec")};
}

bool RcCircuit::settled() const {
    return simTime() - m_switchTime >= 5 * m_tau * nearlyOne;
}

bool RcCircuit::isRunComplete() const {
    return m_done && settled();
}

int RcCircuit::currentStep() const {
    if (!m_charging)
        return 3;
    if (!m_started)
        return 0;
    return simTime() - m_switchTime < m_tau ? 1 : 2;
}

double RcCircuit::current() const {
    return m_charging ? (m_e - m_uc) / m_r : -m_uc / m_r;
}

QString RcCircuit::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.rc-circuit.summary.state"),
                     {{QStringLiteral("uc"), LabFormat::fixed(2, m_uc)},
                      {QStringLiteral("i"), LabFormat::fixed(3, current() * 1000)},
                      {QStringLiteral("tau"), LabFormat::duration(m_tau)}});
}

QStringList RcCircuit::defaultStepsAr() const {
    return {QStringLiteral("ركّب الدارة: المولد والناقل الأومي R والمكثفة C والبادلة"),
            QStringLiteral("ضع البادلة في الوضع 1 لشحن المكثفة"),
            QStringLiteral("تابع تطور u_C وحدّد ثابت الزمن τ"),
            QStringLiteral("ضع البادلة في الوضع 2 لتفريغ المكثفة")};
}

CameraPreset RcCircuit::cameraPreset() const {
    return circuitCameraPreset();
}

CameraPreset RcCircuit::thumbnailCamera() const {
    const CameraPreset preset = cameraPreset();
    return preset.copyWith({.pitchDeg = 50, .distance = preset.distance * 0.85});
}

QSet<QString> RcCircuit::rebuildKeys() const {
    return {kResistance, kCapacitance};
}

void RcCircuit::resetState() {
    m_e = numberValue(kEmf);
    m_r = numberValue(kResistance);
    m_c = numberValue(kCapacitance) * 1e-6;
    m_tau = timeConstant(m_r, numberValue(kCapacitance));
    m_uc = m_u0 = m_switchTime = 0;
    m_charging = choiceValue(kSwitch) == kCharge;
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
    m_charts[cUc].y.max = 1.1 * m_e;
    m_charts[cI].y.min = -1.1 * m_e / m_r * 1000;
    m_charts[cI].y.max = 1.1 * m_e / m_r * 1000;

    sample();
    updateTauAids();
    updateReadouts();
    if (m_view) {
        viewSwitched();
        m_view->lever.setPosition(m_view->lever.position, 0);
        refreshLabels();
    }
}

void RcCircuit::advance(double) {
    if (!m_started) {
        m_started = true;
        if (m_charging)
            raise(QStringLiteral("charging"));
    }
    const double delta = simTime() - m_switchTime;
    const double decay = std::exp(-delta / m_tau);
    m_uc = m_charging ? m_e + (m_u0 - m_e) * decay : m_u0 * decay;

    const double before = previousSimTime() - m_switchTime;
    if (before < nearlyOne * m_tau && delta >= nearlyOne * m_tau) {
        raise(QStringLiteral("tau_reached"),
              {{QStringLiteral("u"), LabFormat::fixed(3, m_uc)},
               {QStringLiteral("p"), LabFormat::fixed(1, 100 * m_uc / m_e)}},
              LabEventLevel::success);
    }
    if (before < 5 * nearlyOne * m_tau && delta >= 5 * nearlyOne * m_tau) {
        raise(m_charging ? QStringLiteral("charged") : QStringLiteral("discharged"), {},
              LabEventLevel::success);
        m_done = true;
    }
    sample();
    updateReadouts();
}

void RcCircuit::sample() {
    const double t = simTime();
    if (t < m_nextSample - m_tau * 1e-9)
        return;
    m_charts[cUc].series[sUc].add(t * m_timeFactor, m_uc);
    m_charts[cI].series[0].add(t * m_timeFactor, current() * 1000);
    m_nextSample = t + 5 * m_tau / 240;
}

void RcCircuit::updateTauAids() {
    const bool show = boolValue(kShowTau);
    LabChart& chart = m_charts[cUc];
    LabSeries& tangent = chart.series[sTangent];
    tangent.clear();
    const double end = m_switchTime + m_tau;
    if (show) {
        tangent.add(m_switchTime * m_timeFactor, m_u0);
        tangent.add(end * m_timeFactor, m_charging ? m_e : 0.0);
    }
    LabMarker& tau = chart.markers[mTau];
    tau.x = end * m_timeFactor;
    tau.y = m_charging ? m_e + (m_u0 - m_e) * std::exp(-1.0) : m_u0 * std::exp(-1.0);
    tau.visible = show;
    LabMarker& level = chart.markers[mLevel];
    level.y = m_charging ? 0.63 * m_e : 0.37 * m_u0;
    level.label = m_charging ? QStringLiteral("0.63 E") : QStringLiteral("0.37 u\u209B");
    level.visible = show;
}

void RcCircuit::updateReadouts() {
    const double i = current();
    m_readouts[rUc].value = m_uc;
    m_readouts[rUr].value = m_r * i;
    m_readouts[rI].value = i * 1000;
    m_readouts[rTau].value = m_tau;
    m_readouts[rEc].value = 0.5 * m_c * m_uc * m_uc * 1000;
    m_readouts[rRatio].value = 100 * m_uc / m_e;
    m_readouts[rTSince].value = simTime() - m_switchTime;
}

void RcCircuit::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kSwitch)) {
        const bool charge = choiceValue(kSwitch) == kCharge;
        if (charge != m_charging) {
            m_charging = charge;
            m_switchTime = simTime();
            m_u0 = m_uc;
            ++m_switchCount;
            raise(charge ? QStringLiteral("charging") : QStringLiteral("discharging"));
            if (m_view)
                viewSwitched();
        }
    }
    updateTauAids();
    updateReadouts();
}

orva::Json RcCircuit::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["emf"] = m_e;
    out["resistance"] = m_r;
    out["capacitance_uf"] = numberValue(kCapacitance);
    out["tau_s"] = resultNumber(roundSig(4, m_tau));
    out["uc_final"] = resultNumber(roundTo(3, m_uc));
    out["switch_count"] = m_switchCount;
    out["last_switch"] = m_charging ? "charge" : "discharge";
    out["ec_final_mj"] = resultNumber(roundTo(3, 0.5 * m_c * m_uc * m_uc * 1000));
    return out;
}

} // namespace orva::experiments
