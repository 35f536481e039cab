/*
 * Simulates a first-order decomposition of H₂O₂ and tracks the amount of O₂ released. resetState
 * turns the parameters into the rate constant, the final amount, the time scale and the sampling
 * interval, and the rest works from those. Each advance moves the amount forward, announces the
 * half-way point, adds chart samples that have fallen due and refreshes markers and readouts.
 * Amounts are in mmol and volumes in mL, so their quotient is directly in mol/L.
 */
#include "lab3d/experiments/chemistry/reaction_kinetics_model.h"

#include "core/json/json.h"
#include "lab3d/experiments/chemistry/reaction_kinetics_scene.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// These three enums are used as plain indices into the readouts, the charts and the amount chart's
// markers, so each must keep the order in which the constructor fills its list.
enum Readout { rT, rN, rRatio, rV, rVVol, rTHalf, rVO2, rK, rC };
enum Chart { cAmount, cRate };
enum Marker { mXMax, mHalfTime, mHalfLine };

const QString kC0 = QStringLiteral("c0");
const QString kVolume = QStringLiteral("volume");
const QString kTemp = QStringLiteral("temp");
const QString kCatalyst = QStringLiteral("catalyst");

} // namespace

// None of these entries sets the live flag. The simulation takes their values up in resetState and
// steps with the members derived there.
const QList<LabParam>& ReactionKinetics::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kC0,
                 .defaultValue = 0.5,
                 .min = 0.1,
                 .max = 1.0,
                 .step = 0.05,
                 .unit = QStringLiteral("mol/L"),
                 .decimals = 2},
        LabParam{.key = kVolume,
                 .defaultValue = 40.0,
                 .min = 20.0,
                 .max = 100.0,
                 .step = 5.0,
                 .unit = QStringLiteral("mL")},
        LabParam{.key = kTemp,
                 .defaultValue = 25.0,
                 .min = 10.0,
                 .max = 60.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°C")},
        LabParam{.key = kCatalyst, .kind = LabParamKind::toggle, .defaultValue = true},
    };
    return list;
}

