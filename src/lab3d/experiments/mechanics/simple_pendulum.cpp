/*
 * Simulates a swinging pendulum as a lab experiment: restart() copies the chosen parameters into
 * the constants of a run, step() integrates the motion in short Runge-Kutta sub-steps and watches
 * for events, and sample() and updateReadouts() turn the state into chart points and displayed
 * numbers. The state m_y holds the angle in radians, then its rate; parameters, charts and texts
 * use degrees. Upward passes through the vertical feed m_periods, whose mean is shown beside the
 * small-angle and amplitude-corrected periods. Changed parameters reach the motion only through
 * restart().
 */
#include "lab3d/experiments/mechanics/simple_pendulum.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/mechanics/mechanics_support.h"
#include "lab3d/experiments/mechanics/simple_pendulum_view.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

namespace {

constexpr double pi = std::numbers::pi;
// Longest integration step in seconds, up to rounding; step() cuts a longer dt into equal parts of
// at most this size.
constexpr double subStep = 1.0 / 240;
constexpr double sampleInterval = 1.0 / 30;
// Just under 30 s, so that a clock summed from rounded steps and ending a hair short of 30 still
// ends the run.
constexpr double runLimit = 29.999999999;
// 30 s at 30 samples per second make 900 points, the length of the longest run.
constexpr int seriesPoints = 900;

// Readout indices, in display order.
enum Readout { rTheta, rPeriod, rT0, rTTheory, rEc, rEp, rEm, rPeriods, rT };
// Series of the two charts.
enum Chart { thetaChart, energyChart };

const QList<LabParam>& parameterList() {
    // restart() reaches the gravity entry by its position, so it has to stay fourth and keep its
    // options.
    static const QList<LabParam> list{
        LabParam{.key = QStringLiteral("length"),
                 .defaultValue = 1.0,
                 .min = 0.2,
                 .max = 2.0,
                 .step = 0.05,
                 .unit = QStringLiteral("m"),
                 .decimals = 2},
        LabParam{.key = QStringLiteral("theta0"),
                 .defaultValue = 20.0,
                 .min = 5.0,
                 .max = 60.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°"),
                 .decimals = 0},
        LabParam{.key = QStringLiteral("mass"),
                 .defaultValue = 0.2,
                 .min = 0.05,
                 .max = 1.0,
                 .step = 0.05,
                 .unit = QStringLiteral("kg"),
                 .decimals = 2},
        LabParam{.key = QStringLiteral("gravity"),
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("earth"),
                 .options = QStringList{QStringLiteral("earth"), QStringLiteral("moon"),
                                        QStringLiteral("mars"), QStringLiteral("jupiter")}},
        LabParam{.key = QStringLiteral("damping"),
                 .defaultValue = 0.0,
                 .min = 0.0,
                 .max = 0.05,
                 .step = 0.005,
                 .unit = QStringLiteral("kg/s"),
                 .decimals = 3},
    };
    return list;
}

} // namespace

SimplePendulum::SimplePendulum()
    : m_params(parameterList(), {QStringLiteral("length"), QStringLiteral("mass")})
    , m_readouts{mechanics::readout("theta", QStringLiteral("°"), 1, LabValueFormat::angle, true),
                 mechanics::readout("period", QStringLiteral("s"), 3, LabValueFormat::fixed, true),
                 mechanics::readout("t0", QStringLiteral("s"), 3, LabValueFormat::fixed),
                 mechanics::readout("t_theory", QStringLiteral("s"), 3, LabValueFormat::fixed),
                 mechanics::readout("ec", QStringLiteral("J"), 4, LabValueFormat::fixed),
                 mechanics::readout("ep", QStringLiteral("J"), 4, LabValueFormat::fixed),
                 mechanics::readout("em", QStringLiteral("J"), 4, LabValueFormat::fixed),
                 mechanics::readout("periods", QString(), 0, LabValueFormat::integer),
                 mechanics::readout("t", QString(), 2, LabValueFormat::duration)} {
    // The charts keep this lambda, which holds a bare this pointer, so they must not be called
    // after the experiment is gone.
    const auto summary = [this](const LabTranslate& translate) { return chartSummary(translate); };
    m_charts = {
        LabChart{.id = QStringLiteral("theta"),
                 .x = mechanics::timeAxis(10, true),
                 .y = LabAxis{.label = QStringLiteral("θ"),
                              .unit = QStringLiteral("°"),
                              .min = -22,
                              .max = 22},
                 .series = {LabSeries(0xFF4278B1, LabSeriesStyle::line, seriesPoints)},
                 .summary = summary},
        LabChart{.id = QStringLiteral("energy"),
                 .x = mechanics::timeAxis(10, true),
                 .y = LabAxis{.label = QStringLiteral("E"), .unit = QStringLiteral("J"), .max = 1},
                 .series = {LabSeries(0xFF0A8FE8, LabSeriesStyle::line, seriesPoints),
                            LabSeries(0xFFF2650A, LabSeriesStyle::line, seriesPoints),
                            LabSeries(0xFF0DA066, LabSeriesStyle::line, seriesPoints)},
                 .summary = summary},
    };
    // Has to follow the chart setup, because restart() writes axis limits and first points into
    // m_charts by index.
    restart();
}

