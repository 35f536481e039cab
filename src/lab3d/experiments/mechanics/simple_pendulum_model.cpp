/*
 * Supplies the pendulum's physics to OscillatorExperiment: the equation of motion, the energies,
 * the plotted angle and the test for a swing that has died down are overrides that the base can
 * call. restart() turns the parameters into the constants these overrides read, then starts the
 * run through beginRun() and firstSample(). Angles are radians in the state and degrees in
 * parameters, charts and readouts. The scene code reads the same state and the length and mass of
 * the last restart.
 */
#include "lab3d/experiments/mechanics/simple_pendulum_model.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/mechanics_support.h"
#include "lab3d/experiments/mechanics/simple_pendulum_scene.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

namespace {

constexpr double pi = std::numbers::pi;

// Readout indices, in display order.
enum Readout { rTheta, rPeriod, rT0, rTTheory };
// Series of the two charts.
enum Chart { thetaChart, energyChart };

const QList<LabParam>& parameterList() {
    // The position of the gravity entry matters: restart() looks up its options at index 3.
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

// Length and mass are named apart from the list; they are the two values that buildScene() turns
// into geometry, the height of the stand and the size of the bob.
SimplePendulum::SimplePendulum()
    : OscillatorExperiment(
          LabParamState(parameterList(), {QStringLiteral("length"), QStringLiteral("mass")}),
          {mechanics::readout("theta", QStringLiteral("°"), 1, LabValueFormat::angle, true),
           mechanics::readout("period", QStringLiteral("s"), 3, LabValueFormat::fixed, true),
           mechanics::readout("t0", QStringLiteral("s"), 3, LabValueFormat::fixed),
           mechanics::readout("t_theory", QStringLiteral("s"), 3, LabValueFormat::fixed)},
          4) {
    // 22 is the default release angle of 20° plus the 2° margin that restart() applies. The charts
    // must exist before restart() sets their limits by index.
    makeCharts(QStringLiteral("theta"), QStringLiteral("θ"), QStringLiteral("°"), 22);
    restart();
}

// Defined here because the header only forward-declares SimplePendulumView, and the unique_ptr
// needs the complete type to delete it.
SimplePendulum::~SimplePendulum() = default;

double SimplePendulum::naturalPeriod(double a, double b) {
    return 2 * pi * std::sqrt(a / b);
}

// The correction depends on the angle alone, not on length or gravity: 1.0077 at 20° and about
// 1.073 at 60°. The angle must be in radians.
double SimplePendulum::amplitudeCorrectedPeriod(double length, double g, double theta0) {
    const double t2 = theta0 * theta0;
    return naturalPeriod(length, g) * (1 + t2 / 16 + 11 * t2 * t2 / 3072);
}

// The result divides by nothing here but feeds m_gOverL and the periods, where it must be
// positive; the fallback to 9.81 ensures that for an unknown key.
double SimplePendulum::gravityOf(const QString& key) {
    if (key == QLatin1String("moon"))
        return 1.62;
    if (key == QLatin1String("mars"))
        return 3.71;
    if (key == QLatin1String("jupiter"))
        return 24.79;
    return 9.81;
}

// At θ = 0 the string length cancels against pivotHeight(), so the bob rests at height 1 for every
// length: with 1 m, 3.5 − 2.5 = 1.
lab3d::Vec3 SimplePendulum::bobPosition(double length, double theta) {
    const double r = 2.5 * length;
    return {r * std::sin(theta), pivotHeight(length) - r * std::cos(theta), 0};
}

QStringList SimplePendulum::summaryReadoutKeys() const {
    return {QStringLiteral("period"), QStringLiteral("t0"), QStringLiteral("t_theory"),
            QStringLiteral("periods")};
}

// Sets each constant that derivatives(), kinetic() and potential() read before handing over to the
// base, so that no sample of the new run mixes in values of the old one.
void SimplePendulum::restart() {
    m_length = m_params.number(QStringLiteral("length"), 1);
    const double theta0Deg = m_params.number(QStringLiteral("theta0"), 20);
    m_theta0 = theta0Deg * pi / 180;
    m_mass = m_params.number(QStringLiteral("mass"), 0.2);
    m_gravityKey = m_params.text(QStringLiteral("gravity"));
    // Keeps the stored name and m_g in step, since gravityOf() would read an unknown key as earth
    // anyway.
    if (!parameterList()[3].options->contains(m_gravityKey))
        m_gravityKey = QStringLiteral("earth");
    m_g = gravityOf(m_gravityKey);
    m_damping = m_params.number(QStringLiteral("damping"));

    // Both ratios are fixed for the run, which spares two divisions in each evaluation of
    // derivatives(). Length and mass must not be 0.
    m_gOverL = m_g / m_length;
    m_bOverM = m_damping / m_mass;
    m_t0 = naturalPeriod(m_length, m_g);
    m_tTheory = amplitudeCorrectedPeriod(m_length, m_g, m_theta0);
    m_e0 = m_mass * m_g * m_length * (1 - std::cos(m_theta0));

    beginRun(m_theta0);
    m_charts[thetaChart].y.min = -(theta0Deg + 2);
    m_charts[thetaChart].y.max = theta0Deg + 2;
    // The release energy is the maximum of the run, so the axis ends 10 % above it: about 0.13 J
    // for the default 0.118 J.
    m_charts[energyChart].y.max = 1.1 * m_e0;
    firstSample();
    // The constructor also comes through here, before any scene exists, when m_view is still
    // empty.
    if (m_view)
        m_view->restart();
}

double SimplePendulum::subStep() const {
    return 1.0 / 240;
}

// Angular acceleration from gravity and linear damping, in rad/s². It works from the y passed in
// and leaves the members alone, so it can be evaluated at trial states. With 1 m on earth, at rest
// at 90°, it gives −9.81.
void SimplePendulum::derivatives(std::span<const double> y, std::span<double> out) const {
    out[0] = y[1];
    out[1] = -m_gOverL * std::sin(y[0]) - m_bOverM * y[1];
}

// The amplitude is in radians and the limit is 1°, about 0.0175. Without damping the answer is
// false however small the swing.
bool SimplePendulum::dampedOut(double amplitude) const {
    return m_damping > 0 && amplitude < pi / 180;
}

// The speed of the bob is length times angular velocity, so it is 0 at both turning points and
// greatest at the bottom.
double SimplePendulum::kinetic() const {
    const double v = m_length * m_y[1];
    return 0.5 * m_mass * v * v;
}

double SimplePendulum::potential() const {
    return m_mass * m_g * m_length * (1 - std::cos(m_y[0]));
}

// In degrees, to match the axis limits that restart() sets from theta0Deg.
double SimplePendulum::plottedPosition() const {
    return m_y[0] * 180 / pi;
}

void SimplePendulum::updateStateReadouts() {
    m_readouts[rTheta].value = m_y[0] * 180 / pi;
    // Holds no number until a period has been measured, whereas the two theoretical periods below
    // are known from the restart on.
    m_readouts[rPeriod].value = m_periods.mean();
    m_readouts[rT0].value = m_t0;
    m_readouts[rTTheory].value = m_tTheory;
}

QString SimplePendulum::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.simple-pendulum.summary.state"),
                     {{QStringLiteral("theta"), LabFormat::fixed(1, m_y[0] * 180 / pi)},
                      {QStringLiteral("T"), periodText()}});
}

std::optional<orva::Json> SimplePendulum::results() const {
    orva::Json r = resultsHead();
    r["length"] = m_length;
    r["theta0"] = m_params.number(QStringLiteral("theta0"));
    r["mass"] = m_mass;
    r["gravity"] = m_gravityKey;
    r["g"] = m_g;
    r["damping"] = m_damping;
    writePeriods(r);
    // Both energies are rounded to five decimals, so losses under about 0.00001 J do not show.
    r["em0_j"] = labRound(m_e0, 5);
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
    // The target lies 45 % of the way from the resting bob at height 1 up to the pivot at 1 + 2.5
    // · length, so both stay framed at any length.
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
    // Ten percent closer than the normal view: 7.65 instead of 8.5 for a 1 m string.
    return preset.copyWith({.distance = preset.distance * 0.9});
}

} // namespace orva::experiments
