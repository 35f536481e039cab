/*
 * Runs the peroxide decomposition at one temperature after another and keeps the finished curves
 * for comparison. resetState turns the parameters into a rate constant, a final amount of oxygen
 * and a sampling interval; advance then moves the amount forward and records the curve. At 99 %
 * completeRun thins the curve, stores it and has syncStored rebuild the stored series, the table
 * and the axes from the list of runs. A plain reset keeps the stored runs and only a full one
 * clears them, which is how several temperatures add up to a finished experiment.
 */
#include "lab3d/experiments/chemistry/temperature_effect_model.h"

#include "core/json/json.h"
#include "lab3d/experiments/chemistry/temperature_effect_scene.h"
#include "lab3d/experiments/kit/h2o2_kinetics.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Indices into m_readouts, in the order the constructor lists them; reordering one means
// reordering the other.
enum Readout { rTemp, rK, rTHalf, rN, rRatio, rRuns };
// Series 0 to 3 show the stored runs, and the one after them is the run in progress.
constexpr int currentSeries = TemperatureEffect::maxRuns;

const QString kTemp = QStringLiteral("temp");
const QString kC0 = QStringLiteral("c0");
const QString kCatalyst = QStringLiteral("catalyst");

// A temperature counts when it is at least 5 °C above the last one counted.
int countDistinct(QList<double> temps) {
    // Sorting first lets one pass from the coldest upwards do the counting: 20, 24 and 28 give 2,
    // since 24 is too close to 20 but 28 is not. The limit sits a hair below 5 so that rounding
    // cannot reject an exact 5 °C step.
    std::sort(temps.begin(), temps.end());
    int count = 0;
    double last = 0;
    for (double t : temps) {
        if (count == 0 || t - last >= 4.999999999) {
            ++count;
            last = t;
        }
    }
    return count;
}

} // namespace

double TemperatureRun::tHalf() const {
    return std::log(2.0) / k;
}

// The defaults of 20 °C, 0.5 mol/L and catalyst on are also built into the constructor and the
// member initialisers; keep them in step.
const QList<LabParam>& TemperatureEffect::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kTemp,
                 .defaultValue = 20.0,
                 .min = 10.0,
                 .max = 80.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°C")},
        LabParam{.key = kC0,
                 .defaultValue = 0.5,
                 .min = 0.1,
                 .max = 1.0,
                 .step = 0.05,
                 .unit = QStringLiteral("mol/L"),
                 .decimals = 2},
        LabParam{.key = kCatalyst, .kind = LabParamKind::toggle, .defaultValue = true},
    };
    return list;
}

TemperatureEffect::TemperatureEffect()
    : m_readouts{
          LabReadout{.key = QStringLiteral("temp"), .unit = QStringLiteral("°C"), .decimals = 0},
          LabReadout{.key = QStringLiteral("k"),
                     .unit = QStringLiteral("s⁻¹"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("t_half"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("n_o2"),
                     .unit = QStringLiteral("mmol"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("x_ratio"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent,
                     .primary = true},
          LabReadout{.key = QStringLiteral("runs"), .format = LabValueFormat::integer},
      }
    , m_table{.columns = {QStringLiteral("lab.temperature-effect.table.temp"),
                          QStringLiteral("lab.temperature-effect.table.k"),
                          QStringLiteral("lab.temperature-effect.table.t_half")}} {
    LabChart chart{
        .id = QStringLiteral("overlay"),
        .x = LabAxis{.label = QStringLiteral("t"),
                     .unit = QStringLiteral("s"),
                     .max = 300.0,
                     .grow = true},
        .y =
            LabAxis{.label = QStringLiteral("n(O₂)"), .unit = QStringLiteral("mmol"), .max = 20.0}};
    // A colour belongs to a slot, not to a run: when the oldest run is dropped, the others move
    // down one slot and change colour.
    for (quint32 color : {0xFFE53935U, 0xFFF2650AU, 0xFF0DA066U, 0xFF5B2EF0U})
        chart.series.append(LabSeries(color, LabSeriesStyle::line, maxRunPoints));
    chart.series.append(LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 400));
    chart.markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("x_max")}};
    // The captured pointer makes the count current at the time of the call, but a copy of the
    // chart must not be asked for its summary after this object is gone.
    chart.summary = [this](const LabTranslate& translate) {
        const int curves = int(m_runs.size()) + (inProgress() ? 1 : 0);
        return translate(QStringLiteral("lab.temperature-effect.summary.overlay"),
                         {{QStringLiteral("n"), QString::number(curves)}});
    };
    m_charts = {chart};
    initialise();
    // At the default 20 °C the run's own constant and the 20 °C reference are the same number, so
    // one call sets both.
    m_k = m_k20 = H2O2Kinetics::rateConstant(20, true);
    m_timeScale = std::log(100.0) / m_k20 / 36;
    m_referenceRate = m_k20 * m_xMax;
    m_sampleInterval = std::log(100.0) / m_k / 240;
    m_points = {QPointF(0, 0)};
    m_charts[0].markers[0].y = m_xMax;
    updateReadouts();
}

TemperatureEffect::~TemperatureEffect() = default;

QStringList TemperatureEffect::summaryReadoutKeys() const {
    return {QStringLiteral("runs"), QStringLiteral("t_half"), QStringLiteral("k")};
}

// Looks only at the runs still stored, so a temperature stops counting once its run has been
// pushed out.
int TemperatureEffect::distinctTemperatures() const {
    QList<double> temps;
    for (const TemperatureRun& run : m_runs)
        temps.append(run.theta);
    return countDistinct(temps);
}

bool TemperatureEffect::isFinished() const {
    // Enough temperatures alone do not finish the experiment: after a reset the current run must
    // be complete again.
    return m_runComplete && distinctTemperatures() >= 3;
}

int TemperatureEffect::currentStep() const {
    // Also holds after a reset that kept earlier runs, so the step stays at the comparison until
    // the clock starts again.
    if (!m_runs.isEmpty() && !inProgress())
        return 3;
    if (simTime() == 0)
        return 0;
    // The reaction counts as being followed from 5 % on, which is 0.5 mmol when 10 mmol are
    // expected.
    return m_x >= 0.05 * m_xMax ? 2 : 1;
}

QString TemperatureEffect::stateSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.temperature-effect.summary.state"),
        {{QStringLiteral("T"), LabFormat::fixed(0, m_theta)},
         {QStringLiteral("n"), LabFormat::fixed(3, m_x)},
         {QStringLiteral("runs"), QString::number(std::min(distinctTemperatures(), 3))}});
}

