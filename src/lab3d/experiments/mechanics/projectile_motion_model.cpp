/*
 * Plays a projectile's flight by evaluating formulas at the current time instead of integrating
 * step by step. A restart turns the parameters into a launch and a prediction of the whole flight,
 * from which it sizes the chart axes and the scene; everything after it reads those two. Each step
 * moves the time forward, announces the apex, samples the curves and looks for the landing, which
 * fixes the time, stores the shot and finishes the run. Stored shots outlive restarts, and each
 * restart copies them back into the trajectory chart.
 */
#include "lab3d/experiments/mechanics/projectile_motion_model.h"

#include "core/json/json.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/mechanics_support.h"
#include "lab3d/experiments/kit/solvers.h"
#include "lab3d/experiments/mechanics/projectile_motion_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::experiments {

namespace {

constexpr double g = ProjectileLaunch::g;
constexpr double sampleInterval = 1.0 / 60;
// Flights predicted to be shorter than this, in seconds, are ended by restart without being
// played. Launching from the ground at 5 m/s and 1° gives about 0.018 s.
constexpr double shortestFlight = 0.05;

// These values index m_readouts, so their order must follow the list given to the base class in
// the constructor.
enum Readout { rT, rX, rY, rV, rVx, rVy, rRange, rHMax, rTFlight };
enum Chart { trajectoryChart, velocityChart };
// Series 0 is the current path and the kept shots take the series from 1 on, in the order of
// m_shots.
enum TrajectorySeries { pathSeries, firstHistorySeries };
enum VelocitySeries { vxSeries, vySeries };
// The scene's updateScene reads the same two markers by the plain indices 0 and 1, so a change of
// order has to be made there too.
enum Marker { markerH, markerR };

const QList<LabParam>& parameterList() {
    // beta's visibleWhen concerns the control; restart tests the drag toggle itself and uses 0
    // when it is off.
    static const QList<LabParam> list{
        LabParam{.key = QStringLiteral("v0"),
                 .defaultValue = 20.0,
                 .min = 5.0,
                 .max = 40.0,
                 .step = 0.5,
                 .unit = QStringLiteral("m/s"),
                 .decimals = 1},
        LabParam{.key = QStringLiteral("angle"),
                 .defaultValue = 45.0,
                 .min = 0.0,
                 .max = 90.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°"),
                 .decimals = 0},
        LabParam{.key = QStringLiteral("h0"),
                 .defaultValue = 0.0,
                 .min = 0.0,
                 .max = 20.0,
                 .step = 0.5,
                 .unit = QStringLiteral("m"),
                 .decimals = 1},
        LabParam{.key = QStringLiteral("drag"),
                 .kind = LabParamKind::toggle,
                 .defaultValue = false,
                 .unit = QString()},
        LabParam{.key = QStringLiteral("beta"),
                 .defaultValue = 0.1,
                 .min = 0.01,
                 .max = 0.5,
                 .step = 0.01,
                 .unit = QStringLiteral("s⁻¹"),
                 .decimals = 2,
                 .visibleWhen = LabCondition{.key = QStringLiteral("drag"), .value = true}},
    };
    return list;
}

// The caller evaluates x even when present is false, so x has to be computable before the value is
// known to be final.
orva::Json orNull(bool present, double x) {
    return present ? orva::Json(x) : orva::Json(nullptr);
}

} // namespace

ProjectileLaunch ProjectileLaunch::of(double v0, double angleDeg, double h0, double beta) {
    const double a = angleDeg * std::numbers::pi / 180;
    return {.vx0 = angleDeg >= 90 ? 0.0 : v0 * std::cos(a),
            .vy0 = v0 * std::sin(a),
            .h0 = h0,
            .beta = beta};
}

// With drag the horizontal speed decays exponentially and x tends to vx0 / beta: about 141 m for
// 20 m/s at 45° and beta 0.1. The separate branch without drag avoids dividing by zero.
double ProjectileLaunch::x(double t) const {
    if (beta <= 0)
        return vx0 * t;
    return vx0 / beta * (1 - std::exp(-beta * t));
}

