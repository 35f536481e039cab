/*
 * Runs the pendulum model without a scene and compares its readouts, charts, events and results
 * with closed-form physics. Tests set the inputs, advance the clock with runFor or step, then read
 * the state back. Release at rest from the largest angle fixes the timing: the bob passes the
 * vertical at 0.25, 0.75 and 1.75 periods, so the first same-direction pair is complete at 1.75
 * periods and the tenth period at 10.75. A run ends at the tenth period or at 30 s, whichever
 * comes first.
 */
#include "lab3d/experiments/mechanics/simple_pendulum_model.h"

#include "lab3d/experiments/kit/lab_format.h"

#include "mechanics_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

using std::numbers::pi;

// The exact period of a pendulum released at rest from theta0: 2π√(L/g) / AGM(1, cos(θ0/2)).
double exactPeriod(double length, double g, double theta0) {
    // The arithmetic-geometric mean converges quadratically, so 20 rounds are far more than a
    // double needs. For 20° it starts from 1 and cos 10° = 0.98481 and settles near 0.99239, which
    // stretches 2.0061 s to 2.0215 s.
    double a = 1;
    double b = std::cos(theta0 / 2);
    for (int i = 0; i < 20; ++i) {
        const double m = (a + b) / 2;
        // Still needs the old a, which is why the new mean waits in m until the next line.
        b = std::sqrt(a * b);
        a = m;
    }
    return SimplePendulum::naturalPeriod(length, g) / a;
}

TEST(SimplePendulum, DefaultFiguresBeforeTheFirstStep) {
    SimplePendulum p;
    EXPECT_TRUE(p.drainEvents().isEmpty());
    EXPECT_NEAR(readout(p, "t0"), 2.0061, 5e-5);
    EXPECT_NEAR(readout(p, "t_theory"), 2.0215, 5e-5);
    // The release energy is m g L (1 − cos θ0): 0.2 × 9.81 × 1 × 0.060307 = 0.11832 J.
    EXPECT_NEAR(readout(p, "em"), 0.11832, 5e-6);
    EXPECT_NEAR(readout(p, "theta"), 20, 1e-12);
    EXPECT_FALSE(p.readouts()[1].value.has_value()); // no period measured yet

    ASSERT_EQ(p.charts().size(), 2);
    // The axis reaches 2° past the release angle: 20° gives ±22 here, and 30° gives 32 in the
    // reset test.
    EXPECT_EQ(p.charts()[0].y.min, -22);
    EXPECT_EQ(p.charts()[0].y.max, 22);
    // The energy axis has a tenth of headroom: 1.1 × 0.11832 = 0.13016.
    EXPECT_NEAR(*p.charts()[1].y.max, 0.13016, 5e-6);
    EXPECT_EQ(p.charts()[0].series[0].xs, QList<double>{0});

    Json r = *p.results();
    EXPECT_TRUE(r["period_s"].is_null());
    // Exact equality works because results are rounded, here to five decimals, while the readout
    // above keeps its full precision and needs a tolerance.
    EXPECT_EQ(r["em0_j"].get<double>(), 0.11832);
    EXPECT_EQ(p.stateSummary(echo), "lab.simple-pendulum.summary.state T=— theta=20.0");
    EXPECT_EQ(p.charts()[1].summary(echo), "lab.simple-pendulum.summary.chart T=— T0=2.006");
    EXPECT_EQ(p.currentStep(), 0);
}

TEST(SimplePendulum, DefaultRunEndsWithTheTenthPeriodInTheSameStep) {
    SimplePendulum p;
    const auto raised = runFor(p, 40);
    const double period = exactPeriod(1, 9.81, 20 * pi / 180);

    EXPECT_EQ(idsOf(raised), (QStringList{"period_measured", "ten_periods", "finished"}));
    // 1.75 × 2.0215 gives about 3.54 s.
    EXPECT_NEAR(raised[0].time, 1.75 * period, 0.01);
    EXPECT_EQ(raised[0].event.args.value("T0"), "2.006");
    // The tenth period is itself the goal, so both events must carry the same step number.
    EXPECT_EQ(raised[1].step, raised[2].step);
    EXPECT_NEAR(raised[2].time, 21.7, 0.05);
    EXPECT_EQ(raised[1].event.args.value("T"), LabFormat::fixed(3, readout(p, "period")));
    EXPECT_TRUE(p.isFinished());
    EXPECT_EQ(p.currentStep(), 3);

    Json r = *p.results();
    EXPECT_EQ(keysOf(r), (QStringList{"version", "finished", "sim_time_s", "events", "length",
                                      "theta0", "mass", "gravity", "g", "damping", "t0_s",
                                      "period_s", "periods", "em0_j", "em_final_j"}));
    EXPECT_EQ(r["events"], Json::parse(R"(["period_measured","ten_periods","finished"])"));
    EXPECT_EQ(r["periods"], 10);
    EXPECT_EQ(r["gravity"], "earth");
    EXPECT_EQ(r["t0_s"].get<double>(), 2.0061);
    EXPECT_NEAR(r["period_s"].get<double>(), period, 1e-4);
}

