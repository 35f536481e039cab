/*
 * Computes how a hot body and the calorimeter's water approach a common temperature, and feeds the
 * readouts, chart, events and results. resetState turns the parameters into heat capacities, a
 * mixing temperature and an exchange rate, which stay fixed during the run. From the immersion
 * time on, advance finds both temperatures, by formula without heat loss or through integrate with
 * it, then samples the chart and refreshes the readouts. The heats q1 and q2 are derived from the
 * current temperatures and the starting ones, so they need no bookkeeping of their own.
 */
#include "lab3d/experiments/chemistry/calorimetry_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/chemistry/calorimetry_scene.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Positions in m_readouts, so the order must match the constructor's list; updateReadouts writes
// through these indices.
enum Readout { rTheta1, rTheta2, rThetaE, rQ1, rQ2, rQSum, rThetaMax, rT };
// Positions in the chart's series, in the order in which the constructor gives their colours.
enum Series { sWater, sBody };

const QString kM1 = QStringLiteral("m1");
const QString kT1 = QStringLiteral("t1");
const QString kBody = QStringLiteral("body");
const QString kM2 = QStringLiteral("m2");
const QString kT2 = QStringLiteral("t2");
const QString kMu = QStringLiteral("mu");
const QString kHeatLoss = QStringLiteral("heat_loss");
const QString kWater = QStringLiteral("water");

// In J/(kg·K). Masses are in grams, hence the division by 1000 wherever a heat capacity in J/K is
// formed.
constexpr double waterHeat = 4185;

} // namespace

const QList<LabParam>& Calorimetry::parameterList() {
    const auto slider = [](const QString& key, double def, double min, double max,
                           const char* unit) {
        return LabParam{.key = key,
                        .defaultValue = def,
                        .min = min,
                        .max = max,
                        .step = 1.0,
                        .unit = QString::fromUtf8(unit)};
    };
    // Built once, on the first call, so the reference handed out stays valid for later callers.
    static const QList<LabParam> list = [&] {
        QList<LabParam> l{
            slider(kM1, 200, 50, 300, "g"),
            slider(kT1, 20, 10, 40, "°C"),
            LabParam{.key = kBody,
                     .kind = LabParamKind::choice,
                     .defaultValue = QStringLiteral("aluminium"),
                     .options = QStringList{kWater, QStringLiteral("aluminium"),
                                            QStringLiteral("copper"), QStringLiteral("iron")}},
            slider(kM2, 100, 50, 300, "g"),
            slider(kT2, 80, 40, 95, "°C"),
            slider(kMu, 20, 0, 50, "g"),
            LabParam{.key = kHeatLoss, .kind = LabParamKind::toggle, .defaultValue = false},
        };
        // Entries 0 and 3 are the masses m1 and m2, which move in steps of 10 instead of 1.
        // Reordering the list means changing these indices too.
        l[0].step = 10.0;
        l[3].step = 10.0;
        return l;
    }();
    return list;
}

double Calorimetry::specificHeat(const QString& body) {
    if (body == QStringLiteral("aluminium"))
        return 900;
    if (body == QStringLiteral("copper"))
        return 385;
    if (body == QStringLiteral("iron"))
        return 450;
    return waterHeat;
}

Calorimetry::Calorimetry()
    : m_readouts{
          LabReadout{.key = QStringLiteral("theta1"),
                     .unit = QStringLiteral("°C"),
                     .decimals = 2,
                     .primary = true},
          LabReadout{.key = QStringLiteral("theta2"),
                     .unit = QStringLiteral("°C"),
                     .decimals = 2,
                     .primary = true},
          LabReadout{.key = QStringLiteral("theta_e"), .unit = QStringLiteral("°C"), .decimals = 2},
          LabReadout{.key = QStringLiteral("q1"), .unit = QStringLiteral("J"), .decimals = 0},
          LabReadout{.key = QStringLiteral("q2"), .unit = QStringLiteral("J"), .decimals = 0},
          LabReadout{.key = QStringLiteral("q_sum"), .unit = QStringLiteral("J"), .decimals = 1},
          LabReadout{
              .key = QStringLiteral("theta_max"), .unit = QStringLiteral("°C"), .decimals = 2},
          LabReadout{.key = QStringLiteral("t"), .decimals = 2, .format = LabValueFormat::duration},
      } {
    LabChart chart{
        .id = QStringLiteral("temps"),
        .x = LabAxis{.label = QStringLiteral("t"),
                     .unit = QStringLiteral("s"),
                     .max = 60.0,
                     .grow = true},
        .y = LabAxis{
            .label = QStringLiteral("θ"), .unit = QStringLiteral("°C"), .min = 15, .max = 85.0}};
    chart.series = {LabSeries(0xFF0A8FE8), LabSeries(0xFFDE2D4C)};
    chart.markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("θ_e")}};
    // Reads m_thetaE when the summary is asked for, so it follows later resets. It captures this,
    // which ties the chart to this object.
    chart.summary = [this](const LabTranslate& translate) {
        return translate(QStringLiteral("lab.calorimetry.summary.temps"),
                         {{QStringLiteral("te"), LabFormat::fixed(2, m_thetaE)}});
    };
    m_charts = {chart};
    initialise();
    // The default parameters' state until the first reset.
    m_c1 = (200 + 20) * waterHeat / 1000;
    m_c2 = 100 * 900 / 1000.0;
    // With the defaults the capacities are 920.7 and 90 J/K, so the mixture settles at (18414 +
    // 7200) / 1010.7, about 25.34 °C.
    m_thetaE = (m_c1 * 20 + m_c2 * 80) / (m_c1 + m_c2);
    m_g = 1 / (8 * (1 / m_c1 + 1 / m_c2));
    m_charts[0].markers[0].y = m_thetaE;
    updateReadouts();
}

