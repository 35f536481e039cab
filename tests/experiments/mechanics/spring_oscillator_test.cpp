/*
 * Checks the spring oscillator model against the closed-form damped oscillator, from its default
 * figures to its events, charts and guided steps. Tests configure the inputs, run the clock and
 * read back what was raised. The mass starts at rest at full elongation, so without friction the
 * tenth period is complete at 10.75 periods. Elongations are in centimetres in parameters and
 * readouts, while energies are in joules, so expected values have to convert.
 */
#include "lab3d/experiments/mechanics/spring_oscillator_model.h"

#include "mechanics_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

using std::numbers::pi;

TEST(SpringOscillator, DefaultRunMeasuresTenPeriods) {
    SpringOscillator s;
    EXPECT_TRUE(s.drainEvents().isEmpty());
    EXPECT_NEAR(s.naturalPeriod(), 0.99346, 5e-6);
    EXPECT_NEAR(s.criticalDamping(), 6.3246, 5e-5);
    // T0 / 200 would be 0.00497 s here, longer than 1/240 = 0.00417 s, so the cap decides.
    EXPECT_EQ(s.integrationStep(), 1.0 / 240);
    // ½ k x0² with x0 in metres: 0.5 × 20 × 0.05² = 0.025 J.
    EXPECT_NEAR(readout(s, "em"), 0.025, 1e-15);
    EXPECT_NEAR(readout(s, "x"), 5, 1e-12);

    const auto raised = runFor(s, 40);
    EXPECT_EQ(idsOf(raised), (QStringList{"period_measured", "ten_periods", "finished"}));
    EXPECT_EQ(raised[1].step, raised[2].step);
    EXPECT_NEAR(s.simTime(), 10.75 * 0.99346, 0.02);

    Json r = *s.results();
    EXPECT_EQ(keysOf(r),
              (QStringList{"version", "finished", "sim_time_s", "events", "k", "mass", "x0_cm",
                           "damping", "t0_s", "period_s", "periods", "em0_j", "em_final_j"}));
    EXPECT_EQ(r["em0_j"].get<double>(), 0.025);
    EXPECT_EQ(r["x0_cm"].get<double>(), 5);
    EXPECT_EQ(r["t0_s"].get<double>(), 0.9935);
    EXPECT_EQ(r["periods"], 10);
}

