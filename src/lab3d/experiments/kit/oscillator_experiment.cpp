/*
 * Runs an oscillation in simulated time and keeps its charts, readouts and events up to date.
 * beginRun clears the last run, firstSample records the point at time 0, and step then integrates,
 * looks for completed periods and turning points, decides whether the run is finished, and
 * samples. The model enters through derivatives, kinetic, potential and dampedOut, with m_y
 * holding position and then velocity. makeCharts must come before firstSample, since sampling
 * indexes both charts.
 */
#include "lab3d/experiments/kit/oscillator_experiment.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/mechanics_support.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

namespace {

constexpr double sampleInterval = 1.0 / 30;
// Just under 30 s, so a clock that rounding has left a hair short of 30 still ends the run.
constexpr double runLimit = 29.999999999;
// 30 samples a second over a run of 30 s make 900 points.
constexpr int seriesPoints = 900;

// updateReadouts finds these five by their distance from the end, so their order here and the
// offsets there must change together.
QList<LabReadout> withEnergyAndTime(QList<LabReadout> readouts, int energyDecimals) {
    const QString joule = QStringLiteral("J");
    readouts.append({mechanics::readout("ec", joule, energyDecimals, LabValueFormat::fixed),
                     mechanics::readout("ep", joule, energyDecimals, LabValueFormat::fixed),
                     mechanics::readout("em", joule, energyDecimals, LabValueFormat::fixed),
                     mechanics::readout("periods", QString(), 0, LabValueFormat::integer),
                     mechanics::readout("t", QString(), 2, LabValueFormat::duration)});
    return readouts;
}

} // namespace

OscillatorExperiment::OscillatorExperiment(LabParamState params, QList<LabReadout> own,
                                           int energyDecimals)
    : MechanicsExperiment(std::move(params), withEnergyAndTime(std::move(own), energyDecimals)) {}