// Defined here because the header only forward-declares CalorimetryView, and the unique_ptr needs
// the complete type to delete it.
Calorimetry::~Calorimetry() = default;

QStringList Calorimetry::summaryReadoutKeys() const {
    return {QStringLiteral("theta_e"), QStringLiteral("theta1"), QStringLiteral("q_sum")};
}

bool Calorimetry::isFinished() const {
    if (simTime() - immersionTime <= 0)
        return false;
    // With loss the water keeps drifting towards the room's 20 °C and need not settle at m_thetaE,
    // so the two temperatures are compared with each other instead. If both start at 40 °C, the
    // run counts as finished right after immersion.
    if (m_heatLoss)
        return std::abs(m_theta1 - m_theta2) < 0.05;
    return std::abs(m_theta1 - m_thetaE) < 0.05 && std::abs(m_theta2 - m_thetaE) < 0.05;
}

// The result indexes the four entries of defaultStepsAr: before the start, before immersion,
// exchanging heat, finished.
int Calorimetry::currentStep() const {
    const double t = simTime();
    if (t == 0)
        return 0;
    if (t < immersionTime)
        return 1;
    return isFinished() ? 3 : 2;
}

QString Calorimetry::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.calorimetry.summary.state"),
                     {{QStringLiteral("t1"), LabFormat::fixed(2, m_theta1)},
                      {QStringLiteral("t2"), LabFormat::fixed(2, m_theta2)},
                      {QStringLiteral("te"), LabFormat::fixed(2, m_thetaE)}});
}

QStringList Calorimetry::defaultStepsAr() const {
    return {QStringLiteral("ضع كتلة m₁ من الماء في المسعر وسجّل درجة حرارتها θ₁"),
            QStringLiteral("سخّن الجسم إلى θ₂ ثم اغمره بسرعة في الماء"),
            QStringLiteral("حرّك الخليط وتابع قراءة المحرار"),
            QStringLiteral("سجّل θ_e وتحقّق أن Q₁ + Q₂ = 0")};
}

CameraPreset Calorimetry::cameraPreset() const {
    return CameraPreset{.target = {0.3, 1, 0},
                        .yawDeg = -20,
                        .pitchDeg = 16,
                        .distance = 6.2,
                        .fovDeg = 40,
                        .minYawDeg = -80,
                        .maxYawDeg = 80,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 60};
}

CameraPreset Calorimetry::thumbnailCamera() const {
    return cameraPreset().copyWith({.pitchDeg = 18, .distance = 5.27});
}

void Calorimetry::resetState(bool) {
    const double c2 = specificHeat(choiceValue(kBody));
    // The calorimeter counts as mu extra grams of water that share the water's temperature: 200 g
    // and 20 g act as 0.22 kg.
    m_c1 = (numberValue(kM1) + numberValue(kMu)) * waterHeat / 1000;
    m_c2 = numberValue(kM2) * c2 / 1000;
    m_t1 = numberValue(kT1);
    m_t2 = numberValue(kT2);
    m_thetaE = (m_c1 * m_t1 + m_c2 * m_t2) / (m_c1 + m_c2);
    // Chosen so that the temperature difference decays with a time constant of 8 s: it shrinks at
    // the rate m_g * (1/C1 + 1/C2), which this makes 1/8. The defaults give about 10.25 W/K.
    m_g = 1 / (8 * (1 / m_c1 + 1 / m_c2));
    m_heatLoss = boolValue(kHeatLoss);
    m_theta1 = m_thetaMax = m_t1;
    m_theta2 = m_t2;
    // The integrator continues from m_state and not from m_theta1 and m_theta2, so a new start has
    // to set both.
    m_state = {m_t1, m_t2};
    m_samples = 0;

    LabChart& chart = m_charts[0];
    for (LabSeries& s : chart.series)
        s.clear();
    // Undoes the growth from advance, so a new run starts on the 60 s axis again.
    chart.x.max = 60.0;
    chart.y.min = std::min(m_t1, m_t2) - 5;
    chart.y.max = std::max(m_t1, m_t2) + 5;
    chart.markers[0].y = m_thetaE;
    updateReadouts();
}

