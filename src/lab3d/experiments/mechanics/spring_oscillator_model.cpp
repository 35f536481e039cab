/*
 * Models a mass on a spring with viscous friction as a two-number state, position in metres and
 * velocity in m/s, and supplies the physics its oscillator base class asks for. restart() turns
 * the chosen parameters into stored constants, begins the run from them and takes the first
 * sample. The derivatives, energies, stopping test and readouts then work from those constants and
 * the current state, so a changed parameter does not alter the motion until the next restart().
 * Lengths are metres inside and centimetres where they are shown, plotted or reported.
 */
#include "lab3d/experiments/mechanics/spring_oscillator_model.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/mechanics_support.h"
#include "lab3d/experiments/mechanics/simple_pendulum_model.h"
#include "lab3d/experiments/mechanics/spring_oscillator_scene.h"

#include <cmath>

namespace orva::experiments {

namespace {

constexpr double maxSubStep = 1.0 / 240;
constexpr double dampedOutCm = 0.2;

// Indexes into the readout list, so the order must match the one the constructor passes.
enum Readout { rX, rV, rPeriod, rT0 };
enum Chart { xChart, energyChart };

const QList<LabParam>& parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = QStringLiteral("k"),
                 .defaultValue = 20.0,
                 .min = 5.0,
                 .max = 100.0,
                 .step = 1.0,
                 .unit = QStringLiteral("N/m"),
                 .decimals = 0},
        LabParam{.key = QStringLiteral("mass"),
                 .defaultValue = 0.5,
                 .min = 0.1,
                 .max = 2.0,
                 .step = 0.05,
                 .unit = QStringLiteral("kg"),
                 .decimals = 2},
        LabParam{.key = QStringLiteral("x0"),
                 .defaultValue = 5.0,
                 .min = 1.0,
                 .max = 10.0,
                 .step = 0.5,
                 .unit = QStringLiteral("cm"),
                 .decimals = 1},
        LabParam{.key = QStringLiteral("damping"),
                 .defaultValue = 0.0,
                 .min = 0.0,
                 .max = 2.0,
                 .step = 0.05,
                 .unit = QStringLiteral("kg/s"),
                 .decimals = 2},
    };
    return list;
}

} // namespace

SpringOscillator::SpringOscillator()
    : OscillatorExperiment(
          LabParamState(parameterList()),
          {mechanics::readout("x", QStringLiteral("cm"), 2, LabValueFormat::fixed, true),
           mechanics::readout("v", QStringLiteral("m/s"), 3, LabValueFormat::fixed),
           mechanics::readout("period", QStringLiteral("s"), 3, LabValueFormat::fixed, true),
           mechanics::readout("t0", QStringLiteral("s"), 3, LabValueFormat::fixed)},
          5) {
    // The charts come first because restart() sets the axes of both.
    makeCharts(QStringLiteral("x_t"), QStringLiteral("x"), QStringLiteral("cm"), 6);
    restart();
}

// Defined here, where SpringOscillatorView is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
SpringOscillator::~SpringOscillator() = default;

QStringList SpringOscillator::summaryReadoutKeys() const {
    return {QStringLiteral("period"), QStringLiteral("t0"), QStringLiteral("periods"),
            QStringLiteral("em")};
}

