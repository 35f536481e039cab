/*
 * Simulates decay by giving every surviving nucleus its own random draw in each step, and compares
 * the count with the exponential law. resetState() derives the constants, seeds the generator,
 * draws the law's curves and takes the first sample; advance() then removes nuclei, records the
 * counts at whole half-lives, samples the charts and refreshes the readouts. Time is kept in
 * seconds but plotted in half-lives, so the same axes serve nuclides whose half-lives range from
 * days to millennia. The run ends at five half-lives, whatever number of nuclei is left.
 */
#include "lab3d/experiments/nuclear/radioactive_decay_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/nuclear/radioactive_decay_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Lets a milestone count as reached when summed time steps land a rounding error short of it.
constexpr double nearlyOne = 0.999999999;

// These enums index the readouts, charts and series, so they must follow the order in which the
// constructor lists them.
enum Readout { rT, rN, rNTh, rRatio, rActivity, rLambda, rTHalf };
enum Chart { cN, cLn };
enum Series { sSim, sLaw };

const QString kNuclide = QStringLiteral("nuclide");
const QString kN0 = QStringLiteral("n0");

QString halfLabel(int k) {
    return k == 1 ? QStringLiteral("t½") : QString::number(k) + QStringLiteral("t½");
}

} // namespace

// Half-lives are in seconds, with years of 365.25 days: 8.02 × 86400 = 692928 for iodine, and 5730
// × 31557600 = 180825048000 for carbon.
const QList<Nuclide>& RadioactiveDecay::nuclides() {
    static const QList<Nuclide> table{
        {QStringLiteral("i131"), 692928, false, QStringLiteral("¹³¹I")},
        {QStringLiteral("rn222"), 330048, true, QStringLiteral("²²²Rn")},
        {QStringLiteral("po210"), 11923200, true, QStringLiteral("²¹⁰Po")},
        {QStringLiteral("co60"), 166308552, false, QStringLiteral("⁶⁰Co")},
        {QStringLiteral("c14"), 180825048000, false, QStringLiteral("¹⁴C")},
    };
    return table;
}

const QList<LabParam>& RadioactiveDecay::parameterList() {
    // The options are taken from the nuclide table, so a nuclide added there becomes a choice
    // without further change.
    static const QList<LabParam> list = [] {
        QStringList keys;
        for (const Nuclide& n : nuclides())
            keys.append(n.key);
        return QList<LabParam>{
            LabParam{.key = kNuclide,
                     .kind = LabParamKind::choice,
                     .defaultValue = QStringLiteral("i131"),
                     .options = keys},
            LabParam{.key = kN0,
                     .defaultValue = 400.0,
                     .min = 50.0,
                     .max = 1000.0,
                     .step = 10.0,
                     .decimals = 0},
        };
    }();
    return list;
}

// The half-life must be above zero. Iodine gives 0.6931 / 692928 = 1.0003e-6 per second.
double RadioactiveDecay::decayConstant(double halfLife) {
    return std::numbers::ln2 / halfLife;
}

