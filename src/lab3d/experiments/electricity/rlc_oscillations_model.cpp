/*
 * Simulates a charged capacitor discharging through a resistor and a coil, and turns the motion
 * into readouts, charts, events and stored results. The state is the pair m_y, charge and current,
 * in SI units. resetState reads the parameters, derives the constants of the run and puts the full
 * charge on the capacitor; advance then integrates one time step, looks for zero crossings and end
 * conditions, and finally samples the charts and refreshes the readouts. The constants serve as
 * divisors and time scales throughout, so a reset has to come before any step. Scaling to ms, mA
 * and mJ happens only on output.
 */
#include "lab3d/experiments/electricity/rlc_oscillations_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/electricity/rlc_oscillations_scene.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Slack for the time limit in advance: a clock that rounding leaves a hair short of 30 natural
// periods still counts as having reached it.
constexpr double nearlyOne = 0.999999999;

// These enums index m_readouts, m_charts and the series of each chart. Their order must stay the
// same as in the constructor's lists, since nothing checks it.
enum Readout { rUc, rI, rT0, rPeriod, rRegime, rRc, rEc, rEl, rE };
enum Chart { cUc, cEnergy };
enum UcSeries { sUc, sUpper, sLower };
enum EnergySeries { sEc, sEl, sTotal };

const QString kInductance = QStringLiteral("inductance");
const QString kCapacitance = QStringLiteral("capacitance");
const QString kResistance = QStringLiteral("resistance");
const QString kEmf = QStringLiteral("emf");

// The time axis end of 10 ms is only a starting value; resetState sets it to ten natural periods.
LabChart makeChart(const QString& id, const QString& yLabel, const QString& yUnit, double yMin,
                   double yMax) {
    return LabChart{.id = id,
                    .x = LabAxis{.label = QStringLiteral("t"),
                                 .unit = QStringLiteral("ms"),
                                 .min = 0,
                                 .max = 10.0,
                                 .grow = true},
                    .y = LabAxis{.label = yLabel, .unit = yUnit, .min = yMin, .max = yMax}};
}

} // namespace

// The names are more than display text: regimeKey appends them to a translation key, and they are
// written to the results. Changing one affects both.
QString rlcRegimeName(RlcRegime regime) {
    switch (regime) {
    case RlcRegime::pseudo:
        return QStringLiteral("pseudo");
    case RlcRegime::critical:
        return QStringLiteral("critical");
    case RlcRegime::aperiodic:
        return QStringLiteral("aperiodic");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("aperiodic");
}

// Built once on the first call and shared by reference afterwards. Capacitance is given in µF here
// and converted to farads in resetState.
const QList<LabParam>& RlcOscillations::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kInductance,
                 .defaultValue = 0.1,
                 .min = 0.01,
                 .max = 1.0,
                 .step = 0.01,
                 .unit = QStringLiteral("H"),
                 .decimals = 2},
        LabParam{.key = kCapacitance,
                 .defaultValue = 10.0,
                 .min = 1.0,
                 .max = 100.0,
                 .step = 1.0,
                 .unit = QStringLiteral("µF"),
                 .decimals = 0},
        LabParam{.key = kResistance,
                 .defaultValue = 10.0,
                 .min = 0.0,
                 .max = 200.0,
                 .step = 1.0,
                 .unit = QStringLiteral("Ω"),
                 .decimals = 0},
        circuitEmfParam(),
    };
    return list;
}

// T0 = 2π√(LC). With 0.1 H and 10 µF, √(LC) is 1 ms and T0 about 6.28 ms. The argument is in
// farads, not µF.
double RlcOscillations::naturalPeriod(double henries, double farads) {
    return 2 * std::numbers::pi * std::sqrt(henries * farads);
}

// Rc = 2√(L/C). With 0.1 H and 10 µF this is 2√10000 = 200 Ω.
double RlcOscillations::criticalResistance(double henries, double farads) {
    return 2 * std::sqrt(henries / farads);
}

// With Rc = 200 Ω, 197 Ω is pseudo, 199 Ω critical and 203 Ω aperiodic. NaN fails both comparisons
// and so falls through to the last return.
RlcRegime RlcOscillations::regimeOf(double ohms, double criticalOhms) {
    if (ohms < 0.99 * criticalOhms)
        return RlcRegime::pseudo;
    if (std::abs(ohms - criticalOhms) <= 0.01 * criticalOhms)
        return RlcRegime::critical;
    return RlcRegime::aperiodic;
}

