/*
 * Simulates a ball released at rest in a fluid, under weight, buoyancy and either linear or
 * quadratic drag. A restart derives the force model from the parameters, runs a coarse fall ahead
 * of time to size the axes and the time scale, then takes the first sample. A step integrates
 * depth and speed in short sub-steps, records strobe positions and events, and ends the run at the
 * bottom of the column or once the speed has settled. Charts, readouts and results are filled from
 * that one state and model.
 */
#include "lab3d/experiments/mechanics/free_fall_drag_model.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/mechanics_support.h"
#include "lab3d/experiments/mechanics/free_fall_drag_scene.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace orva::experiments {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double g = 9.81;
constexpr double sphereDragCoefficient = 0.47;
constexpr double predictionStep = 1.0 / 120;
constexpr int predictionSteps = 7200; // 60 s
// Four times finer than predictionStep: the prediction only sizes axes and picks an event, while
// this step produces the plotted motion.
constexpr double maxSubStep = 1.0 / 480;
constexpr double strobeInterval = 0.1;
constexpr double sampleInterval = 1.0 / 60;
// Just under 2 s, so that rounding in the summed step times cannot put off the end of the run by
// one more step.
constexpr double terminalHold = 1.999999999;
constexpr int seriesPoints = 600;

// Indices into the readout list given to the constructor; updateReadouts writes by them, so both
// orders must change together.
enum Readout { rT, rY, rV, rA, rVLim, rTau, rWeight, rBuoyancy, rRhoBall };
// These three follow the order in which the constructor lists the charts, their series and their
// markers.
enum Chart { speedChart, accelerationChart };
enum SpeedSeries { speedLine, tangentLine };
enum SpeedMarker { vLimLine, tauPoint };

const QList<LabParam>& parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = QStringLiteral("mass"),
                 .defaultValue = 0.05,
                 .min = 0.01,
                 .max = 1.0,
                 .step = 0.01,
                 .unit = QStringLiteral("kg"),
                 .decimals = 2},
        LabParam{.key = QStringLiteral("radius"),
                 .defaultValue = 2.0,
                 .min = 1.0,
                 .max = 5.0,
                 .step = 0.1,
                 .unit = QStringLiteral("cm"),
                 .decimals = 1},
        LabParam{.key = QStringLiteral("fluid"),
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("water"),
                 .options = QStringList{QStringLiteral("air"), QStringLiteral("water"),
                                        QStringLiteral("oil")}},
        LabParam{.key = QStringLiteral("model"),
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("quadratic"),
                 .options = QStringList{QStringLiteral("linear"), QStringLiteral("quadratic")}},
    };
    return list;
}

struct Fluid {
    double density;   // kg/m³
    double viscosity; // Pa·s
};

// Any key other than air and oil gets the values of water.
Fluid fluidOf(const QString& key) {
    if (key == QLatin1String("air"))
        return {1.2, 0.000018};
    if (key == QLatin1String("oil"))
        return {900.0, 0.1};
    return {1000.0, 0.001};
}

// x rounded to 4 significant digits, as the nearest double to that decimal text.
double roundSignificant(double x) {
    // Zero and non-finite values have no leading digit to round from and pass through unchanged.
    if (!std::isfinite(x) || x == 0)
        return x;
    char buffer[32];
    // One digit before the point and three after it make the four: 0.74013 becomes 7.401e-01 and
    // is read back as 0.7401.
    std::snprintf(buffer, sizeof buffer, "%.3e", x);
    return std::strtod(buffer, nullptr);
}

} // namespace