void OscillatorExperiment::makeCharts(const QString& id, const QString& label, const QString& unit,
                                      double span) {
    // The lambda keeps this, so a chart's summary may be requested only while the experiment
    // lives; it reads the periods at the time of the call.
    const auto summary = [this](const LabTranslate& translate) { return chartSummary(translate); };
    m_charts = {
        LabChart{.id = id,
                 .x = mechanics::timeAxis(10, true),
                 .y = LabAxis{.label = label, .unit = unit, .min = -span, .max = span},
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
}

int OscillatorExperiment::currentStep() const {
    // The end of a run outranks the clock. Otherwise the result is 0 at time 0, 1 before 0.5 s and
    // 2 from then on.
    if (m_finished || lastStepEarly())
        return 3;
    if (!(m_time > 0))
        return 0;
    return m_time < 0.5 ? 1 : 2;
}

void OscillatorExperiment::step(double dt) {
    // A duration that is not finite would never end the sub-step loop.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    // If subStep() is 0.002, a dt of 0.005 gives 2.5, so 3 sub-steps that fill dt exactly. The
    // 1e-9 keeps a quotient such as 10.000000000000002 from adding an eleventh.
    const int n = std::max(1, static_cast<int>(std::ceil(dt / subStep() - 1e-9)));
    const double h = dt / n;
    const double t0 = m_time;
    const auto rhs = [this](double, std::span<const double> y, std::span<double> out) {
        derivatives(y, out);
    };
    const bool measures = measuresPeriods();
    for (int i = 0; i < n; ++i) {
        const double xa = m_y[0];
        const double va = m_y[1];
        // Computed from the start rather than summed, so rounding does not build up. m_time itself
        // stays at t0 until the loop ends.
        const double t = t0 + i * h;
        rk4Step(m_y, rhs, m_scratch, t, h);
        const double xb = m_y[0];
        const double vb = m_y[1];
        if (measures) {
            // The positions on both sides of the sub-step place the crossing inside it, so period
            // times are finer than dt.
            if (const std::optional<double> crossing = PeriodMeter::upwardCrossing(t, h, xa, xb))
                onUpwardCrossing(*crossing);
        }
        // A change of sign in the velocity marks a turning point. Testing va skips the start at
        // rest, and keeps a velocity that lands exactly on 0 from counting again in the next
        // sub-step.
        if (va != 0 && va * vb <= 0) {
            const double amplitude = std::max(std::abs(xa), std::abs(xb));
            // The flag limits the warning to one per run, although later turning points would pass
            // the test too.
            if (!m_dampedOutRaised && dampedOut(amplitude)) {
                m_dampedOutRaised = true;
                m_events.raise({QStringLiteral("damped_out"), {}, LabEventLevel::warning});
            }
        }
    }
    m_time = t0 + dt;
    // Testing m_finished first raises the event once, even if step is called again after the end.
    if (!m_finished && (m_periods.count() >= 10 || m_time >= runLimit)) {
        m_finished = true;
        m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
    }
    sample();
    updateReadouts();
}

void OscillatorExperiment::onUpwardCrossing(double time) {
    const std::optional<double> period = m_periods.cross(time);
    if (!period)
        return;
    if (m_periods.count() == 1) {
        m_events.raise({QStringLiteral("period_measured"),
                        {{QStringLiteral("T"), LabFormat::fixed(3, *period)},
                         {QStringLiteral("T0"), LabFormat::fixed(3, m_t0)}},
                        LabEventLevel::info});
    }
    // The tenth period also ends the run: step reads the same count after its loop, so this event
    // precedes the finished one.
    if (m_periods.count() == 10) {
        m_events.raise({QStringLiteral("ten_periods"),
                        {{QStringLiteral("T"), LabFormat::fixed(3, m_periods.sum() / 10)}},
                        LabEventLevel::success});
    }
}

// Starts at rest at x0. Only the restart flag is cleared; a pending rebuild stays for its own
// handler.
void OscillatorExperiment::beginRun(double x0) {
    m_time = 0;
    m_y = {x0, 0};
    m_periods.reset();
    m_finished = false;
    m_dampedOutRaised = false;
    m_events.clear();
    m_params.clearRestart();
    mechanics::clearRun(m_charts);
}

void OscillatorExperiment::firstSample() {
    // With the mark and the clock both at 0, sample records at once; call this after beginRun.
    m_nextSample = 0;
    sample();
    updateReadouts();
}

void OscillatorExperiment::sample() {
    // The tolerance lets a clock that rounding left just below the mark still sample.
    if (m_time < m_nextSample - 1e-9)
        return;
    const double ec = kinetic();
    const double ep = potential();
    m_charts[0].series[0].add(m_time, plottedPosition());
    QList<LabSeries>& energy = m_charts[1].series;
    energy[0].add(m_time, ec);
    energy[1].add(m_time, ep);
    energy[2].add(m_time, ec + ep);
    m_nextSample += sampleInterval;
    // A long step adds one point and drops the marks it passed: at 0.5 s with the next mark at
    // 0.067, the mark moves to 0.533.
    if (m_nextSample <= m_time)
        m_nextSample = m_time + sampleInterval;
    mechanics::growTimeAxes(m_charts, m_time);
}

void OscillatorExperiment::updateReadouts() {
    updateStateReadouts();
    const double ec = kinetic();
    const double ep = potential();
    // The experiment's own readouts come first and vary in number, so the shared ones are counted
    // from the end.
    const qsizetype n = m_readouts.size();
    m_readouts[n - 5].value = ec;
    m_readouts[n - 4].value = ep;
    m_readouts[n - 3].value = ec + ep;
    m_readouts[n - 2].value = m_periods.count();
    m_readouts[n - 1].value = m_time;
}

QString OscillatorExperiment::periodText() const {
    const std::optional<double> mean = m_periods.mean();
    return mean ? LabFormat::fixed(3, *mean) : LabFormat::dash;
}

QString OscillatorExperiment::chartSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.") + slug() + QStringLiteral(".summary.chart"),
        {{QStringLiteral("T"), periodText()}, {QStringLiteral("T0"), LabFormat::fixed(3, m_t0)}});
}

void OscillatorExperiment::writePeriods(orva::Json& results) const {
    results["t0_s"] = labRound(m_t0, 4);
    const std::optional<double> mean = m_periods.mean();
    // Null, not 0, tells a run without a measured period from one with a value.
    results["period_s"] = mean ? orva::Json(labRound(*mean, 4)) : orva::Json(nullptr);
    results["periods"] = m_periods.count();
}

} // namespace orva::experiments