ReactionKinetics::ReactionKinetics()
    : m_readouts{
          LabReadout{.key = QStringLiteral("t"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("n_o2"),
                     .unit = QStringLiteral("mmol"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("x_ratio"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent,
                     .primary = true},
          LabReadout{.key = QStringLiteral("v"),
                     .unit = QStringLiteral("mmol/s"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{.key = QStringLiteral("v_vol"),
                     .unit = QStringLiteral("mol·L⁻¹·s⁻¹"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("t_half"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("v_o2"), .unit = QStringLiteral("mL"), .decimals = 1},
          LabReadout{.key = QStringLiteral("k"),
                     .unit = QStringLiteral("s⁻¹"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("c_h2o2"), .unit = QStringLiteral("mol/L"), .decimals = 4},
      } {
    const auto timeAxis = [] {
        return LabAxis{
            .label = QStringLiteral("t"), .unit = QStringLiteral("s"), .max = 300.0, .grow = true};
    };
    LabChart amount{
        .id = QStringLiteral("n_o2"),
        .x = timeAxis(),
        .y =
            LabAxis{.label = QStringLiteral("n(O₂)"), .unit = QStringLiteral("mmol"), .max = 20.0}};
    amount.series = {LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 400)};
    // The two half-reaction lines start hidden, and updateMarkers shows them once the half-life
    // has passed. The first line, the final amount, is visible from the start.
    amount.markers = {
        LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("x_max")},
        LabMarker{.kind = LabMarkerKind::vLine, .label = QStringLiteral("t½"), .visible = false},
        LabMarker{.kind = LabMarkerKind::hLine, .visible = false}};
    LabChart rate{
        .id = QStringLiteral("rate"),
        .x = timeAxis(),
        .y = LabAxis{.label = QStringLiteral("v"), .unit = QStringLiteral("mmol/s"), .max = 0.2}};
    rate.series = {LabSeries(0xFFF2650A, LabSeriesStyle::line, 400)};
    m_charts = {amount, rate};
    for (LabChart& chart : m_charts) {
        // Both charts give the same summary. The lambda reads the members when it is called, so
        // the text follows the latest reset.
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.reaction-kinetics.summary.n_o2"),
                             {{QStringLiteral("xmax"), LabFormat::fixed(3, m_xMax)},
                              {QStringLiteral("th"), LabFormat::duration(halfLife())}});
        };
    }
    initialise();
    // ln(100) / k is the time at which 99 % has reacted. With k = 0.01 per second that is about
    // 460.5 s, which gives a time scale of 19.2 and a sample every 1.92 s. The division needs a
    // nonzero m_k by this point.
    m_timeScale = std::log(100.0) / m_k / 24;
    m_sampleInterval = std::log(100.0) / m_k / 240;
    m_charts[cAmount].markers[mXMax].y = m_xMax;
    updateReadouts();
}

ReactionKinetics::~ReactionKinetics() = default;

// For a first-order reaction this doesn't depend on the starting amount. With k = 0.01 per second
// it is about 69.3 s.
double ReactionKinetics::halfLife() const {
    return std::log(2.0) / m_k;
}

QStringList ReactionKinetics::summaryReadoutKeys() const {
    return {QStringLiteral("t_half"), QStringLiteral("n_o2"), QStringLiteral("k")};
}

int ReactionKinetics::currentStep() const {
    if (simTime() == 0)
        return 0;
    // The higher threshold is tested first, as an amount past one half is also past 5 %. With a
    // final amount of 10 mmol, step 2 begins at 0.5 mmol and step 3 at 5 mmol.
    if (m_x >= 0.5 * m_xMax)
        return 3;
    return m_x >= 0.05 * m_xMax ? 2 : 1;
}

QString ReactionKinetics::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.reaction-kinetics.summary.state"),
                     {{QStringLiteral("t"), LabFormat::duration(simTime())},
                      {QStringLiteral("n"), LabFormat::fixed(3, m_x)},
                      {QStringLiteral("p"), LabFormat::percent(100 * m_x / m_xMax)}});
}

// The four entries correspond to the indices 0 to 3 from currentStep.
QStringList ReactionKinetics::defaultStepsAr() const {
    return {QStringLiteral("اسكب حجمًا V من الماء الأكسجيني في الدورق"),
            QStringLiteral("أضف الوسيط (شوارد الحديد الثلاثي Fe³⁺) وشغّل الميقاتية"),
            QStringLiteral("اجمع غاز O₂ المنطلق في المخبار المدرّج بإزاحة الماء"),
            QStringLiteral("ارسم المنحنى n(O₂) = f(t) وحدّد t½")};
}

CameraPreset ReactionKinetics::cameraPreset() const {
    return CameraPreset{.target = {0.1, 1, 0},
                        .yawDeg = -15,
                        .pitchDeg = 12,
                        .distance = 7.2,
                        .fovDeg = 40,
                        .minYawDeg = -70,
                        .maxYawDeg = 70,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 45};
}

CameraPreset ReactionKinetics::thumbnailCamera() const {
    return cameraPreset().copyWith({.yawDeg = -10, .distance = 6.12});
}

void ReactionKinetics::prepareThumbnail() {
    // The reset comes first so that the half-life is taken from the current parameters; the run
    // then stops with about half of the O₂ released.
    reset();
    stepFor(halfLife());
}

void ReactionKinetics::resetState(bool) {
    m_v = numberValue(kVolume);
    m_k = H2O2Kinetics::rateConstant(numberValue(kTemp), boolValue(kCatalyst));
    // mol/L times mL gives mmol: 0.5 × 40 = 20 mmol. Two H₂O₂ yield one O₂, so the final amount
    // below is 10 mmol. The parameter minimums keep it at 1 mmol or more, which later divisions by
    // it depend on.
    m_n0 = numberValue(kC0) * m_v;
    m_xMax = m_n0 / 2;
    m_x = 0;
    // The rate is highest at the start, when nothing has been released yet, so this value also
    // sets the top of the rate axis.
    m_v0 = m_xMax * m_k;
    // Scaling by 1 / k gives slow and fast runs the same length in scaled time: 24 units to 99 %,
    // with 240 samples on the way.
    m_timeScale = std::log(100.0) / m_k / 24;
    m_sampleInterval = std::log(100.0) / m_k / 240;
    // The point at time zero is added by hand below, so the regular samples begin at index 1.
    m_sampleIndex = 1;

    m_charts[cAmount].series[0].clear();
    m_charts[cAmount].series[0].add(0, 0);
    m_charts[cRate].series[0].clear();
    m_charts[cRate].series[0].add(0, m_v0);
    // Undoes the widening that advance may have applied during the previous run.
    for (LabChart& chart : m_charts)
        chart.x.max = 300.0;
    m_charts[cAmount].y.max = LabMath::niceCeil(1.1 * m_xMax);
    m_charts[cRate].y.max = 1.1 * m_v0;

    QList<LabMarker>& markers = m_charts[cAmount].markers;
    markers[mXMax].y = m_xMax;
    markers[mHalfTime].x = halfLife();
    markers[mHalfLine].y = m_xMax / 2;
    updateMarkers();
    updateReadouts();
    // Raised on each reset without the catalyst, with the half-life to expect.
    if (!boolValue(kCatalyst)) {
        raise(QStringLiteral("slow_no_catalyst"),
              {{QStringLiteral("t"), LabFormat::duration(halfLife())}}, LabEventLevel::warning);
    }
}

void ReactionKinetics::advance(double dt) {
    const double next = H2O2Kinetics::advance(m_x, m_xMax, m_k, dt);
    // The crossing test needs both the old and the new amount, so it comes before m_x is
    // overwritten. The event reports the exact half-life, not the end of the step in which the
    // crossing was noticed.
    if (crossedUp(m_x, next, m_xMax / 2)) {
        raise(QStringLiteral("half_reaction"),
              {{QStringLiteral("t"), LabFormat::duration(halfLife())}}, LabEventLevel::success);
    }
    m_x = next;
    const double t = simTime();
    // Samples lie at fixed multiples of the interval, however long the step is. With an interval
    // of 1.92 s, a first step of 5 s adds points at 1.92 and 3.84. Keeping an integer index avoids
    // the rounding drift of a running sum.
    while (m_sampleIndex * m_sampleInterval <= t) {
        const double ts = m_sampleIndex * m_sampleInterval;
        // The amount is evaluated at the sample's own time, because m_x already belongs to the end
        // of the step. For a final amount of 10 mmol and k = 0.01 per second, t = 69.3 gives 5
        // mmol.
        const double n = m_xMax * (1 - std::exp(-m_k * ts));
        m_charts[cAmount].series[0].add(ts, n);
        m_charts[cRate].series[0].add(ts, m_k * (m_xMax - n));
        ++m_sampleIndex;
    }
    for (LabChart& chart : m_charts) {
        // Repeats until the time fits, so one long step may widen the axis several times: 300,
        // 450, 675.
        while (t > *chart.x.max)
            chart.x.max = *chart.x.max * 1.5;
    }
    updateMarkers();
    updateReadouts();
}

void ReactionKinetics::onFinished() {
    const double t = simTime();
    // The end rarely falls on a sample time, so this closes both curves at the final state.
    m_charts[cAmount].series[0].add(t, m_x);
    m_charts[cRate].series[0].add(t, m_k * (m_xMax - m_x));
    raise(QStringLiteral("done99"), {}, LabEventLevel::success);
}

void ReactionKinetics::updateMarkers() {
    // Decided by time rather than by amount, so the vertical and horizontal lines appear together.
    const bool reached = simTime() >= halfLife();
    m_charts[cAmount].markers[mHalfTime].visible = reached;
    m_charts[cAmount].markers[mHalfLine].visible = reached;
}

void ReactionKinetics::updateReadouts() {
    // First-order law: the rate is proportional to the O₂ still to be released and falls to zero
    // as m_x nears m_xMax.
    const double v = m_k * (m_xMax - m_x);
    m_readouts[rT].value = simTime();
    m_readouts[rN].value = m_x;
    m_readouts[rRatio].value = 100 * m_x / m_xMax;
    m_readouts[rV].value = v;
    // mmol/s divided by mL equals mol per litre per second, so no conversion factor is needed.
    m_readouts[rVVol].value = v / m_v;
    m_readouts[rTHalf].value = halfLife();
    m_readouts[rVO2].value = molarVolume * m_x;
    m_readouts[rK].value = m_k;
    // Each O₂ uses up two H₂O₂. With 20 mmol at the start, 5 mmol released and 40 mL, (20 - 10) /
    // 40 = 0.25 mol/L remains.
    m_readouts[rC].value = (m_n0 - 2 * m_x) / m_v;
}

// Rounding applies only to the exported copies. The rate constant and initial rate keep four
// significant digits because they can be very small, while times and amounts use fixed decimals.
orva::Json ReactionKinetics::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["c0"] = numberValue(kC0);
    out["volume"] = numberValue(kVolume);
    out["temp"] = numberValue(kTemp);
    out["catalyst"] = boolValue(kCatalyst);
    out["k"] = resultNumber(roundSig(4, m_k));
    out["t_half_s"] = resultNumber(roundTo(2, halfLife()));
    out["x_max_mmol"] = resultNumber(roundTo(3, m_xMax));
    out["n_o2_mmol"] = resultNumber(roundTo(3, m_x));
    out["v0_mmol_s"] = resultNumber(roundSig(4, m_v0));
    return out;
}

} // namespace orva::experiments