// For T0 = 6.28 ms the longest sub-step is about 1.57 µs, so dt = 0.05 ms gives 31.8, rounded up
// to 32. Subtracting 1e-9 keeps a ratio that rounding pushed just above a whole number from
// costing an extra sub-step, and the lower bound of 1 covers dt = 0, which would otherwise lead to
// a division by zero in advance.
int RlcOscillations::substeps(double dt, double naturalPeriod) {
    return std::max(1, static_cast<int>(std::ceil(dt / (naturalPeriod / 4000) - 1e-9)));
}

// The readouts are listed in the order of the Readout enum. initialise comes last, so that
// readouts and charts are in place before it runs.
RlcOscillations::RlcOscillations()
    : m_readouts{
          LabReadout{.key = QStringLiteral("uc"),
                     .unit = QStringLiteral("V"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("i"),
                     .unit = QStringLiteral("mA"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{
              .key = QStringLiteral("t0"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{
              .key = QStringLiteral("period"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{
              .key = QStringLiteral("regime"), .decimals = 2, .format = LabValueFormat::text},
          LabReadout{.key = QStringLiteral("rc"), .unit = QStringLiteral("Ω"), .decimals = 1},
          LabReadout{.key = QStringLiteral("ec"), .unit = QStringLiteral("mJ"), .decimals = 4},
          LabReadout{.key = QStringLiteral("el"), .unit = QStringLiteral("mJ"), .decimals = 4},
          LabReadout{.key = QStringLiteral("e"), .unit = QStringLiteral("mJ"), .decimals = 4},
      } {
    LabChart uc =
        makeChart(QStringLiteral("uc_t"), QStringLiteral("u_C"), QStringLiteral("V"), -6.6, 6.6);
    // Order of UcSeries: the voltage itself, then the upper and lower envelope as dashed lines.
    uc.series = {LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 900),
                 LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 900),
                 LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 900)};
    LabChart energy =
        makeChart(QStringLiteral("energy"), QStringLiteral("E"), QStringLiteral("mJ"), 0, 1);
    energy.series = {LabSeries(0xFF0A8FE8, LabSeriesStyle::line, 900),
                     LabSeries(0xFFF2650A, LabSeriesStyle::line, 900),
                     LabSeries(0xFF0DA066, LabSeriesStyle::line, 900)};
    m_charts = {uc, energy};
    for (LabChart& chart : m_charts) {
        // The text is composed when it is asked for, so it reflects the regime and period at that
        // moment, with a dash while no period has been measured. The captured this ties the charts
        // to the lifetime of this object.
        chart.summary = [this](const LabTranslate& translate) {
            const std::optional<double> period = measuredPeriod();
            return translate(
                QStringLiteral("lab.rlc-oscillations.summary.chart"),
                {{QStringLiteral("regime"), translate(regimeKey(), {})},
                 {QStringLiteral("T"), period ? LabFormat::duration(*period) : LabFormat::dash},
                 {QStringLiteral("T0"), LabFormat::duration(m_t0)}});
        };
    }
    initialise();
}

RlcOscillations::~RlcOscillations() = default;

QStringList RlcOscillations::summaryReadoutKeys() const {
    return {QStringLiteral("regime"), QStringLiteral("period"), QStringLiteral("t0"),
            QStringLiteral("rc")};
}

QString RlcOscillations::regimeKey() const {
    return QStringLiteral("lab.rlc-oscillations.text.") + rlcRegimeName(m_regime);
}

// q²/2C for the capacitor plus Li²/2 for the coil. At the start, 10 µF at 6 V holds 0.18 mJ and
// the coil nothing.
double RlcOscillations::energy() const {
    return m_y[0] * m_y[0] / (2 * m_c) + 0.5 * m_l * m_y[1] * m_y[1];
}

// Step 0 is before the discharge, 1 the first twentieth of T0 (about 0.31 ms for T0 = 6.28 ms), 2
// the oscillation and 3 the finished run. m_done is tested first because the time tests would
// still report step 2 then.
int RlcOscillations::currentStep() const {
    if (m_done)
        return 3;
    if (simTime() <= 0)
        return 0;
    return simTime() >= 0.05 * m_t0 ? 2 : 1;
}

QString RlcOscillations::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.rlc-oscillations.summary.state"),
                     {{QStringLiteral("uc"), LabFormat::fixed(2, m_y[0] / m_c)},
                      {QStringLiteral("i"), LabFormat::fixed(2, m_y[1] * 1000)},
                      {QStringLiteral("regime"), translate(regimeKey(), {})}});
}

// The four lines correspond to the values 0 to 3 of currentStep, so the two have to change
// together.
QStringList RlcOscillations::defaultStepsAr() const {
    return {QStringLiteral("اشحن المكثفة بوصلها بالمولد (البادلة في الوضع 1)"),
            QStringLiteral("انقل البادلة إلى الوضع 2 لتفريغ المكثفة في الوشيعة"),
            QStringLiteral("تابع اهتزازات u_C وقِس شبه الدور T"),
            QStringLiteral("غيّر R ولاحظ الأنظمة: شبه دوري، حرج، لا دوري")};
}

CameraPreset RlcOscillations::cameraPreset() const {
    return circuitCameraPreset();
}

CameraPreset RlcOscillations::thumbnailCamera() const {
    return circuitCoverCamera();
}

// buildScene passes these two values to the capacitor and resistor parts. Inductance and e.m.f.
// appear in the scene only as label text, which writeLabels can refresh without a rebuild.
QSet<QString> RlcOscillations::rebuildKeys() const {
    return {kCapacitance, kResistance};
}

// The order matters: the period and critical resistance need L and C in SI units, the regime needs
// the critical resistance, and the first sample needs all of them along with cleared series.
void RlcOscillations::resetState() {
    m_l = numberValue(kInductance);
    m_c = numberValue(kCapacitance) * 1e-6;
    m_r = numberValue(kResistance);
    m_e = numberValue(kEmf);
    m_t0 = naturalPeriod(m_l, m_c);
    m_rc = criticalResistance(m_l, m_c);
    m_regime = regimeOf(m_r, m_rc);
    m_q0 = m_c * m_e;
    m_e0 = 0.5 * m_c * m_e * m_e;
    // The discharge starts with the capacitor at the full e.m.f. and no current in the coil.
    m_y = {m_q0, 0};
    m_periods.reset();
    m_done = m_energyGone = false;
    m_nextSample = 0;

    for (LabChart& chart : m_charts) {
        // Ten natural periods in milliseconds, about 62.8 for T0 = 6.28 ms.
        chart.x.max = m_t0 * 10 * 1000;
        for (LabSeries& series : chart.series)
            series.clear();
    }
    // Ten percent of headroom around the largest voltage: 6 V gives -6.6 to 6.6.
    m_charts[cUc].y.min = -1.1 * m_e;
    m_charts[cUc].y.max = 1.1 * m_e;
    m_charts[cEnergy].y.max = 1.1 * m_e0 * 1000;

    // m_nextSample was set to 0 above, so this call is let through and the curves begin with the
    // starting state.
    sample();
    updateReadouts();
    // There is no view until buildScene has run, and restartView relies on one.
    if (m_view)
        restartView();
}

// Moves the state on by dt from the previous simulation time. Events come in the order regime,
// crossings, energy, and the charts and readouts are updated last, from the final state of the
// step.
void RlcOscillations::advance(double dt) {
    const double tPrev = previousSimTime();
    // True only for the step that leaves time zero, so the regime is announced once per run,
    // before anything moves.
    if (tPrev <= 0) {
        raise(QStringLiteral("regime_info"), {{QStringLiteral("regime"), regimeKey()},
                                              {QStringLiteral("R"), LabFormat::fixed(0, m_r)},
                                              {QStringLiteral("rc"), LabFormat::fixed(1, m_rc)}});
    }
    const int n = substeps(dt, m_t0);
    const double h = dt / n;
    const double r = m_r, l = m_l, c = m_c;
    // The current is dq/dt, so it is negative while the positive charge drains. The loop law gives
    // L di/dt = -(Ri + q/C): at the start, with 6 V, 0.1 H and i = 0, di/dt is -60 A/s.
    auto rhs = [r, l, c](double, std::span<const double> y, std::span<double> out) {
        out[0] = y[1];
        out[1] = -(r * y[1] + y[0] / c) / l;
    };
    for (int k = 0; k < n; ++k) {
        const double qBefore = m_y[0];
        // The start of the sub-step, not the natural period m_t0. It is computed from k rather
        // than summed up, so rounding errors do not accumulate.
        const double t0 = tPrev + k * h;
        rk4Step(std::span<double>(m_y), rhs, m_scratch, t0, h);
        // Checked after each sub-step, since comparing only the ends of dt could miss a crossing.
        // The charge starts at its maximum, so with light damping the first upward crossing comes
        // about three quarters of a period in.
        if (const std::optional<double> crossing =
                PeriodMeter::upwardCrossing(t0, h, qBefore, m_y[0]))
            onUpwardCrossing(*crossing);
    }
    // One percent of the energy means an amplitude of about a tenth. The flag keeps the event from
    // being raised again at each later step.
    if (!m_energyGone && energy() < 0.01 * m_e0) {
        m_energyGone = true;
        raise(QStringLiteral("energy_gone"), {}, LabEventLevel::success);
    }
    if (!m_done) {
        // With 0.1 H, 10 µF and 10 Ω the energy falls roughly as e^(-100 t) and is gone after
        // about 46 ms, before ten periods. With R = 0 it stays, and the tenth period ends the run.
        // The time limit covers runs in which neither happens.
        m_done = m_energyGone || measuredPeriods() >= 10 || simTime() >= 30 * m_t0 * nearlyOne;
    }
    sample();
    updateReadouts();
}

// The first crossing only starts the measurement; the second completes a period and raises the
// event. Ten periods therefore take eleven crossings, and the equality tests make each event fire
// as its count is reached.
void RlcOscillations::onUpwardCrossing(double t) {
    const std::optional<double> period = m_periods.cross(t);
    if (period && m_periods.count() == 1) {
        raise(QStringLiteral("period_measured"),
              {{QStringLiteral("T"), LabFormat::duration(*period)},
               {QStringLiteral("T0"), LabFormat::duration(m_t0)}});
    }
    if (m_periods.count() == 10)
        raise(QStringLiteral("ten_periods"), {}, LabEventLevel::success);
}

// Thins the curves to at most about 50 points per natural period, however short the time steps
// are.
void RlcOscillations::sample() {
    const double t = simTime();
    // The tolerance of a billionth of T0 accepts a step that lands on the due time but for
    // rounding, instead of putting the point off to the next step.
    if (t < m_nextSample - m_t0 * 1e-9)
        return;
    const double x = t * 1000;
    const double q = m_y[0];
    const double i = m_y[1];
    m_charts[cUc].series[sUc].add(x, q / m_c);
    // The envelope is ±E e^(-Rt/2L): with 6 V, 10 Ω and 0.1 H it is down to about 2.21 V after 20
    // ms. It is drawn only when the charge oscillates, so in the other regimes both dashed series
    // stay empty.
    if (m_regime == RlcRegime::pseudo) {
        const double envelope = m_e * std::exp(-m_r * t / (2 * m_l));
        m_charts[cUc].series[sUpper].add(x, envelope);
        m_charts[cUc].series[sLower].add(x, -envelope);
    }
    const double ec = q * q / (2 * m_c);
    const double el = 0.5 * m_l * i * i;
    m_charts[cEnergy].series[sEc].add(x, ec * 1000);
    m_charts[cEnergy].series[sEl].add(x, el * 1000);
    m_charts[cEnergy].series[sTotal].add(x, (ec + el) * 1000);
    // Counted from the actual time, not the due time, so a long step does not leave a backlog of
    // points.
    m_nextSample = t + m_t0 / 50;
}

// T0 and the period stay in seconds because their readouts use the duration format, while current
// and energies are scaled to mA and mJ. The period has no value until the second upward crossing.
void RlcOscillations::updateReadouts() {
    const double q = m_y[0];
    const double i = m_y[1];
    const double ec = q * q / (2 * m_c);
    const double el = 0.5 * m_l * i * i;
    m_readouts[rUc].value = q / m_c;
    m_readouts[rI].value = i * 1000;
    m_readouts[rT0].value = m_t0;
    m_readouts[rPeriod].value = measuredPeriod();
    m_readouts[rRegime].text = rlcRegimeName(m_regime);
    m_readouts[rRc].value = m_rc;
    m_readouts[rEc].value = ec * 1000;
    m_readouts[rEl].value = el * 1000;
    m_readouts[rE].value = (ec + el) * 1000;
}

orva::Json RlcOscillations::experimentResults() const {
    const std::optional<double> period = measuredPeriod();
    orva::Json out = orva::Json::object();
    out["inductance"] = m_l;
    // Taken from the parameter, which is already in µF, while m_c is in farads.
    out["capacitance_uf"] = numberValue(kCapacitance);
    out["resistance"] = m_r;
    out["emf"] = m_e;
    out["t0_ms"] = resultNumber(roundTo(4, m_t0 * 1000));
    // A run without a complete measured period stores null rather than zero.
    out["period_ms"] = period ? resultNumber(roundTo(4, *period * 1000)) : orva::Json(nullptr);
    out["regime"] = rlcRegimeName(m_regime);
    out["rc_ohm"] = resultNumber(roundTo(1, m_rc));
    out["periods"] = measuredPeriods();
    // 1 at the start, and below 0.01 once the loss of energy has ended the run.
    out["energy_ratio_final"] = resultNumber(roundTo(4, energy() / m_e0));
    return out;
}

} // namespace orva::experiments