SimplePendulum::~SimplePendulum() = default;

// With a = 1 m and b = 9.81 m/s² this gives 2.006 s.
double SimplePendulum::naturalPeriod(double a, double b) {
    return 2 * pi * std::sqrt(a / b);
}

// Series in the release angle on top of the small-angle period. For 20° t2 is 0.1218, the factor
// 1.00767, and 2.006 s becomes 2.021 s; at 60° the factor is already about 1.073.
double SimplePendulum::amplitudeCorrectedPeriod(double length, double g, double theta0) {
    const double t2 = theta0 * theta0;
    return naturalPeriod(length, g) * (1 + t2 / 16 + 11 * t2 * t2 / 3072);
}

// Earth has no branch of its own: its key and any unknown one fall through to 9.81.
double SimplePendulum::gravityOf(const QString& key) {
    if (key == QLatin1String("moon"))
        return 1.62;
    if (key == QLatin1String("mars"))
        return 3.71;
    if (key == QLatin1String("jupiter"))
        return 24.79;
    return 9.81;
}

// Theta is measured from the downward vertical, so 0 hangs the bob straight below the pivot and a
// positive angle moves it toward +X. z stays 0, which keeps the swing in one plane.
lab3d::Vec3 SimplePendulum::bobPosition(double length, double theta) {
    const double r = 2.5 * length;
    return {r * std::sin(theta), pivotHeight(length) - r * std::cos(theta), 0};
}

// Leaves m_length, m_mass and the other constants of the run alone; they change when restart()
// next reads m_params.
QSet<QString> SimplePendulum::applyParams(const orva::Json& values) {
    return m_params.apply(values);
}

QStringList SimplePendulum::summaryReadoutKeys() const {
    return {QStringLiteral("period"), QStringLiteral("t0"), QStringLiteral("t_theory"),
            QStringLiteral("periods")};
}

// Order matters here: the parameters come first, then the constants derived from them, then the
// state, and last the first sample and readouts, which need all of these.
void SimplePendulum::restart() {
    m_length = m_params.number(QStringLiteral("length"), 1);
    const double theta0Deg = m_params.number(QStringLiteral("theta0"), 20);
    m_theta0 = theta0Deg * pi / 180;
    m_mass = m_params.number(QStringLiteral("mass"), 0.2);
    m_gravityKey = m_params.text(QStringLiteral("gravity"));
    // Replacing an unknown key keeps the reported gravity name in agreement with the 9.81 that
    // gravityOf() returns for it.
    if (!parameterList()[3].options->contains(m_gravityKey))
        m_gravityKey = QStringLiteral("earth");
    m_g = gravityOf(m_gravityKey);
    m_damping = m_params.number(QStringLiteral("damping"));

    m_gOverL = m_g / m_length;
    m_bOverM = m_damping / m_mass;
    m_t0 = naturalPeriod(m_length, m_g);
    m_tTheory = amplitudeCorrectedPeriod(m_length, m_g, m_theta0);
    // Energy at release, all of it potential since the bob starts at rest. The defaults give 0.2 ·
    // 9.81 · 1 · (1 − cos 20°) ≈ 0.118 J.
    m_e0 = m_mass * m_g * m_length * (1 - std::cos(m_theta0));

    m_time = 0;
    m_y = {m_theta0, 0};
    m_periods.reset();
    m_finished = false;
    m_dampedOutRaised = false;
    m_events.clear();
    m_params.clearRestart();

    mechanics::clearRun(m_charts);
    // Two degrees of margin on both sides: a release at 20° gives an axis from −22 to 22.
    m_charts[thetaChart].y.min = -(theta0Deg + 2);
    m_charts[thetaChart].y.max = theta0Deg + 2;
    // Neither energy nor their sum can exceed the release energy, as damping only takes energy
    // away, so 10 % headroom is enough.
    m_charts[energyChart].y.max = 1.1 * m_e0;

    // Without this reset sample() would compare time 0 with the schedule of the previous run and
    // skip the first point.
    m_nextSample = 0;
    sample();
    updateReadouts();
    if (m_view)
        m_view->restart();
}