// The integrator must reproduce the exact large-amplitude period, whatever the planet.
TEST(SimplePendulum, MeasuredPeriodMatchesTheExactPeriod) {
    // Gravity is given twice, as the name the model looks up and as the figure the expected period
    // is computed from, so a wrong entry in the model cannot cancel out.
    struct Case {
        double length;
        double theta0Deg;
        const char* gravity;
        double g;
    };
    for (const Case c :
         {Case{1, 20, "earth", 9.81}, Case{0.5, 60, "mars", 3.71}, Case{2, 5, "jupiter", 24.79}}) {
        SCOPED_TRACE(c.gravity);
        SimplePendulum p;
        configure(p, {{"length", c.length}, {"theta0", c.theta0Deg}, {"gravity", c.gravity}});
        runFor(p, 40);
        // All three cases must reach ten periods before the 30 s limit; the slowest, on Mars,
        // needs about 10.75 × 2.476 = 26.6 s.
        ASSERT_TRUE(p.isFinished());
        const double exact = exactPeriod(c.length, c.g, c.theta0Deg * pi / 180);
        EXPECT_NEAR(readout(p, "period"), exact, 2e-5 * exact);
        // The fourth-order formula is close to the exact period up to 60°.
        EXPECT_NEAR(readout(p, "t_theory"), exact, 2e-3 * exact);
        EXPECT_EQ(readout(p, "periods"), 10);
    }
}

TEST(SimplePendulum, EnergyIsConservedWithoutDampingAndLostWithIt) {
    SimplePendulum free;
    configure(free, {{"theta0", 60}});
    runFor(free, 40);
    // em0_j is rounded, yet it can serve a 1e-7 tolerance because at 60° the energy is 0.2 × 9.81
    // × 0.5 = 0.981 J, with no digits to lose. At 20° the rounding alone would exceed that
    // tolerance.
    const double e0 = (*free.results())["em0_j"].get<double>();
    const LabSeries& em = free.charts()[1].series[2];
    // Keeps the loop below from passing on an empty or very short series.
    ASSERT_GT(em.ys.size(), 300);
    for (const double e : em.ys)
        ASSERT_NEAR(e, e0, 1e-7 * e0);
    // Kinetic and potential energy really exchange.
    const LabSeries& ec = free.charts()[1].series[0];
    // The tolerance is looser here because a chart sample need not fall exactly on the lowest
    // point, where the speed peaks.
    EXPECT_NEAR(*std::max_element(ec.ys.begin(), ec.ys.end()), e0, 1e-3 * e0);

    SimplePendulum damped;
    configure(damped, {{"damping", 0.02}});
    runFor(damped, 40);
    const LabSeries& lost = damped.charts()[1].series[2];
    // Equal neighbours are allowed, since friction takes almost nothing near a turning point,
    // where the speed is close to zero.
    for (qsizetype i = 1; i < lost.ys.size(); ++i)
        ASSERT_LE(lost.ys[i], lost.ys[i - 1]);
    EXPECT_LT(lost.ys.last(), 0.5 * lost.ys.first());
}

TEST(SimplePendulum, OnTheMoonTheRunEndsAtThirtySecondsWithoutTenPeriods) {
    SimplePendulum p;
    configure(p, {{"length", 2}, {"gravity", "moon"}});
    EXPECT_NEAR(readout(p, "t0"), 6.98, 0.01);
    const auto raised = runFor(p, 60);
    EXPECT_EQ(idsOf(raised), (QStringList{"period_measured", "finished"}));
    EXPECT_NEAR(p.simTime(), 30, 1e-6);
    Json r = *p.results();
    // The period is about 7.03 s, so the third one is complete at 3.75 × 7.03 = 26.4 s and the
    // fourth would need 33.4 s.
    EXPECT_EQ(r["periods"], 3);
    EXPECT_EQ(r["period_s"].get<double>(), labRound(readout(p, "period"), 4));
    EXPECT_EQ(r["g"], 1.62);
    // The time axes grew past 10 s in steps of 10.
    EXPECT_EQ(p.charts()[0].x.max, 30);
    EXPECT_EQ(p.charts()[1].x.max, 30);
}