double ProjectileLaunch::y(double t) const {
    // 4.905 is g / 2, and predict uses 19.62 for 2g; both must follow if g changes.
    if (beta <= 0)
        return h0 + vy0 * t - 4.905 * t * t;
    // k is the speed at which linear drag balances gravity, 98.1 m/s for beta 0.1. The formula is
    // the exact solution of dvy/dt = −g − beta·vy, integrated once more from h0.
    const double k = g / beta;
    return h0 + (vy0 + k) * (1 - std::exp(-beta * t)) / beta - k * t;
}

double ProjectileLaunch::vx(double t) const {
    return beta <= 0 ? vx0 : vx0 * std::exp(-beta * t);
}

double ProjectileLaunch::vy(double t) const {
    if (beta <= 0)
        return vy0 - g * t;
    // vy starts at vy0 and falls steadily towards −k without reaching it.
    const double k = g / beta;
    return (vy0 + k) * std::exp(-beta * t) - k;
}

// Without drag the results are direct formulas; with drag the apex is still exact, but the landing
// time has to be searched for numerically.
ProjectilePrediction ProjectileMotion::predict(double v0, double angleDeg, double h0, double beta) {
    const ProjectileLaunch launch = ProjectileLaunch::of(v0, angleDeg, h0, beta);
    const double vy0 = launch.vy0;
    ProjectilePrediction p;
    if (beta <= 0) {
        // For 20 m/s at 45° from the ground, vy0² is 200, so the apex is at 10.19 m, the flight
        // lasts 2.88 s and the range is 40.77 m. The flight time is the larger root of y(t) = 0,
        // which is the one after the launch when h0 is above 0.
        p.hMax = h0 + vy0 * vy0 / 19.62;
        p.tFlight = (vy0 + std::sqrt(vy0 * vy0 + 19.62 * h0)) / g;
        p.range = launch.vx0 * p.tFlight;
        p.tApex = vy0 / g;
        return p;
    }
    const auto y = [&launch](double t) { return launch.y(t); };
    // This is the time at which vy reaches 0. With vy0 = 14.14 and beta 0.1 it is 1.35 s, against
    // 1.44 s without drag.
    p.tApex = std::log(1 + beta * vy0 / g) / beta;
    double hi = p.tApex + 1;
    // y falls without bound, so a few doublings always bracket the landing.
    for (int i = 0; i < 64; ++i) {
        const double yHi = y(hi);
        // Written as a negation so that a NaN height also ends the search.
        if (!(yHi > 0))
            break;
        hi *= 2;
    }
    // Starting from the apex leaves out the other zero of y, at t = 0, for a launch from the
    // ground.
    p.tFlight = bisect(y, p.tApex, hi, 200);
    p.hMax = y(p.tApex);
    p.range = launch.vx0 / beta * (1 - std::exp(-beta * p.tFlight));
    return p;
}