void SimplePendulum::step(double dt) {
    // A duration that is not finite would never end the sub-step loop.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    // dt = 1/60 gives 4 sub-steps and dt = 0.02 gives 5 of 0.004 s. The 1e-9 stops rounding in the
    // division from adding a sub-step, and the lower bound of 1 keeps h finite for a tiny dt.
    const int n = std::max(1, static_cast<int>(std::ceil(dt / subStep - 1e-9)));
    const double h = dt / n;
    const double t0 = m_time;
    // The full sin θ is kept, not the small-angle form, so the simulated period grows with the
    // amplitude. It must read the y it is given, not m_y, because Runge-Kutta also evaluates trial
    // states.
    const auto rhs = [this](double, std::span<const double> y, std::span<double> out) {
        out[0] = y[1];
        out[1] = -m_gOverL * std::sin(y[0]) - m_bOverM * y[1];
    };
    for (int i = 0; i < n; ++i) {
        const double thetaA = m_y[0];
        const double omegaA = m_y[1];
        const double t = t0 + i * h;
        // Overwrites m_y, hence the copies of angle and rate taken before it.
        rk4Step(m_y, rhs, m_scratch, t, h);
        const double thetaB = m_y[0];
        const double omegaB = m_y[1];
        // The crossing time is interpolated linearly: from −0.001 to 0.003 rad it lies a quarter
        // into the sub-step. A sub-step ending exactly on 0 counts and the next, starting on 0,
        // does not, so no crossing counts twice.
        if (thetaA < 0 && thetaB >= 0)
            onUpwardCrossing(t + (-thetaA) * h / (thetaB - thetaA));
        // A change of sign in the rate marks a turning point, where the angle is close to the
        // amplitude of the swing. The test for 0 skips the release, which starts at rest.
        if (omegaA != 0 && omegaA * omegaB <= 0) {
            const double amplitude = std::max(std::abs(thetaA), std::abs(thetaB));
            // Raised once per run, when a damped swing turns back at less than 1°.
            if (!m_dampedOutRaised && m_damping > 0 && amplitude < pi / 180) {
                m_dampedOutRaised = true;
                m_events.raise({QStringLiteral("damped_out"), {}, LabEventLevel::warning});
            }
        }
    }
    // Computed from the start time rather than by adding h repeatedly, which would collect
    // rounding errors.
    m_time = t0 + dt;
    // Slow pendulums end on time: 2 m on the moon has a period of about 7 s, so ten do not fit in
    // 30 s. Finishing sets the flag and raises the event once; a later step() still integrates.
    if (!m_finished && (m_periods.count() >= 10 || m_time >= runLimit)) {
        m_finished = true;
        m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
    }
    sample();
    updateReadouts();
}

// Called by step() with the interpolated time, not the end of the sub-step, so periods are finer
// than the 1/240 s grid. A crossing that closes no period raises nothing.
void SimplePendulum::onUpwardCrossing(double time) {
    const std::optional<double> period = m_periods.cross(time);
    if (!period)
        return;
    if (m_periods.count() == 1) {
        m_events.raise({QStringLiteral("period_measured"),
                        {{QStringLiteral("T"), LabFormat::fixed(3, *period)},
                         {QStringLiteral("T0"), LabFormat::fixed(3, m_t0)}},
                        LabEventLevel::info});
    }
    if (m_periods.count() == 10) {
        m_events.raise({QStringLiteral("ten_periods"),
                        {{QStringLiteral("T"), LabFormat::fixed(3, m_periods.sum() / 10)}},
                        LabEventLevel::success});
    }
}

double SimplePendulum::kinetic() const {
    const double v = m_length * m_y[1];
    return 0.5 * m_mass * v * v;
}

// Measured from the lowest point of the bob, so it is 0 at θ = 0 and equals m_e0 at the release
// angle.
double SimplePendulum::potential() const {
    return m_mass * m_g * m_length * (1 - std::cos(m_y[0]));
}