FreeFallDrag::FreeFallDrag()
    : MechanicsExperiment(
          LabParamState(parameterList(), {QStringLiteral("fluid"), QStringLiteral("radius")}),
          {mechanics::readout("t", QStringLiteral("s"), 3, LabValueFormat::fixed),
           mechanics::readout("y", QStringLiteral("m"), 3, LabValueFormat::fixed, true),
           mechanics::readout("v", QStringLiteral("m/s"), 3, LabValueFormat::fixed, true),
           mechanics::readout("a", QStringLiteral("m/s²"), 3, LabValueFormat::fixed),
           mechanics::readout("v_lim", QStringLiteral("m/s"), 4, LabValueFormat::scientific),
           mechanics::readout("tau", QStringLiteral("s"), 4, LabValueFormat::scientific),
           mechanics::readout("weight", QStringLiteral("N"), 3, LabValueFormat::fixed),
           mechanics::readout("buoyancy", QStringLiteral("N"), 4, LabValueFormat::fixed),
           mechanics::readout("rho_ball", QStringLiteral("kg/m³"), 0, LabValueFormat::fixed)}) {
    // The callback captures this, so the charts must not be used after the experiment is gone.
    const auto summary = [this](const LabTranslate& translate) { return chartSummary(translate); };
    m_charts = {
        LabChart{
            .id = QStringLiteral("v_t"),
            .x = mechanics::timeAxis(5, false),
            .y = LabAxis{.label = QStringLiteral("v"), .unit = QStringLiteral("m/s"), .max = 1},
            .series = {LabSeries(0xFF4278B1, LabSeriesStyle::line, seriesPoints),
                       LabSeries(0xFFF2650A, LabSeriesStyle::dashed, 2)},
            .markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("v_lim")},
                        LabMarker{.kind = LabMarkerKind::point, .label = QStringLiteral("τ")}},
            .summary = summary},
        LabChart{
            .id = QStringLiteral("a_t"),
            .x = mechanics::timeAxis(5, false),
            .y = LabAxis{.label = QStringLiteral("a"), .unit = QStringLiteral("m/s²"), .max = 10},
            .series = {LabSeries(0xFF0DA066, LabSeriesStyle::line, seriesPoints)},
            .summary = summary},
    };
    // Comes last because it writes into the charts and readouts set up above.
    restart();
}

FreeFallDrag::~FreeFallDrag() = default;

// Net force is weight less buoyancy, and the limit speed is where drag equals it. For the default
// 0.05 kg, 2 cm ball in water with quadratic drag, the net force is 0.4905 - 0.3287 = 0.1618 N and
// k is 0.2953, so vLimit is sqrt(0.5478) = 0.740 m/s, a0 is 3.24 m/s² and tau is 0.229 s.
DragModel FreeFallDrag::modelOf(const QString& fluid, bool quadratic, double mass,
                                double radiusCm) {
    const Fluid f = fluidOf(fluid);
    const double r = radiusCm / 100;
    const double volume = 4.0 / 3.0 * pi * r * r * r;
    DragModel model;
    model.weight = g * mass;
    model.buoyancy = g * f.density * volume;
    model.density = mass / volume;
    // The unit of k depends on the law: kg/m when it multiplies the speed squared, kg/s for
    // Stokes' law. It is only meaningful together with the same choice in dragAt.
    model.k =
        quadratic ? 0.5 * f.density * sphereDragCoefficient * pi * r * r : 6 * pi * f.viscosity * r;
    const double net = model.weight - model.buoyancy;
    // An exact balance counts as floating too, since a ball at rest would stay there. vLimit, a0
    // and tau then stay unset, and their users must cope with that.
    if (net > 0) {
        const double v = net / model.k;
        model.vLimit = quadratic ? std::sqrt(v) : v;
        model.a0 = net / mass;
        // The time to reach the limit speed at the initial acceleration; for linear drag it
        // reduces to mass / k.
        model.tau = *model.vLimit / *model.a0;
    } else {
        model.floats = true;
    }
    return model;
}

QString FreeFallDrag::significant(double x) {
    if (x == 0)
        return QStringLiteral("0.000");
    const double a = std::abs(x);
    if (a < 0.001 || a >= 1e6)
        return LabFormat::sci(4, x);
    // Rounding comes before counting digits, because it can carry into a new one: 9.9996 becomes
    // 10, so d is 1 and two decimals give 10.00 rather than 10.000.
    const double rounded = roundSignificant(x);
    const int d = static_cast<int>(std::floor(std::log10(std::abs(rounded))));
    return LabFormat::fixed(std::max(0, 3 - d), rounded);
}

QStringList FreeFallDrag::summaryReadoutKeys() const {
    return {QStringLiteral("v_lim"), QStringLiteral("tau"), QStringLiteral("y"),
            QStringLiteral("t")};
}