ProjectileMotion::ProjectileMotion()
    : MechanicsExperiment(LabParamState(parameterList()),
                          {mechanics::readout("t", "", 2, LabValueFormat::duration),
                           mechanics::readout("x", "m", 2, LabValueFormat::fixed, true),
                           mechanics::readout("y", "m", 2, LabValueFormat::fixed, true),
                           mechanics::readout("v", "m/s", 2, LabValueFormat::fixed),
                           mechanics::readout("vx", "m/s", 2, LabValueFormat::fixed),
                           mechanics::readout("vy", "m/s", 2, LabValueFormat::fixed),
                           mechanics::readout("range", "m", 2, LabValueFormat::fixed),
                           mechanics::readout("h_max", "m", 2, LabValueFormat::fixed),
                           mechanics::readout("t_flight", "s", 3, LabValueFormat::fixed)}) {
    // The callback captures this and is stored in both charts, so it reports the state at the
    // moment it is called and depends on this object staying where it is.
    const auto summary = [this](const LabTranslate& translate) { return chartSummary(translate); };
    LabChart trajectory{
        .id = QStringLiteral("trajectory"),
        .x = LabAxis{.label = QStringLiteral("x"), .unit = QStringLiteral("m"), .max = 50},
        .y = LabAxis{.label = QStringLiteral("y"), .unit = QStringLiteral("m"), .max = 20},
        .series = {LabSeries(0xFF4278B1, LabSeriesStyle::line, 600)},
        .markers = {LabMarker{.kind = LabMarkerKind::point,
                              .label = QStringLiteral("H"),
                              .visible = false},
                    LabMarker{.kind = LabMarkerKind::point,
                              .label = QStringLiteral("R"),
                              .visible = false}},
        .summary = summary};
    // One empty series per possible shot is added after the path, so restart can fill them by
    // index without changing their number.
    for (int i = 0; i < maxShots; ++i)
        trajectory.series.append(LabSeries(historyColors[i], LabSeriesStyle::line, shotSamples));
    m_charts = {
        trajectory,
        LabChart{.id = QStringLiteral("velocity"),
                 .x = LabAxis{.label = QStringLiteral("t"), .unit = QStringLiteral("s"), .max = 5},
                 .y = LabAxis{.label = QStringLiteral("v"),
                              .unit = QStringLiteral("m/s"),
                              .min = -20,
                              .max = 20},
                 .series = {LabSeries(0xFFDE2D4C, LabSeriesStyle::line, 600),
                            LabSeries(0xFF0DA066, LabSeriesStyle::line, 600)},
                 .summary = summary},
    };
    // This must come after m_charts is set, because restart writes into the charts. It also gives
    // the launch, the prediction and the readouts valid values before the first step.
    restart();
}

ProjectileMotion::~ProjectileMotion() = default;

QSet<QString> ProjectileMotion::applyParams(const orva::Json& values) {
    if (values.is_object()) {
        // The test is whether every key is present, not whether any value differs. An object
        // holding just the angle keeps the shots, so that the new flight can be compared with
        // them.
        const bool whole = std::all_of(
            m_params.params().begin(), m_params.params().end(),
            [&values](const LabParam& p) { return values.contains(p.key.toStdString()); });
        if (whole)
            clearHistory();
    }
    return m_params.apply(values);
}

// Resetting the counter gives the next shot the first colour again. Copies already in the chart
// stay until the next restart rebuilds the series.
void ProjectileMotion::clearHistory() {
    m_shots.clear();
    m_colorCounter = 0;
}

QStringList ProjectileMotion::summaryReadoutKeys() const {
    return {QStringLiteral("range"), QStringLiteral("h_max"), QStringLiteral("t_flight")};
}