RadioactiveDecay::RadioactiveDecay(qint64 seedBase)
    : m_seedBase(seedBase)
    , m_nuclide(nuclides().first())
    , m_readouts{
          LabReadout{.key = QStringLiteral("t"), .decimals = 2, .format = LabValueFormat::text},
          LabReadout{.key = QStringLiteral("n"),
                     .decimals = 0,
                     .format = LabValueFormat::integer,
                     .primary = true},
          LabReadout{.key = QStringLiteral("n_th"), .decimals = 1, .primary = true},
          LabReadout{.key = QStringLiteral("ratio"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent},
          LabReadout{.key = QStringLiteral("activity"),
                     .unit = QStringLiteral("Bq"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{.key = QStringLiteral("lambda"),
                     .unit = QStringLiteral("s⁻¹"),
                     .decimals = 4,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("t_half"), .decimals = 2, .format = LabValueFormat::duration},
      } {
    const LabAxis halves{.label = QStringLiteral("t/t½"), .min = 0, .max = 5.0};
    LabChart n{.id = QStringLiteral("n_t"),
               .x = halves,
               .y = LabAxis{.label = QStringLiteral("N"), .min = 0, .max = 400.0}};
    // The law's sizes of 101 and, on the logarithmic chart, 2 match the points resetState() adds.
    // The simulation gets 120 for samples 0.05 apart over five half-lives.
    n.series = {LabSeries(0xFF5B2EF0, LabSeriesStyle::dots, 120),
                LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 101)};
    for (int k = 1; k <= 3; ++k)
        n.markers.append(
            LabMarker{.kind = LabMarkerKind::vLine, .x = double(k), .label = halfLabel(k)});
    // These points must follow the three vertical lines: resetState() sets their heights through
    // indexes 3 to 5.
    for (int k = 1; k <= 3; ++k)
        n.markers.append(
            LabMarker{.kind = LabMarkerKind::point, .x = double(k), .color = 0xFF0E6EF5});
    LabChart ln{.id = QStringLiteral("ln_n"),
                .x = halves,
                .y = LabAxis{.label = QStringLiteral("ln N"), .min = 0, .max = 6.2}};
    ln.series = {LabSeries(0xFF5B2EF0, LabSeriesStyle::dots, 120),
                 LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 2)};
    m_charts = {n, ln};
    for (LabChart& chart : m_charts) {
        // The counts are read when the summary is asked for, so it describes the current run. A
        // dash is shown until the first half-life is reached.
        chart.summary = [this](const LabTranslate& translate) {
            const std::optional<int>& atHalf = m_milestones[0];
            return translate(
                QStringLiteral("lab.radioactive-decay.summary.chart"),
                {{QStringLiteral("n"), atHalf ? QString::number(*atHalf) : LabFormat::dash},
                 {QStringLiteral("th"), LabFormat::fixed(1, m_n0 / 2.0)}});
        };
    }
    // Comes last because resetState() writes into the readouts and charts built above.
    initialise();
}

RadioactiveDecay::~RadioactiveDecay() = default;

QStringList RadioactiveDecay::summaryReadoutKeys() const {
    return {QStringLiteral("n"), QStringLiteral("n_th"), QStringLiteral("ratio"),
            QStringLiteral("t_half")};
}

// Gives an index into the four default steps: 0 before the start, 1 during the first half-life, 2
// until three half-lives and 3 from then on.
int RadioactiveDecay::currentStep() const {
    const double t = simTime();
    if (t <= 0)
        return 0;
    if (t < m_halfLife)
        return 1;
    return t < 3 * m_halfLife ? 2 : 3;
}

// The index is set before restart() because the seed depends on it. The counter starts at 0, so
// the first reset repeats the constructor's run and the second moves on to index 1.
void RadioactiveDecay::reset() {
    m_runIndex = m_runCounter;
    ++m_runCounter;
    restart();
}

QString RadioactiveDecay::stateSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.radioactive-decay.summary.state"),
        {{QStringLiteral("n"), QString::number(m_n)},
         {QStringLiteral("th"), LabFormat::fixed(1, m_n0 * std::exp(-m_lambda * simTime()))},
         {QStringLiteral("t"), LabFormat::duration(simTime())}});
}

QStringList RadioactiveDecay::defaultStepsAr() const {
    return {QStringLiteral("اختر النواة المشعة وعدد الأنوية الابتدائي N₀"),
            QStringLiteral("شغّل العدّاد وراقب تفكك الأنوية العشوائي"),
            QStringLiteral("سجّل N عند t½ و2t½ و3t½"),
            QStringLiteral("قارن نتائج المحاكاة بالقانون N(t) = N₀e^(−λt)")};
}

CameraPreset RadioactiveDecay::cameraPreset() const {
    return {.target = clusterCentre,
            .yawDeg = -20,
            .pitchDeg = 18,
            .distance = 6.4,
            .fovDeg = 40,
            .minPitchDeg = 5,
            .maxPitchDeg = 85,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5,
            .autoRotateDegPerSec = 6};
}

// Moves in from 6.4 to 5.44 and stops the rotation, so the picture is taken from a fixed angle.
CameraPreset RadioactiveDecay::thumbnailCamera() const {
    const CameraPreset preset = cameraPreset();
    return preset.copyWith({.distance = preset.distance * 0.85, .autoRotateDegPerSec = 0});
}

QSet<QString> RadioactiveDecay::rebuildKeys() const {
    return {kNuclide, kN0};
}

void RadioactiveDecay::resetState() {
    const QString key = choiceValue(kNuclide);
    // A key that is not in the table leaves the previous nuclide in place.
    for (const Nuclide& n : nuclides()) {
        if (n.key == key)
            m_nuclide = n;
    }
    m_halfLife = m_nuclide.halfLife;
    m_lambda = decayConstant(m_halfLife);
    m_n0 = static_cast<int>(std::round(numberValue(kN0)));
    m_alive.assign(static_cast<std::size_t>(m_n0), 1);
    m_n = m_n0;
    // Reseeding here makes a run depend on its index and not on the draws of earlier runs.
    m_rng = LabRandom(m_seedBase + m_runIndex);
    m_milestones.fill(std::nullopt);
    m_done = false;
    // Zero makes the sample() call below record the starting point.
    m_nextSample = 0;

    m_charts[cN].y.max = m_n0;
    // For 400 nuclei this is 5.99 + 0.2 = 6.19.
    m_charts[cLn].y.max = std::log(double(m_n0)) + 0.2;
    for (LabChart& chart : m_charts) {
        for (LabSeries& series : chart.series)
            series.clear();
    }
    for (int j = 0; j <= 100; ++j) {
        const double x = j * 0.05;
        m_charts[cN].series[sLaw].add(x, m_n0 * std::pow(2.0, -x));
    }
    // On a logarithmic axis the law is a straight line, so its two ends are enough: 400 nuclei go
    // from 5.99 to 5.99 − 3.47 = 2.53.
    const double ln0 = std::log(double(m_n0));
    m_charts[cLn].series[sLaw].add(0, ln0);
    m_charts[cLn].series[sLaw].add(5, ln0 - 5 * std::numbers::ln2);
    // Puts the points on the law's curve at 200, 100 and 50 for 400 nuclei.
    for (int k = 1; k <= 3; ++k)
        m_charts[cN].markers[2 + k].y = m_n0 / std::pow(2.0, k);

    sample();
    updateReadouts();
    // The constructor gets here before a scene exists.
    if (m_view)
        restartView();
}