// With b/m = 1 the amplitude decays as e^(−t/2).
TEST(SimplePendulum, DampedAmplitudeDecaysExponentiallyAndWarnsOnce) {
    SimplePendulum p;
    configure(p, {{"damping", 0.05}, {"mass", 0.05}});
    const auto raised = runFor(p, 40);
    EXPECT_EQ(idsOf(raised).count("damped_out"), 1);
    const RaisedEvent* warning = findEvent(raised, "damped_out");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->event.level, LabEventLevel::warning);
    // 20° e^(−t/2) drops below 1° at 2 ln 20 s; the next turning point comes within half a
    // period.
    EXPECT_GT(warning->time, 2 * std::log(20.0));
    EXPECT_LT(warning->time, 2 * std::log(20.0) + 1.1);

    const LabSeries& theta = p.charts()[0].series[0];
    int peaks = 0;
    // Both neighbours must exist, so the release at index 0 is not counted. Mixing > with >=
    // counts a flat top of two equal samples once. Up to 8 s the peaks fall near 2.03, 4.06 and
    // 6.10 s, which gives the three required below.
    for (qsizetype i = 1; i + 1 < theta.ys.size() && theta.xs[i] < 8; ++i) {
        if (theta.ys[i] > theta.ys[i - 1] && theta.ys[i] >= theta.ys[i + 1]) {
            EXPECT_NEAR(theta.ys[i] / (20 * std::exp(-theta.xs[i] / 2)), 1, 0.02)
                << "peak at " << theta.xs[i];
            ++peaks;
        }
    }
    EXPECT_GE(peaks, 3);

    SimplePendulum undamped;
    // Without friction the amplitude stays at 5°, well above the 1° threshold.
    configure(undamped, {{"theta0", 5}});
    EXPECT_FALSE(idsOf(runFor(undamped, 40)).contains("damped_out"));
}

TEST(SimplePendulum, AStepIsCutIntoSubStepsOfAtMostA240thSecond) {
    SimplePendulum whole;
    whole.step(0.1);
    SimplePendulum parts;
    for (int i = 0; i < 24; ++i)
        parts.step(1.0 / 240);
    // Compared bit for bit: 0.1 s must be split into the same 24 sub-steps of 1/240 s that the
    // loop makes one at a time.
    EXPECT_EQ(whole.theta(), parts.theta());
    EXPECT_EQ(whole.omega(), parts.omega());
    EXPECT_NEAR(whole.simTime(), 0.1, 1e-15);

    SimplePendulum ignored;
    // A step that is zero, negative or not finite must leave the clock untouched; a NaN let in
    // once would spread through the whole state.
    for (const double dt : {0.0, -0.1, double(NAN), double(INFINITY)})
        ignored.step(dt);
    EXPECT_EQ(ignored.simTime(), 0);
}

TEST(SimplePendulum, ResetStartsAFreshRunFromTheStoredValues) {
    SimplePendulum p;
    runFor(p, 12);
    // A new release angle is only stored; the running pendulum keeps swinging until reset picks it
    // up.
    p.applyParams({{"theta0", 30}});
    EXPECT_NEAR(readout(p, "theta"), p.theta() * 180 / pi, 1e-12); // still the old run
    p.reset();
    EXPECT_EQ(p.simTime(), 0);
    EXPECT_FALSE(p.needsRestart());
    EXPECT_TRUE(p.drainEvents().isEmpty());
    EXPECT_TRUE((*p.results())["events"].empty());
    for (const LabChart& chart : p.charts()) {
        // The 12 s run had pushed the time axis past its initial 10 s, so reset has to shrink it
        // again.
        EXPECT_EQ(chart.x.max, 10);
        for (const LabSeries& s : chart.series)
            EXPECT_EQ(s.xs, QList<double>{0});
    }
    EXPECT_EQ(p.charts()[0].y.max, 32);
    EXPECT_NEAR(readout(p, "theta"), 30, 1e-12);
}

} // namespace