void SpringOscillator::restart() {
    m_k = m_params.number(QStringLiteral("k"), 20);
    m_mass = m_params.number(QStringLiteral("mass"), 0.5);
    const double x0Cm = m_params.number(QStringLiteral("x0"), 5);
    m_x0 = x0Cm / 100;
    m_damping = m_params.number(QStringLiteral("damping"));

    m_kOverM = m_k / m_mass;
    m_bOverM = m_damping / m_mass;
    // The pendulum's 2π√(L/g) has the same form, so the mass is passed as the length and k as
    // gravity: 2π√(0.5/20) = 0.993 s.
    m_t0 = SimplePendulum::naturalPeriod(m_mass, m_k);
    // At least 200 steps a period for the stiffest, lightest springs.
    m_h = std::min(m_t0 / 200, maxSubStep);
    // Critical damping is 6.32 kg/s at the defaults, beyond the parameter's maximum of 2, but k =
    // 5 with 0.1 kg brings it down to 1.41. Exactly critical counts as overdamped, since the block
    // does not oscillate then either.
    m_bc = 2 * std::sqrt(m_mass * m_k);
    m_overdamped = m_damping >= m_bc;
    m_e0 = 0.5 * m_k * m_x0 * m_x0;

    // subStep() and measuresPeriods() return fields set above, so those must be current before the
    // run begins.
    beginRun(m_x0);
    // In cm like plottedPosition(), with 1 cm to spare on both sides: ±6 for x₀ = 5.
    m_charts[xChart].y.min = -(x0Cm + 1);
    m_charts[xChart].y.max = x0Cm + 1;
    m_charts[energyChart].y.max = 1.1 * m_e0;
    firstSample();
    if (m_overdamped) {
        m_events.raise({QStringLiteral("overdamped"),
                        {{QStringLiteral("bc"), LabFormat::fixed(2, m_bc)}},
                        LabEventLevel::warning});
    }
}

// y holds position then velocity. The acceleration is −(k/m)x − (b/m)v, so the default release at
// 0.05 m starts at −40 × 0.05 = −2 m/s².
void SpringOscillator::derivatives(std::span<const double> y, std::span<double> out) const {
    out[0] = y[1];
    out[1] = -m_kOverM * y[0] - m_bOverM * y[1];
}

// The amplitude comes in metres and the limit is in cm, so motion under 2 mm counts as stopped. A
// frictionless run does not end this way, however small its amplitude.
bool SpringOscillator::dampedOut(double amplitude) const {
    return m_damping > 0 && 100 * amplitude < dampedOutCm;
}

double SpringOscillator::kinetic() const {
    return 0.5 * m_mass * m_y[1] * m_y[1];
}

double SpringOscillator::potential() const {
    return 0.5 * m_k * m_y[0] * m_y[0];
}

void SpringOscillator::updateStateReadouts() {
    m_readouts[rX].value = 100 * m_y[0];
    m_readouts[rV].value = m_y[1];
    m_readouts[rPeriod].value = m_periods.mean();
    m_readouts[rT0].value = m_t0;
}

bool SpringOscillator::lastStepEarly() const {
    // With friction a few periods already show the amplitude shrinking.
    return m_damping > 0 && m_periods.count() >= 3;
}

QString SpringOscillator::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.spring-oscillator.summary.state"),
                     {{QStringLiteral("x"), LabFormat::fixed(2, 100 * m_y[0])},
                      {QStringLiteral("T"), periodText()}});
}

std::optional<orva::Json> SpringOscillator::results() const {
    orva::Json r = resultsHead();
    r["k"] = m_k;
    r["mass"] = m_mass;
    // Read back from the parameter, which is already in cm, rather than converted from m_x0.
    r["x0_cm"] = m_params.number(QStringLiteral("x0"));
    r["damping"] = m_damping;
    writePeriods(r);
    r["em0_j"] = labRound(m_e0, 6);
    r["em_final_j"] = labRound(kinetic() + potential(), 6);
    return r;
}

QStringList SpringOscillator::defaultStepsAr() const {
    return {QStringLiteral("اختر ثابت مرونة النابض k وكتلة الجسم m"),
            QStringLiteral("أزح الجسم بمسافة x₀ عن وضع التوازن ثم اتركه"),
            QStringLiteral("قِس الدور T وقارنه بـ T₀ = 2π√(m/k)"),
            QStringLiteral("أضف الاحتكاك ولاحظ تناقص السعة")};
}

lab3d::CameraPreset SpringOscillator::cameraPreset() const {
    return {.target = {-0.6, 1, 0},
            .yawDeg = -12,
            .pitchDeg = 18,
            .distance = 7,
            .fovDeg = 40,
            .minYawDeg = -80,
            .maxYawDeg = 80,
            .minPitchDeg = 5,
            .maxPitchDeg = 70,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5,
            .autoRotateDegPerSec = 0};
}

lab3d::CameraPreset SpringOscillator::thumbnailCamera() const {
    return cameraPreset().copyWith({.distance = 6.3});
}

} // namespace orva::experiments