// The measured period is the damped oscillator's 2π / √(k/m − (b/2m)²), also for the stiffest
// spring, whose sub-step shrinks to T0 / 200.
TEST(SpringOscillator, MeasuredPeriodMatchesTheClosedForm) {
    struct Case {
        double k, m, b;
    };
    // The second case has T0 = 0.1987 s and a sub-step of 0.00099 s, below the cap. In the third,
    // friction stretches the period from 0.9935 s to 1.0061 s, far more than the tolerance, so a
    // model that ignored damping would fail.
    for (const Case c : {Case{20, 0.5, 0}, Case{100, 0.1, 0}, Case{20, 0.5, 1}, Case{5, 2, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " m " << c.m << " b " << c.b);
        SpringOscillator s;
        configure(s, {{"k", c.k}, {"mass", c.m}, {"damping", c.b}});
        const double t0 = 2 * pi * std::sqrt(c.m / c.k);
        EXPECT_EQ(s.integrationStep(), std::min(t0 / 200, 1.0 / 240));
        runFor(s, 40);
        const double gamma = c.b / (2 * c.m);
        const double exact = 2 * pi / std::sqrt(c.k / c.m - gamma * gamma);
        // Three periods rather than ten, because the slowest case, at about 3.99 s each, meets the
        // 30 s limit first.
        EXPECT_GE(readout(s, "periods"), 3);
        EXPECT_NEAR(readout(s, "period"), exact, 2e-5 * exact);
    }
}

TEST(SpringOscillator, EnergyIsConservedWithoutFriction) {
    SpringOscillator s;
    configure(s, {{"k", 100}, {"mass", 0.1}, {"x0", 10}});
    runFor(s, 40);
    // The factor 0.1 × 0.1 is x0² for 10 cm, not the mass, which happens to have the same figure;
    // the result is 0.5 J.
    const double e0 = 0.5 * 100 * 0.1 * 0.1;
    for (const double e : s.charts()[1].series[2].ys)
        ASSERT_NEAR(e, e0, 1e-7 * e0);
    EXPECT_NEAR((*s.results())["em_final_j"].get<double>(), e0, 1e-6);
}

// b ≥ 2√(km): no oscillation, no period, the run lasts the full 30 s.
TEST(SpringOscillator, OverdampedRunsMeasureNothing) {
    struct Case {
        double k, m, b;
        const char* bc;
    };
    // The critical values are 2√0.5 = 1.41 and 2√1 = 2.00. The second case sits exactly on the
    // limit and must count as overdamped.
    for (const Case c : {Case{5, 0.1, 2, "1.41"}, Case{10, 0.1, 2, "2.00"}}) {
        SCOPED_TRACE(c.bc);
        SpringOscillator s;
        configure(s, {{"k", c.k}, {"mass", c.m}, {"damping", c.b}});
        EXPECT_TRUE(s.overdamped());
        // The warning is pending before any step is made. Draining it here keeps it out of the
        // events gathered by the run below.
        const QList<LabEvent> pending = s.drainEvents();
        ASSERT_EQ(pending.size(), 1);
        EXPECT_EQ(pending[0], (LabEvent{"overdamped", {{"bc", c.bc}}, LabEventLevel::warning}));

        const auto raised = runFor(s, 60);
        EXPECT_FALSE(idsOf(raised).contains("period_measured"));
        EXPECT_NEAR(s.simTime(), 30, 1e-6);
        Json r = *s.results();
        EXPECT_TRUE(r["period_s"].is_null());
        EXPECT_EQ(r["periods"], 0);
        // Draining hands events out but does not erase them from the results, where the warning
        // still comes first.
        EXPECT_EQ(r["events"].front(), "overdamped");

        s.reset(); // raised again by every restart
        EXPECT_EQ(s.drainEvents().size(), 1);
    }
}

// With b/m = 2 the amplitude decays as e^(−t): below 0.2 cm after ln(x0 / 0.2) s, whatever x0.
TEST(SpringOscillator, DampedOutUsesAFixedThreshold) {
    for (const double x0 : {5.0, 10.0}) {
        SCOPED_TRACE(x0);
        SpringOscillator s;
        configure(s, {{"x0", x0}, {"damping", 1.0}});
        const auto raised = runFor(s, 40);
        EXPECT_EQ(idsOf(raised).count("damped_out"), 1);
        // ln 25 = 3.22 s for 5 cm and ln 50 = 3.91 s for 10 cm. A threshold relative to x0 would
        // give both the same time.
        const double below = std::log(x0 / 0.2);
        const RaisedEvent* e = findEvent(raised, "damped_out");
        ASSERT_NE(e, nullptr);
        EXPECT_GT(e->time, below);
        // The warning waits for a turning point, at most half a period of 1.006 s later, so 0.55 s
        // is enough.
        EXPECT_LT(e->time, below + 0.55);
    }
    SpringOscillator free;
    EXPECT_FALSE(idsOf(runFor(free, 40)).contains("damped_out"));
}

TEST(SpringOscillator, FrictionReachesTheLastGuidedStepAfterThreePeriods) {
    SpringOscillator s;
    configure(s, {{"damping", 0.1}});
    EXPECT_EQ(s.currentStep(), 0);
    s.step(1.0 / 120);
    EXPECT_EQ(s.currentStep(), 1);
    // Ends near 3.75 periods, about 3.73 s; the run is still open because its goal is ten periods.
    while (readout(s, "periods") < 3)
        s.step(1.0 / 120);
    EXPECT_EQ(s.currentStep(), 3);
    EXPECT_FALSE(s.isFinished());

    SpringOscillator free;
    // 4 s also covers three periods, but without friction the guide has to stay at step 2.
    runFor(free, 4);
    EXPECT_GE(readout(free, "periods"), 3);
    EXPECT_EQ(free.currentStep(), 2);
}

TEST(SpringOscillator, ElongationChartSpansTheRelease) {
    // The axis extends 1 cm past the release on both sides.
    for (const auto& [x0, range] : {std::pair{5.0, 6.0}, std::pair{10.0, 11.0}}) {
        SpringOscillator s;
        configure(s, {{"x0", x0}});
        EXPECT_EQ(s.charts()[0].y.min, -range);
        EXPECT_EQ(s.charts()[0].y.max, range);
        // Dividing by 1e4 turns cm² into m²: for 5 cm the top is 1.1 × 0.025 = 0.0275 J.
        EXPECT_NEAR(*s.charts()[1].y.max, 1.1 * 0.5 * 20 * x0 * x0 / 1e4, 1e-15);
    }
}

} // namespace