QStringList TemperatureEffect::defaultStepsAr() const {
    return {QStringLiteral("اضبط درجة حرارة الصفيحة المسخّنة"),
            QStringLiteral("أضف الوسيط وشغّل الميقاتية"),
            QStringLiteral("تابع تطور n(O₂) حتى نهاية التفاعل"),
            QStringLiteral("أعد التجربة بدرجة حرارة أخرى وقارن المنحنيات")};
}

CameraPreset TemperatureEffect::cameraPreset() const {
    return CameraPreset{.target = {0, 1, 0},
                        .yawDeg = -20,
                        .pitchDeg = 14,
                        .distance = 5.4,
                        .fovDeg = 40,
                        .minYawDeg = -70,
                        .maxYawDeg = 70,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 50};
}

CameraPreset TemperatureEffect::thumbnailCamera() const {
    return cameraPreset().copyWith({.distance = 4.59});
}

void TemperatureEffect::prepareThumbnail() {
    // The value has to be set before reset(), because the temperature is read in resetState.
    setValue(kTemp, 60);
    reset();
    stepFor(5);
}

void TemperatureEffect::resetState(bool fullReset) {
    if (fullReset)
        m_runs.clear();
    m_theta = numberValue(kTemp);
    m_c0 = numberValue(kC0);
    m_catalyst = boolValue(kCatalyst);
    m_k = H2O2Kinetics::rateConstant(m_theta, m_catalyst);
    // mol/L times mL gives mmol, and two peroxide molecules yield one of oxygen: 0.5 * 40 / 2 = 10
    // mmol.
    m_xMax = m_c0 * volume / 2;
    m_x = 0;
    m_runComplete = false;
    const double k25 = m_catalyst ? 0.012 : 1e-5;
    const double ea = m_catalyst ? 50000 : 75000;
    // Arrhenius step from 25 °C down to 20 °C; the last factor is 1/293.15 - 1/298.15. With the
    // catalyst this gives about 0.0085 per second.
    m_k20 = k25 * std::exp(-(ea / H2O2Kinetics::gasConstant) * 5.7206488737515486e-05);
    // ln(100) / k is the time to 99 %, about 541 s at 20 °C with the catalyst, and the scale is a
    // 36th of that, about 15. It depends on the catalyst but not on the chosen temperature, so a
    // hotter run visibly ends sooner.
    m_timeScale = std::log(100.0) / m_k20 / 36;
    m_referenceRate = m_k20 * m_xMax;
    // Uses the run's own constant, so a run has about 240 samples up to 99 % whether it is fast or
    // slow.
    m_sampleInterval = std::log(100.0) / m_k / 240;
    m_sampleIndex = 1;
    m_points = {QPointF(0, 0)};
    LabSeries& current = m_charts[0].series[currentSeries];
    current.clear();
    current.add(0, 0);
    // Must follow the assignment of m_xMax, from which the y axis is sized.
    syncStored();
    m_charts[0].markers[0].y = m_xMax;
    updateReadouts();
}