double FreeFallDrag::dragAt(double speed) const {
    // speed * |speed| keeps the sign of the speed, so quadratic drag opposes motion in both
    // directions, as the linear law does.
    return m_quadratic ? m_model.k * speed * std::abs(speed) : m_model.k * speed;
}

double FreeFallDrag::acceleration() const {
    // The net force would point upward here, but a floating ball is held at rest.
    if (m_model.floats)
        return 0;
    return (m_model.weight - m_model.buoyancy - drag()) / m_mass;
}

// Plays the whole fall in advance to find when and how fast the ball reaches the bottom. If it
// does not get there within 60 s, m_tEnd stays 60 and m_vEnd stays empty. The mass, the drag law
// and the model must be set before the call.
void FreeFallDrag::preIntegrate() {
    m_tEnd = 60;
    m_vEnd.reset();
    if (m_model.floats)
        return;
    std::array<double, 2> y{0, 0};
    Rk4Scratch scratch(2);
    const double net = m_model.weight - m_model.buoyancy;
    const auto rhs = [&](double, std::span<const double> s, std::span<double> out) {
        out[0] = s[1];
        out[1] = (net - dragAt(s[1])) / m_mass;
    };
    for (int i = 0; i < predictionSteps; ++i) {
        const double t = i * predictionStep;
        const auto [ya, va] = y;
        rk4Step(y, rhs, scratch, t, predictionStep);
        const auto [yb, vb] = y;
        if (ya < columnMetres && yb >= columnMetres) {
            // Linear interpolation inside the step: f is the fraction of it at which the bottom is
            // crossed.
            const double f = (columnMetres - ya) / (yb - ya);
            m_tEnd = t + f * predictionStep;
            m_vEnd = va + f * (vb - va);
            return;
        }
    }
}

void FreeFallDrag::restart() {
    m_mass = m_params.number(QStringLiteral("mass"), 0.05);
    m_quadratic = m_params.text(QStringLiteral("model")) == QLatin1String("quadratic");
    m_model = modelOf(m_params.text(QStringLiteral("fluid")), m_quadratic, m_mass,
                      m_params.number(QStringLiteral("radius"), 2));

    m_time = 0;
    m_y = {0, 0};
    m_terminalSince.reset();
    m_vLimReached = false;
    m_finished = false;
    m_outcome.reset();
    m_strobes = {0};
    m_nextStrobe = strobeInterval;
    m_events.clear();
    m_params.clearRestart();

    preIntegrate();
    // A predicted fall of 3 s gives 0.5; falls under 0.6 s stop at 0.1 and those over 6 s at 1.
    m_timeScale = m_model.floats ? 1 : lab3d::LabMath::clampD(m_tEnd / 6, 0.1, 1);

    const std::optional<double> tau = m_model.tau;
    const std::optional<double> vLim = m_model.vLimit;
    // At least three tau, so that the approach to the limit speed fits even when the fall is
    // short.
    const double span = tau ? std::max(3 * *tau, m_tEnd) : 1;
    const double tMax = lab3d::LabMath::niceCeil(span);
    for (LabChart& chart : m_charts) {
        chart.x.max = tMax;
        for (LabSeries& series : chart.series)
            series.clear();
    }
    LabChart& speed = m_charts[speedChart];
    const double ref = m_vEnd.value_or(vLim.value_or(0));
    // A limit far above the speed reached must not flatten the curve. With a final speed of 5 and
    // a limit of 10 the axis ends at 11.5 and shows the limit; with a limit of 100 it ends at
    // 17.25 and the limit line is hidden.
    speed.y.max = vLim ? 1.15 * std::max(ref, std::min(*vLim, 3 * ref)) : 1.0;
    m_charts[accelerationChart].y.max = m_model.a0 ? 1.1 * *m_model.a0 : 1.0;
    // The line from the origin to (tau, vLim) has slope a0, so it is the tangent to the speed
    // curve at the release.
    if (tau && vLim && *tau <= tMax) {
        speed.series[tangentLine].add(0, 0);
        speed.series[tangentLine].add(*tau, *vLim);
    }
    const bool vLimOnAxis = vLim && *vLim <= *speed.y.max;
    LabMarker& line = speed.markers[vLimLine];
    line.y = vLim.value_or(0);
    line.visible = vLimOnAxis;
    LabMarker& point = speed.markers[tauPoint];
    point.x = tau.value_or(0);
    point.y = vLim.value_or(0);
    point.visible = vLimOnAxis && tau && *tau <= tMax;

    // A due time of zero lets the sample at time 0 through, so the curves start at the release.
    m_nextSample = 0;
    sample();
    if (m_model.floats) {
        m_events.raise({QStringLiteral("float"), {}, LabEventLevel::warning});
        // Nothing will move, so the run ends at once, and step() returns early from then on.
        finish(QStringLiteral("float"));
    } else if (m_vEnd && vLim && *m_vEnd < 0.9 * *vLim) {
        m_events.raise({QStringLiteral("vlim_unreachable"), {}, LabEventLevel::info});
    }
    updateReadouts();
    if (m_view)
        m_view->restart();
}