// The order matters: the launch and prediction come first, then the scales and axes that depend on
// them, then the first sample and readouts. m_shots is left alone.
void ProjectileMotion::restart() {
    m_v0 = m_params.number(QStringLiteral("v0"), 20);
    m_angle = m_params.number(QStringLiteral("angle"), 45);
    m_h0 = m_params.number(QStringLiteral("h0"), 0);
    m_drag = m_params.flag(QStringLiteral("drag"));
    // A beta of 0 selects the formulas without drag throughout ProjectileLaunch and predict.
    const double beta = m_drag ? m_params.number(QStringLiteral("beta"), 0.1) : 0.0;
    m_launch = ProjectileLaunch::of(m_v0, m_angle, m_h0, beta);
    m_prediction = predict(m_v0, m_angle, m_h0, beta);

    m_time = 0;
    // A horizontal launch has its apex at the start, so H shows at once and step raises no apex
    // event.
    m_apexPassed = !(m_launch.vy0 > 0);
    m_landed = false;
    m_finished = false;
    m_events.clear();
    m_params.clearRestart();

    double largestRange = m_prediction.range;
    double largestHeight = m_prediction.hMax;
    for (const Shot& shot : m_shots) {
        largestRange = std::max(largestRange, shot.range);
        largestHeight = std::max(largestHeight, shot.hMax);
    }
    // The largest range fills 7 scene units and the largest height at most 3.5, with the kept
    // shots counted so that they fit too. A range of 40.77 m with a height of 10.19 m gives 0.172
    // units per metre; the 5 m minimum keeps the scale finite for tiny flights.
    const double extent = std::max({largestRange, 2 * largestHeight, 5.0});
    m_scale = 7 / extent;
    m_gridStep = lab3d::LabMath::niceStep(14, extent);
    // updateScene compares this number with the one it last laid out, which is how a restart
    // reaches the scene without touching it.
    ++m_layoutGen;

    using lab3d::LabMath::niceCeil;
    LabChart& trajectory = m_charts[trajectoryChart];
    LabChart& velocity = m_charts[velocityChart];
    trajectory.x.max = niceCeil(1.05 * largestRange);
    trajectory.y.max = niceCeil(1.1 * largestHeight);
    // vy falls throughout the flight, so its lowest value is at the landing. vx and vy are both
    // largest at the launch, which gives the top of the axis.
    const double vyLanding = m_launch.vy(m_prediction.tFlight);
    velocity.x.max = niceCeil(m_prediction.tFlight);
    velocity.y.min = vyLanding < 0 ? -niceCeil(-vyLanding) : 0.0;
    velocity.y.max = niceCeil(std::max({m_launch.vx0, m_launch.vy0, 1.0}));

    trajectory.series[pathSeries].clear();
    for (LabSeries& series : velocity.series)
        series.clear();
    // Shots move down one place when the oldest is dropped, so the colour is taken from the shot
    // and not from the slot. Slots without a shot are left empty.
    for (int i = 0; i < maxShots; ++i) {
        LabSeries& series = trajectory.series[firstHistorySeries + i];
        series.clear();
        if (i < m_shots.size()) {
            const Shot& shot = m_shots[i];
            series.color = shot.color;
            for (int j = 0; j < shot.xs.size(); ++j)
                series.add(shot.xs[j], shot.ys[j]);
        }
    }

    // H is placed from the prediction and stays hidden until the ball passes the apex. R is placed
    // the same way, and land sets it again to the distance reached.
    LabMarker& h = trajectory.markers[markerH];
    h.x = m_launch.x(m_prediction.tApex);
    h.y = m_prediction.hMax;
    h.visible = m_apexPassed;
    LabMarker& r = trajectory.markers[markerR];
    r.x = m_prediction.range;
    r.y = 0;
    r.visible = false;

    // sample compares the time with this value, so it must be reset before the call for the point
    // at t = 0 to be stored.
    m_nextSample = 0;
    sample();
    // This path does not go through land, so no shot is kept and R stays hidden. The time remains
    // 0, and the range and flight time read 0.
    if (m_prediction.tFlight < shortestFlight) {
        m_landed = true;
        m_apexPassed = true;
        m_events.raise({QStringLiteral("no_flight"), {}, LabEventLevel::warning});
        finish();
    }
    updateReadouts();
}

