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
constexpr double sampleInterval = 1.0 / 30;
constexpr double runLimit = 29.999999999;
constexpr int seriesPoints = 900;
constexpr double dampedOutCm = 0.2;

enum Readout { rX, rV, rPeriod, rT0, rEc, rEp, rEm, rPeriods, rT };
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
    : m_params(parameterList())
    , m_readouts{mechanics::readout("x", QStringLiteral("cm"), 2, LabValueFormat::fixed, true),
                 mechanics::readout("v", QStringLiteral("m/s"), 3, LabValueFormat::fixed),
                 mechanics::readout("period", QStringLiteral("s"), 3, LabValueFormat::fixed, true),
                 mechanics::readout("t0", QStringLiteral("s"), 3, LabValueFormat::fixed),
                 mechanics::readout("ec", QStringLiteral("J"), 5, LabValueFormat::fixed),
                 mechanics::readout("ep", QStringLiteral("J"), 5, LabValueFormat::fixed),
                 mechanics::readout("em", QStringLiteral("J"), 5, LabValueFormat::fixed),
                 mechanics::readout("periods", QString(), 0, LabValueFormat::integer),
                 mechanics::readout("t", QString(), 2, LabValueFormat::duration)} {
    const auto summary = [this](const LabTranslate& translate) { return chartSummary(translate); };
    m_charts = {
        LabChart{.id = QStringLiteral("x_t"),
                 .x = mechanics::timeAxis(10, true),
                 .y = LabAxis{.label = QStringLiteral("x"),
                              .unit = QStringLiteral("cm"),
                              .min = -6,
                              .max = 6},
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
    restart();
}

SpringOscillator::~SpringOscillator() = default;

QSet<QString> SpringOscillator::applyParams(const orva::Json& values) {
    return m_params.apply(values);
}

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
    m_t0 = SimplePendulum::naturalPeriod(m_mass, m_k);
    // At least 200 steps a period for the stiffest, lightest springs.
    m_h = std::min(m_t0 / 200, maxSubStep);
    m_bc = 2 * std::sqrt(m_mass * m_k);
    m_overdamped = m_damping >= m_bc;
    m_e0 = 0.5 * m_k * m_x0 * m_x0;

    m_time = 0;
    m_y = {m_x0, 0};
    m_periods.reset();
    m_finished = false;
    m_dampedOutRaised = false;
    m_events.clear();
    m_params.clearRestart();

    mechanics::clearRun(m_charts);
    m_charts[xChart].y.min = -(x0Cm + 1);
    m_charts[xChart].y.max = x0Cm + 1;
    m_charts[energyChart].y.max = 1.1 * m_e0;

    m_nextSample = 0;
    sample();
    updateReadouts();
    if (m_overdamped) {
        m_events.raise({QStringLiteral("overdamped"),
                        {{QStringLiteral("bc"), LabFormat::fixed(2, m_bc)}},
                        LabEventLevel::warning});
    }
}

void SpringOscillator::step(double dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    const int n = std::max(1, static_cast<int>(std::ceil(dt / m_h - 1e-9)));
    const double h = dt / n;
    const double t0 = m_time;
    const auto rhs = [this](double, std::span<const double> y, std::span<double> out) {
        out[0] = y[1];
        out[1] = -m_kOverM * y[0] - m_bOverM * y[1];
    };
    for (int i = 0; i < n; ++i) {
        const double xa = m_y[0];
        const double va = m_y[1];
        const double t = t0 + i * h;
        rk4Step(m_y, rhs, m_scratch, t, h);
        const double xb = m_y[0];
        const double vb = m_y[1];
        // An overdamped block creeps back and never completes a period.
        if (!m_overdamped && xa < 0 && xb >= 0)
            onUpwardCrossing(t + (-xa) * h / (xb - xa));
        if (va != 0 && va * vb <= 0) {
            const double amplitude = std::max(std::abs(xa), std::abs(xb));
            if (!m_dampedOutRaised && m_damping > 0 && 100 * amplitude < dampedOutCm) {
                m_dampedOutRaised = true;
                m_events.raise({QStringLiteral("damped_out"), {}, LabEventLevel::warning});
            }
        }
    }
    m_time = t0 + dt;
    if (!m_finished && (m_periods.count() >= 10 || m_time >= runLimit)) {
        m_finished = true;
        m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
    }
    sample();
    updateReadouts();
}

void SpringOscillator::onUpwardCrossing(double time) {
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

double SpringOscillator::kinetic() const {
    return 0.5 * m_mass * m_y[1] * m_y[1];
}

double SpringOscillator::elastic() const {
    return 0.5 * m_k * m_y[0] * m_y[0];
}

void SpringOscillator::sample() {
    if (m_time < m_nextSample - 1e-9)
        return;
    const double ec = kinetic();
    const double ep = elastic();
    m_charts[xChart].series[0].add(m_time, 100 * m_y[0]);
    QList<LabSeries>& energy = m_charts[energyChart].series;
    energy[0].add(m_time, ec);
    energy[1].add(m_time, ep);
    energy[2].add(m_time, ec + ep);
    m_nextSample += sampleInterval;
    if (m_nextSample <= m_time)
        m_nextSample = m_time + sampleInterval;
    mechanics::growTimeAxes(m_charts, m_time);
}

void SpringOscillator::updateReadouts() {
    const double ec = kinetic();
    const double ep = elastic();
    m_readouts[rX].value = 100 * m_y[0];
    m_readouts[rV].value = m_y[1];
    m_readouts[rPeriod].value = m_periods.mean();
    m_readouts[rT0].value = m_t0;
    m_readouts[rEc].value = ec;
    m_readouts[rEp].value = ep;
    m_readouts[rEm].value = ec + ep;
    m_readouts[rPeriods].value = m_periods.count();
    m_readouts[rT].value = m_time;
}

int SpringOscillator::currentStep() const {
    // With friction the last step is reached once a few periods show the amplitude shrinking.
    if (m_finished || (m_damping > 0 && m_periods.count() >= 3))
        return 3;
    if (!(m_time > 0))
        return 0;
    return m_time < 0.5 ? 1 : 2;
}

QString SpringOscillator::periodText() const {
    const std::optional<double> mean = m_periods.mean();
    return mean ? LabFormat::fixed(3, *mean) : LabFormat::dash;
}

QString SpringOscillator::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.spring-oscillator.summary.state"),
                     {{QStringLiteral("x"), LabFormat::fixed(2, 100 * m_y[0])},
                      {QStringLiteral("T"), periodText()}});
}

QString SpringOscillator::chartSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.spring-oscillator.summary.chart"),
        {{QStringLiteral("T"), periodText()}, {QStringLiteral("T0"), LabFormat::fixed(3, m_t0)}});
}

std::optional<orva::Json> SpringOscillator::results() const {
    orva::Json r = labResultsHead(m_finished, m_time, m_events.distinctIds());
    r["k"] = m_k;
    r["mass"] = m_mass;
    r["x0_cm"] = m_params.number(QStringLiteral("x0"));
    r["damping"] = m_damping;
    r["t0_s"] = labRound(m_t0, 4);
    const std::optional<double> mean = m_periods.mean();
    r["period_s"] = mean ? orva::Json(labRound(*mean, 4)) : orva::Json(nullptr);
    r["periods"] = m_periods.count();
    r["em0_j"] = labRound(m_e0, 6);
    r["em_final_j"] = labRound(kinetic() + elastic(), 6);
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