void TemperatureEffect::advance(double dt) {
    m_x = H2O2Kinetics::advance(m_x, m_xMax, m_k, dt);
    const double t = simTime();
    LabChart& chart = m_charts[0];
    // Catches up on every sample time the step has passed, taking the amount from the closed
    // formula at that time. The curve therefore keeps its spacing and shape however large dt is.
    while (m_sampleIndex * m_sampleInterval <= t) {
        const double ts = m_sampleIndex * m_sampleInterval;
        const double n = m_xMax * (1 - std::exp(-m_k * ts));
        m_points.append(QPointF(ts, n));
        chart.series[currentSeries].add(ts, n);
        ++m_sampleIndex;
    }
    while (t > *chart.x.max)
        chart.x.max = *chart.x.max * 1.5;
    // Nothing here tests m_runComplete, so stepping has to stop once isRunComplete() is true;
    // another call would store the run again.
    if (m_x >= 0.99 * m_xMax)
        completeRun();
    updateReadouts();
}

void TemperatureEffect::completeRun() {
    m_runComplete = true;
    const double t = simTime();
    m_points.append(QPointF(t, m_x));
    m_charts[0].series[currentSeries].add(t, m_x);

    // Rounded-up division, so the thinned curve never exceeds maxRunPoints: 242 points give a
    // stride of 3 and 81 kept points. The end point is then added if the stride missed it and
    // there is room.
    const qsizetype stride = (m_points.size() + maxRunPoints - 1) / maxRunPoints;
    QList<QPointF> kept;
    for (qsizetype i = 0; i < m_points.size(); i += stride)
        kept.append(m_points[i]);
    if (kept.constLast() != m_points.constLast() && kept.size() < maxRunPoints)
        kept.append(m_points.constLast());

    // Has to be checked before the append, or the new run would match itself.
    bool same = false;
    for (const TemperatureRun& run : std::as_const(m_runs))
        same = same || std::abs(run.theta - m_theta) < 5;
    m_runs.append(TemperatureRun{m_theta, m_c0, m_k, m_xMax, m_catalyst, kept});
    if (m_runs.size() > maxRuns)
        m_runs.removeFirst();
    syncStored();

    raise(QStringLiteral("run_done"),
          {{QStringLiteral("T"), LabFormat::fixed(0, m_theta)},
           {QStringLiteral("t"), LabFormat::duration(std::log(2.0) / m_k)}},
          LabEventLevel::success);
    if (same)
        raise(QStringLiteral("same_temp"), {}, LabEventLevel::warning);
    const int distinct = distinctTemperatures();
    if (distinct < 3) {
        raise(QStringLiteral("need_more"),
              {{QStringLiteral("n"), QString::number(std::min(distinct, 3))}});
    }
}

void TemperatureEffect::syncStored() {
    LabChart& chart = m_charts[0];
    for (int i = 0; i < maxRuns; ++i) {
        LabSeries& series = chart.series[i];
        series.clear();
        if (i < m_runs.size()) {
            for (const QPointF& p : std::as_const(m_runs[i].points))
                series.add(p.x(), p.y());
        }
    }
    m_table.rows.clear();
    // Starting from the current run's final amount keeps its x_max line on the chart even when no
    // run is stored.
    double largest = m_xMax;
    double tEnd = 0;
    for (const TemperatureRun& run : std::as_const(m_runs)) {
        m_table.rows.append({LabFormat::fixed(0, run.theta), LabFormat::sci(3, run.k),
                             LabFormat::duration(run.tHalf())});
        largest = std::max(largest, run.xMax);
        if (!run.points.isEmpty())
            tEnd = std::max(tEnd, run.points.constLast().x());
    }
    chart.y.max = LabMath::niceCeil(1.1 * largest);
    // Starting again from 300 lets the axis shrink once a long run is gone. A run ending at 541 s
    // takes it through 450 to 675.
    chart.x.max = 300.0;
    while (tEnd > *chart.x.max)
        chart.x.max = *chart.x.max * 1.5;
}

void TemperatureEffect::updateReadouts() {
    m_readouts[rTemp].value = m_theta;
    m_readouts[rK].value = m_k;
    m_readouts[rTHalf].value = std::log(2.0) / m_k;
    m_readouts[rN].value = m_x;
    // The divisor stays positive, as the smallest concentration, 0.1 mol/L, still gives 2 mmol.
    m_readouts[rRatio].value = 100 * m_x / m_xMax;
    m_readouts[rRuns].value = double(m_runs.size());
}

orva::Json TemperatureEffect::experimentResults() const {
    orva::Json runs = orva::Json::array();
    for (const TemperatureRun& run : m_runs) {
        runs.push_back(orva::Json{{"temp", run.theta},
                                  {"c0", run.c0},
                                  {"catalyst", run.catalyst},
                                  {"k", resultNumber(roundSig(4, run.k))},
                                  {"t_half_s", resultNumber(roundTo(2, run.tHalf()))}});
    }
    orva::Json out = orva::Json::object();
    out["runs"] = runs;
    out["distinct_temps"] = distinctTemperatures();
    // The present setting of the toggle; each run above carries the value it was made with.
    out["catalyst"] = boolValue(kCatalyst);
    return out;
}

} // namespace orva::experiments