void ProjectileMotion::step(double dt) {
    // A zero, negative or NaN dt fails the first test and an infinite one the second. After the
    // landing the time is frozen until a restart.
    if (!(dt > 0) || !std::isfinite(dt) || m_landed)
        return;
    const double t0 = m_time;
    const double t1 = m_time + dt;
    // The apex is handled before the landing so that a step long enough to cover both raises the
    // events in flight order. The event gives the predicted height and time, not those at the end
    // of the step.
    if (!m_apexPassed && m_launch.vy(t1) <= 0) {
        m_apexPassed = true;
        m_charts[trajectoryChart].markers[markerH].visible = true;
        m_events.raise({QStringLiteral("apex"),
                        {{QStringLiteral("h"), LabFormat::fixed(2, m_prediction.hMax)},
                         {QStringLiteral("t"), LabFormat::fixed(2, m_prediction.tApex)}},
                        LabEventLevel::info});
    }
    const double y0 = m_launch.y(t0);
    // The step brackets the landing, and bisection finds the instant within it, so the range
    // hardly depends on the size of dt.
    if (y0 > 0 && m_launch.y(t1) <= 0) {
        m_time = bisect([this](double t) { return m_launch.y(t); }, t0, t1, 40);
        land();
        updateReadouts();
        return;
    }
    // A ground launch starts at y = 0; a first step longer than the whole flight would
    // otherwise carry the ball under the floor for good.
    if (!(y0 > 0) && t1 >= m_prediction.tFlight) {
        m_time = m_prediction.tFlight;
        land();
        updateReadouts();
        return;
    }
    m_time = t1;
    sample();
    updateReadouts();
}

void ProjectileMotion::sample() {
    // The small tolerance keeps a rounding error from rejecting a step that falls right on the
    // sampling time.
    if (m_time < m_nextSample - 1e-9)
        return;
    m_charts[trajectoryChart].series[pathSeries].add(m_launch.x(m_time), m_launch.y(m_time));
    m_charts[velocityChart].series[vxSeries].add(m_time, m_launch.vx(m_time));
    m_charts[velocityChart].series[vySeries].add(m_time, m_launch.vy(m_time));
    m_nextSample += sampleInterval;
    // After a long step the schedule restarts from the present instead of catching up. If 1/60 s
    // was due and the time is already 0.1 s, the next sample is due at about 0.117 s.
    if (m_nextSample <= m_time)
        m_nextSample = m_time + sampleInterval;
}

// The caller must have set m_time to the landing instant, since everything recorded here is
// evaluated at it.
void ProjectileMotion::land() {
    m_landed = true;
    const double xLanding = m_launch.x(m_time);
    // The last points are added directly, whatever the sampling schedule says, and the height is
    // written as 0 so that the curve ends exactly on the ground.
    m_charts[trajectoryChart].series[pathSeries].add(xLanding, 0);
    m_charts[velocityChart].series[vxSeries].add(m_time, m_launch.vx(m_time));
    m_charts[velocityChart].series[vySeries].add(m_time, m_launch.vy(m_time));
    LabMarker& r = m_charts[trajectoryChart].markers[markerR];
    r.x = xLanding;
    r.visible = true;
    // The shot joins the chart's history series at the next restart; until then the same flight is
    // shown by the path series.
    pushHistory(xLanding);
    m_events.raise({QStringLiteral("landed"),
                    {{QStringLiteral("r"), LabFormat::fixed(2, xLanding)}},
                    LabEventLevel::success});
    finish();
}

void ProjectileMotion::finish() {
    // The flag limits the event to one per run; restart lowers it.
    if (m_finished)
        return;
    m_finished = true;
    m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
}

void ProjectileMotion::pushHistory(double range) {
    Shot shot;
    shot.xs.reserve(shotSamples);
    shot.ys.reserve(shotSamples);
    for (int i = 0; i < shotSamples; ++i) {
        // The index runs to shotSamples − 1, so the first sample is the launch and the last is the
        // landing itself, whatever the flight time.
        const double t = i * m_time / (shotSamples - 1);
        shot.xs.append(m_launch.x(t));
        // The height at the bisected time can be a hair below 0, hence the clamp.
        shot.ys.append(std::max(0.0, m_launch.y(t)));
    }
    shot.range = range;
    shot.hMax = m_prediction.hMax;
    // There are as many colours as kept shots, so cycling through them keeps the kept ones
    // distinct: the fourth shot takes the first colour just as the first shot is dropped.
    shot.color = historyColors[m_colorCounter % historyColors.size()];
    ++m_colorCounter;
    m_shots.append(std::move(shot));
    if (m_shots.size() > maxShots)
        m_shots.removeFirst();
}