// Adds at most one point per call to each series, all at the same time. The 1e-9 accepts a clock
// that rounding left just short of the due time.
void SimplePendulum::sample() {
    if (m_time < m_nextSample - 1e-9)
        return;
    const double ec = kinetic();
    const double ep = potential();
    m_charts[thetaChart].series[0].add(m_time, m_y[0] * 180 / pi);
    QList<LabSeries>& energy = m_charts[energyChart].series;
    energy[0].add(m_time, ec);
    energy[1].add(m_time, ep);
    energy[2].add(m_time, ec + ep);
    m_nextSample += sampleInterval;
    // After a long step the missed points are dropped, not made up: a first step of 0.1 s leaves
    // the schedule at 0.067 s, so the next point moves to 0.133 s.
    if (m_nextSample <= m_time)
        m_nextSample = m_time + sampleInterval;
    mechanics::growTimeAxes(m_charts, m_time);
}

void SimplePendulum::updateReadouts() {
    const double ec = kinetic();
    const double ep = potential();
    // The enum is the index into the list built in the constructor, so both must change together.
    m_readouts[rTheta].value = m_y[0] * 180 / pi;
    m_readouts[rPeriod].value = m_periods.mean();
    m_readouts[rT0].value = m_t0;
    m_readouts[rTTheory].value = m_tTheory;
    m_readouts[rEc].value = ec;
    m_readouts[rEp].value = ep;
    m_readouts[rEm].value = ec + ep;
    m_readouts[rPeriods].value = m_periods.count();
    m_readouts[rT].value = m_time;
}

// Indexes the four texts of defaultStepsAr(): 0 before the start, 1 during the first half second,
// 2 until the finish and 3 after it.
int SimplePendulum::currentStep() const {
    if (m_finished)
        return 3;
    if (!(m_time > 0))
        return 0;
    return m_time < 0.5 ? 1 : 2;
}

QString SimplePendulum::periodText() const {
    const std::optional<double> mean = m_periods.mean();
    return mean ? LabFormat::fixed(3, *mean) : LabFormat::dash;
}

QString SimplePendulum::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.simple-pendulum.summary.state"),
                     {{QStringLiteral("theta"), LabFormat::fixed(1, m_y[0] * 180 / pi)},
                      {QStringLiteral("T"), periodText()}});
}

QString SimplePendulum::chartSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.simple-pendulum.summary.chart"),
        {{QStringLiteral("T"), periodText()}, {QStringLiteral("T0"), LabFormat::fixed(3, m_t0)}});
}

std::optional<orva::Json> SimplePendulum::results() const {
    orva::Json r = labResultsHead(m_finished, m_time, m_events.distinctIds());
    r["length"] = m_length;
    r["theta0"] = m_params.number(QStringLiteral("theta0"));
    r["mass"] = m_mass;
    r["gravity"] = core::toStdString(m_gravityKey);
    r["g"] = m_g;
    r["damping"] = m_damping;
    r["t0_s"] = labRound(m_t0, 4);
    const std::optional<double> mean = m_periods.mean();
    // A run that ended before one full period was timed reports null rather than a misleading 0.
    r["period_s"] = mean ? orva::Json(labRound(*mean, 4)) : orva::Json(nullptr);
    r["periods"] = m_periods.count();
    r["em0_j"] = labRound(m_e0, 5);
    // Compared with em0_j this shows the energy lost to damping; without damping the two differ
    // only by integration and rounding error.
    r["em_final_j"] = labRound(kinetic() + potential(), 5);
    return r;
}

QStringList SimplePendulum::defaultStepsAr() const {
    return {QStringLiteral("اختر طول الخيط والكتلة والجاذبية"),
            QStringLiteral("أزح الكرة بزاوية θ₀ ثم اتركها دون سرعة ابتدائية"),
            QStringLiteral("قِس مدة 10 اهتزازات واستنتج الدور T"),
            QStringLiteral("قارن T بالدور الذاتي T₀ وتابع تحولات الطاقة")};
}

lab3d::CameraPreset SimplePendulum::cameraPreset() const {
    // Follows the length chosen now, not the one of the run, so that the camera retargets
    // together with the rebuilt stand.
    const double length = m_params.number(QStringLiteral("length"), 1);
    // The target rises and the camera backs off with the string: 1 m gives a height of 2.125 and a
    // distance of 8.5, 2 m gives 3.25 and 14.
    return {.target = {0, 1 + 1.125 * length, 0},
            .yawDeg = -12,
            .pitchDeg = 8,
            .distance = 5.5 * length + 3,
            .fovDeg = 40,
            .minYawDeg = -80,
            .maxYawDeg = 80,
            .minPitchDeg = 2,
            .maxPitchDeg = 60,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5,
            .autoRotateDegPerSec = 0};
}

lab3d::CameraPreset SimplePendulum::thumbnailCamera() const {
    const lab3d::CameraPreset preset = cameraPreset();
    return preset.copyWith({.distance = preset.distance * 0.9});
}

} // namespace orva::experiments