void RadioactiveDecay::advance(double dt) {
    // The exact chance of decaying within dt, so splitting a step does not change the odds. A
    // tenth of a half-life gives 1 − 2^(−0.1) = 0.067.
    const double p = 1 - std::exp(-m_lambda * dt);
    for (std::size_t i = 0; i < m_alive.size(); ++i) {
        // A decayed nucleus takes no draw, because the flag is tested first. Repeating a run from
        // its seed therefore needs the same step sizes and this same order of tests.
        if (m_alive[i] && m_rng.next() < p) {
            m_alive[i] = 0;
            --m_n;
        }
    }
    const double t = simTime();
    // A milestone is stored once, with the count at the end of the step that reached it. The loop
    // goes on after a hit, so one long step can fill several with the same count. The fourth and
    // fifth raise no event.
    for (int k = 0; k < 5; ++k) {
        if (m_milestones[k] || t < (k + 1) * m_halfLife * nearlyOne)
            continue;
        m_milestones[k] = m_n;
        const QString n = QString::number(m_n);
        if (k == 0) {
            raise(QStringLiteral("half"),
                  {{QStringLiteral("n"), n},
                   {QStringLiteral("h"), LabFormat::fixed(m_n0 % 2 ? 1 : 0, m_n0 / 2.0)}},
                  LabEventLevel::success);
        } else if (k == 1) {
            raise(QStringLiteral("two_halves"), {{QStringLiteral("n"), n}});
        } else if (k == 2) {
            raise(QStringLiteral("three_halves"), {{QStringLiteral("n"), n}});
        }
    }
    // For 400 nuclei the law still expects 12.5 at this point.
    if (!m_done && m_milestones[4])
        m_done = true;
    sample();
    updateReadouts();
}

void RadioactiveDecay::onFinished() {
    raise(QStringLiteral("done"), {{QStringLiteral("n"), QString::number(m_n)}},
          LabEventLevel::success);
}

void RadioactiveDecay::sample() {
    const double t = simTime();
    // The tolerance scales with the half-life, so rounding in the clock does not push a sample to
    // the next step.
    if (t < m_nextSample - 1e-9 * m_halfLife)
        return;
    const double x = t / m_halfLife;
    m_charts[cN].series[sSim].add(x, m_n);
    // With no nuclei left the logarithm is undefined, so the logarithmic chart gets no more
    // points.
    if (m_n > 0)
        m_charts[cLn].series[sSim].add(x, std::log(double(m_n)));
    // Returns to the 0.05 grid instead of adding to a late sample: one taken at 0.06 rounds to
    // 0.05 and sets the next at 0.10.
    m_nextSample = (std::round(x / 0.05) + 1) * 0.05 * m_halfLife;
}

void RadioactiveDecay::updateReadouts() {
    const double t = simTime();
    m_readouts[rT].value = t;
    m_readouts[rT].text = LabFormat::duration(t) + QStringLiteral(" = ") +
                          LabFormat::fixed(2, t / m_halfLife) + QStringLiteral(" t½");
    m_readouts[rN].value = m_n;
    m_readouts[rNTh].value = m_n0 * std::exp(-m_lambda * t);
    // The parameter's minimum of 50 keeps the divisor above zero.
    m_readouts[rRatio].value = 100.0 * m_n / m_n0;
    // Uses the simulated count rather than the law's, so the activity fluctuates with it: 400
    // iodine nuclei give about 4.0e-4 Bq.
    m_readouts[rActivity].value = m_n * m_lambda;
    m_readouts[rLambda].value = m_lambda;
    m_readouts[rTHalf].value = m_halfLife;
}

orva::Json RadioactiveDecay::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["nuclide"] = m_nuclide.key;
    out["n0"] = m_n0;
    out["t_half_s"] = resultNumber(roundSig(6, m_halfLife));
    out["lambda"] = resultNumber(roundSig(4, m_lambda));
    out["n_at_half"] = m_milestones[0];
    out["n_at_2half"] = m_milestones[1];
    out["n_at_3half"] = m_milestones[2];
    out["n_final"] = m_n;
    // The same sum that seeded the generator in resetState(); the two must stay equal for the
    // reported seed to reproduce the run.
    out["seed"] = m_seedBase + m_runIndex;
    return out;
}

} // namespace orva::experiments