void ProjectileMotion::updateReadouts() {
    const double t = m_time;
    const double vx = m_launch.vx(t);
    const double vy = m_launch.vy(t);
    m_readouts[rT].value = t;
    m_readouts[rX].value = m_launch.x(t);
    m_readouts[rY].value = std::max(0.0, m_launch.y(t));
    m_readouts[rV].value = std::sqrt(vx * vx + vy * vy);
    m_readouts[rVx].value = vx;
    m_readouts[rVy].value = vy;
    // The range and flight time stay empty until the landing and the apex height until the apex,
    // although all three are already predicted.
    m_readouts[rRange].value = m_landed ? std::optional(m_launch.x(t)) : std::optional<double>();
    m_readouts[rHMax].value =
        m_apexPassed ? std::optional(m_prediction.hMax) : std::optional<double>();
    m_readouts[rTFlight].value = m_landed ? std::optional(t) : std::optional<double>();
}

// The result indexes the four entries of defaultStepsAr. A horizontal launch goes straight from 0
// to 2, because its apex counts as passed from the start.
int ProjectileMotion::currentStep() const {
    if (m_landed)
        return 3;
    if (m_time > 0)
        return m_apexPassed ? 2 : 1;
    return 0;
}

QString ProjectileMotion::stateSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.projectile-motion.summary.state"),
        {{QStringLiteral("x"), LabFormat::fixed(2, m_launch.x(m_time))},
         {QStringLiteral("y"), LabFormat::fixed(2, std::max(0.0, m_launch.y(m_time)))},
         {QStringLiteral("v"), LabFormat::fixed(2, m_readouts[rV].value.value_or(0))}});
}

QString ProjectileMotion::chartSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.projectile-motion.summary.chart"),
                     {{QStringLiteral("r"),
                       m_landed ? LabFormat::fixed(2, m_launch.x(m_time)) : LabFormat::dash},
                      {QStringLiteral("h"),
                       m_apexPassed ? LabFormat::fixed(2, m_prediction.hMax) : LabFormat::dash}});
}

// Values not yet reached are written as null instead of being left out, so the keys are the same
// at every stage. After a landing, history_count includes the shot just made.
std::optional<orva::Json> ProjectileMotion::results() const {
    orva::Json r = resultsHead();
    r["v0"] = m_v0;
    r["angle"] = m_angle;
    r["h0"] = m_h0;
    r["drag"] = m_drag;
    r["beta"] = orNull(m_drag, m_launch.beta);
    r["range_m"] = orNull(m_landed, labRound(m_launch.x(m_time), 3));
    r["h_max_m"] = orNull(m_apexPassed, labRound(m_prediction.hMax, 3));
    r["t_flight_s"] = orNull(m_landed, labRound(m_time, 3));
    r["history_count"] = m_shots.size();
    return r;
}

QStringList ProjectileMotion::defaultStepsAr() const {
    return {QStringLiteral("اختر السرعة الابتدائية v₀ وزاوية القذف α"),
            QStringLiteral("أطلق الكرة وتابع مسارها"), QStringLiteral("حدّد الذروة H والمدى R"),
            QStringLiteral("غيّر الزاوية وقارن المسارات")};
}

lab3d::CameraPreset ProjectileMotion::cameraPreset() const {
    // The target is halfway along the 7 units that the largest range may fill.
    return {.target = {3.5, 1.2, 0},
            .yawDeg = -10,
            .pitchDeg = 10,
            .distance = 9,
            .fovDeg = 40,
            .minYawDeg = -60,
            .maxYawDeg = 60,
            .minPitchDeg = 3,
            .maxPitchDeg = 60,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5,
            .autoRotateDegPerSec = 0};
}

lab3d::CameraPreset ProjectileMotion::thumbnailCamera() const {
    return cameraPreset().copyWith({.distance = 8.1});
}

} // namespace orva::experiments