void FreeFallDrag::finish(const QString& outcome) {
    m_finished = true;
    m_outcome = outcome;
    m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
}

// The step is cut into equal sub-steps, and the bottom, the strobes and the limit speed are
// checked after each of them.
void FreeFallDrag::step(double dt) {
    // A floating ball is finished at its restart and never moves.
    if (!(dt > 0) || !std::isfinite(dt) || m_finished)
        return;
    // The 1e-9 keeps rounding from adding a sub-step: a dt of 1/60 gives 8, not 9.
    const int n = std::max(1, static_cast<int>(std::ceil(dt / maxSubStep - 1e-9)));
    const double h = dt / n;
    const double t0 = m_time;
    const double net = m_model.weight - m_model.buoyancy;
    const double vLim = m_model.vLimit.value_or(0);
    const auto rhs = [&](double, std::span<const double> s, std::span<double> out) {
        out[0] = s[1];
        out[1] = (net - dragAt(s[1])) / m_mass;
    };
    for (int i = 0; i < n; ++i) {
        const auto [ya, va] = m_y;
        const double t = t0 + i * h;
        rk4Step(m_y, rhs, m_scratch, t, h);
        const auto [yb, vb] = m_y;

        // One sub-step may cover several strobe times. The small tolerance takes in a strobe that
        // falls on its end despite rounding.
        while (m_nextStrobe <= t + h + 1e-12) {
            // At the limit m_nextStrobe stops advancing, so without this break the loop would not
            // end.
            if (m_strobes.size() >= maxStrobes)
                break;
            m_strobes.append(ya + (yb - ya) * (m_nextStrobe - t) / h);
            m_nextStrobe += strobeInterval;
        }
        // Drag makes the limit an asymptote, so 99% of it counts as reached. The flag keeps the
        // event to one per run.
        if (!m_vLimReached && vb >= 0.99 * vLim) {
            m_vLimReached = true;
            m_events.raise({QStringLiteral("vlim_reached"),
                            {{QStringLiteral("v"), significant(vLim)}},
                            LabEventLevel::success});
        }
        if (ya < columnMetres && yb >= columnMetres) {
            const double f = (columnMetres - ya) / (yb - ya);
            // The run stops at the crossing itself, and the rest of dt is dropped.
            m_time = t + h * f;
            m_y = {columnMetres, va + f * (vb - va)};
            m_events.raise({QStringLiteral("bottom"),
                            {{QStringLiteral("t"), LabFormat::fixed(3, m_time)}},
                            LabEventLevel::info});
            finish(QStringLiteral("bottom"));
            // Forced, so that the curves end exactly at the bottom even between two regular
            // samples.
            sample(true);
            updateReadouts();
            return;
        }
    }
    // Taken from the start time and dt rather than by adding up h, which would collect rounding
    // errors.
    m_time = t0 + dt;
    // The speed must stay within 1% of the limit without a break for the hold time; one step
    // outside the band starts the count again.
    if (std::abs(m_y[1] - vLim) < 0.01 * vLim) {
        if (!m_terminalSince)
            m_terminalSince = m_time;
        if (m_time - *m_terminalSince >= terminalHold)
            finish(QStringLiteral("terminal"));
    } else {
        m_terminalSince.reset();
    }
    sample(m_finished);
    updateReadouts();
}