void Calorimetry::advance(double dt) {
    const double tau = simTime() - immersionTime;
    if (tau < 0)
        return;
    // simTime() already includes this step, so tau - dt is where the step began. A negative value
    // marks the step that crosses immersion: from 1.45 s to 1.55 s, tau is 0.05 and before is
    // -0.05. Only the part after immersion is integrated.
    const double before = tau - dt;
    if (before < 0)
        raise(QStringLiteral("immersed"));
    if (m_heatLoss) {
        integrate(std::max(before, 0.0), tau);
    } else {
        // Depends on tau alone, so the step size has no effect. With the defaults, at tau = 8 the
        // factor is 0.368, the body is at about 45.45 °C and the water at 23.38 °C.
        const double e = std::exp(-tau / 8);
        m_theta1 = m_thetaE + (m_t1 - m_thetaE) * e;
        m_theta2 = m_thetaE + (m_t2 - m_thetaE) * e;
    }
    // Matters with heat loss, where the water can rise to a peak and then cool again.
    m_thetaMax = std::max(m_thetaMax, m_theta1);

    LabChart& chart = m_charts[0];
    // Aims at 30 points per second. A long step catches up with several points that all carry the
    // current tau and temperatures: after a sample at 0, a step to 0.1 adds three.
    while (m_samples / 30.0 <= tau) {
        chart.series[sWater].add(tau, m_theta1);
        chart.series[sBody].add(tau, m_theta2);
        ++m_samples;
    }
    // Widens the axis by half as often as needed: 60, 90, 135 and so on.
    while (tau > *chart.x.max)
        chart.x.max = *chart.x.max * 1.5;
    updateReadouts();
}

void Calorimetry::integrate(double from, double to) {
    const double h = to - from;
    if (h <= 0)
        return;
    // Splits the interval into equal sub-steps of at most 1/120 s, so 0.05 s takes 6. The small
    // subtraction keeps rounding from adding another sub-step when the interval is a whole
    // multiple.
    const int n = std::max(1, int(std::ceil(h / (1.0 / 120) - 1e-9)));
    const double step = h / n;
    const auto rhs = [this](double, std::span<const double> y, std::span<double> out) {
        // Index 0 is the water, 1 the body. The exchange term appears with opposite signs and
        // moves heat between them without changing the total; the 1.5 W/K term is the water's
        // exchange with a room at 20 °C, and it warms water that is colder than that.
        out[0] = (m_g * (y[1] - y[0]) - 1.5 * (y[0] - 20)) / m_c1;
        out[1] = m_g * (y[0] - y[1]) / m_c2;
    };
    for (int i = 0; i < n; ++i)
        rk4Step(m_state, rhs, m_scratch, from + i * step, step);
    m_theta1 = m_state[0];
    m_theta2 = m_state[1];
}

void Calorimetry::onFinished() {
    // With loss the reported temperature is the mean of the two, which by then differ by less than
    // 0.05; without loss it is the calculated mixing temperature.
    raise(QStringLiteral("equilibrium"),
          {{QStringLiteral("te"),
            LabFormat::fixed(2, m_heatLoss ? (m_theta1 + m_theta2) / 2 : m_thetaE)}},
          LabEventLevel::success);
    if (m_heatLoss) {
        // The sum is negative when the room has taken heat in total.
        raise(QStringLiteral("loss_note"),
              {{QStringLiteral("q"), LabFormat::fixed(1, q1() + q2())}}, LabEventLevel::warning);
    }
}

void Calorimetry::updateReadouts() {
    m_readouts[rTheta1].value = m_theta1;
    m_readouts[rTheta2].value = m_theta2;
    m_readouts[rThetaE].value = m_thetaE;
    m_readouts[rQ1].value = q1();
    m_readouts[rQ2].value = q2();
    // Without loss this is zero up to rounding, because both heats come from the same exponential
    // around m_thetaE.
    m_readouts[rQSum].value = q1() + q2();
    m_readouts[rThetaMax].value = m_thetaMax;
    m_readouts[rT].value = std::max(simTime() - immersionTime, 0.0);
}

orva::Json Calorimetry::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["m1"] = numberValue(kM1);
    out["t1"] = numberValue(kT1);
    out["body"] = choiceValue(kBody);
    out["c2"] = specificHeat(choiceValue(kBody));
    out["m2"] = numberValue(kM2);
    out["t2"] = numberValue(kT2);
    out["mu"] = numberValue(kMu);
    out["heat_loss"] = boolValue(kHeatLoss);
    // The lossless mixing temperature, even when loss is on; theta_final is the mean of the
    // current temperatures, so the two can be compared.
    out["theta_e_theory"] = resultNumber(roundTo(2, m_thetaE));
    out["theta_final"] = resultNumber(roundTo(2, (m_theta1 + m_theta2) / 2));
    out["q1_j"] = resultNumber(roundTo(1, q1()));
    out["q2_j"] = resultNumber(roundTo(1, q2()));
    // The sign is turned so that heat given to the room is positive. Without loss the entry holds
    // a default Json value instead of a number.
    out["q_lost_j"] = m_heatLoss ? resultNumber(roundTo(1, -(q1() + q2()))) : orva::Json();
    return out;
}

} // namespace orva::experiments