void FreeFallDrag::sample(bool force) {
    if (!force && m_time < m_nextSample - 1e-9)
        return;
    m_charts[speedChart].series[speedLine].add(m_time, m_y[1]);
    m_charts[accelerationChart].series[0].add(m_time, acceleration());
    m_nextSample += sampleInterval;
    // After a step longer than the interval, the next due time is moved past the present instead
    // of leaving a backlog. With m_time at 0.05 and a due time of 0.033, it becomes 0.067.
    if (m_nextSample <= m_time)
        m_nextSample = m_time + sampleInterval;
}

void FreeFallDrag::updateReadouts() {
    m_readouts[rT].value = m_time;
    m_readouts[rY].value = m_y[0];
    m_readouts[rV].value = m_y[1];
    m_readouts[rA].value = acceleration();
    m_readouts[rVLim].value = m_model.vLimit;
    m_readouts[rTau].value = m_model.tau;
    m_readouts[rWeight].value = m_model.weight;
    m_readouts[rBuoyancy].value = m_model.buoyancy;
    m_readouts[rRhoBall].value = m_model.density;
}

// A floating ball is finished from its restart and so reports 3 while its time is still 0.
int FreeFallDrag::currentStep() const {
    if (m_finished)
        return 3;
    if (!(m_time > 0))
        return 0;
    return m_time < strobeInterval ? 1 : 2;
}

QString FreeFallDrag::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.free-fall-drag.summary.state"),
                     {{QStringLiteral("y"), LabFormat::fixed(3, m_y[0])},
                      {QStringLiteral("v"), LabFormat::fixed(3, m_y[1])}});
}

QString FreeFallDrag::chartSummary(const LabTranslate& translate) const {
    // A floating ball has neither value and shows a dash for both.
    const auto text = [](const std::optional<double>& x) {
        return x ? significant(*x) : LabFormat::dash;
    };
    return translate(
        QStringLiteral("lab.free-fall-drag.summary.chart"),
        {{QStringLiteral("v"), text(m_model.vLimit)}, {QStringLiteral("tau"), text(m_model.tau)}});
}

std::optional<orva::Json> FreeFallDrag::results() const {
    orva::Json r = resultsHead();
    const auto significantOrNone = [](const std::optional<double>& x) -> std::optional<double> {
        return x ? std::optional(roundSignificant(*x)) : std::nullopt;
    };
    r["mass"] = m_mass;
    r["radius_cm"] = m_params.number(QStringLiteral("radius"));
    r["fluid"] = m_params.text(QStringLiteral("fluid"));
    r["model"] = m_params.text(QStringLiteral("model"));
    r["v_lim"] = significantOrNone(m_model.vLimit);
    r["tau_s"] = significantOrNone(m_model.tau);
    r["t_end_s"] = labRound(m_time, 3);
    r["y_end_m"] = labRound(m_y[0], 3);
    r["v_end"] = labRound(m_y[1], 3);
    r["outcome"] = m_outcome;
    return r;
}

// The third text names the 0.1 s of strobeInterval, so the two must change together.
QStringList FreeFallDrag::defaultStepsAr() const {
    return {QStringLiteral("اختر المائع وكتلة الكرة ونصف قطرها"),
            QStringLiteral("اترك الكرة تسقط دون سرعة ابتدائية"),
            QStringLiteral("سجّل مواضع الكرة كل 0.1 s (التصوير المتعاقب)"),
            QStringLiteral("ارسم v = f(t) وحدّد v_lim و τ")};
}

lab3d::CameraPreset FreeFallDrag::cameraPreset() const {
    return {.target = {0.3, 2.9, 0},
            .yawDeg = -15,
            .pitchDeg = 6,
            .distance = 9,
            .fovDeg = 40,
            .minYawDeg = -80,
            .maxYawDeg = 80,
            .minPitchDeg = 0,
            .maxPitchDeg = 45,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5,
            .autoRotateDegPerSec = 0};
}

lab3d::CameraPreset FreeFallDrag::thumbnailCamera() const {
    return cameraPreset().copyWith({.distance = 8.1});
}

} // namespace orva::experiments
