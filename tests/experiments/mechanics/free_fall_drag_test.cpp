/*
 * Checks a ball falling through a fluid, from the force balance to the finished run. modelOf turns
 * fluid, drag law, mass and radius into weight, buoyancy and, for a ball that sinks, a terminal
 * speed and time constant. The later tests configure an experiment, run it and compare its speed,
 * charts, events and results with those numbers. A run here ends in one of three outcomes: the
 * terminal speed is held, the bottom at 2 m is reached, or the ball floats and is finished before
 * its first step.
 */
#include "lab3d/experiments/mechanics/free_fall_drag_model.h"

#include "lab3d/experiments/kit/lab_format.h"

#include "mechanics_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

TEST(FreeFallDrag, DragModelsOfTheTables) {
    struct Case {
        const char* fluid;
        bool quadratic;
        double mass, radiusCm;
        double vLimit, tau; // NaN: not checked
        double tolerance;   // relative
    };
    const Case cases[] = {
        {"water", true, 0.05, 2, 0.74012, 0.22877, 2e-5},
        {"oil", true, 0.05, 2, 0.85576, NAN, 2e-5},
        {"oil", false, 0.05, 2, 5.1629, 1.3263, 2e-5},
        {"air", true, 0.05, 2, 37.2, 3.79, 2e-3},
        {"air", false, 0.05, 2, 72225, NAN, 1e-4},
        {"mercury", true, 0.05, 2, 0.74012, 0.22877, 2e-5}, // unknown fluids read as water
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fluid << (c.quadratic ? " quadratic" : " linear"));
        const DragModel m = FreeFallDrag::modelOf(c.fluid, c.quadratic, c.mass, c.radiusCm);
        // A floating ball has to stop the test here, because its limits are empty optionals that
        // the checks below would dereference.
        ASSERT_FALSE(m.floats);
        EXPECT_NEAR(*m.vLimit, c.vLimit, c.tolerance * c.vLimit);
        if (!std::isnan(c.tau)) {
            EXPECT_NEAR(*m.tau, c.tau, c.tolerance * c.tau);
        }
        // v_lim is where the drag balances weight less buoyancy.
        const double drag = c.quadratic ? m.k * *m.vLimit * *m.vLimit : m.k * *m.vLimit;
        EXPECT_NEAR(drag, m.weight - m.buoyancy, 1e-12);
        // The time constant is the terminal speed over the initial acceleration; for water 0.74012
        // / 3.2353 gives 0.2288 s.
        EXPECT_NEAR(*m.tau * *m.a0, *m.vLimit, 1e-12 * *m.vLimit);
    }

    const DragModel water = FreeFallDrag::modelOf("water", true, 0.05, 2);
    EXPECT_NEAR(water.weight, 0.4905, 1e-12);
    EXPECT_NEAR(water.buoyancy, 0.32874, 5e-6);
    EXPECT_NEAR(water.density, 1492, 0.5);
    // The net force over the ball's own mass: (0.4905 − 0.32874) / 0.05 is about 3.235.
    EXPECT_NEAR(*water.a0, 3.2353, 5e-5);

    const DragModel floating = FreeFallDrag::modelOf("water", true, 0.01, 5);
    EXPECT_TRUE(floating.floats);
    EXPECT_NEAR(floating.density, 19, 0.1);
    EXPECT_FALSE(floating.vLimit || floating.tau || floating.a0);
}

TEST(FreeFallDrag, SignificantDigits) {
    // Four significant digits are kept: whole digits beyond the fourth become zeros, so 72224.6
    // reads 72220, and very small or very large values switch to powers of ten.
    const std::pair<double, const char*> cases[] = {
        {0, "0.000"},       {0.74012, "0.7401"},        {12.345, "12.35"},    {1234.6, "1235"},
        {72224.6, "72220"}, {0.00098765, "9.877×10⁻⁴"}, {2.9e6, "2.900×10⁶"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(FreeFallDrag::significant(x), QString::fromUtf8(text)) << x;
}

// Quadratic drag: v = v_lim tanh(t/τ); linear drag: v = v_lim (1 − e^(−t/τ)).
TEST(FreeFallDrag, SpeedFollowsTheClosedFormAndTendsToTheTerminalSpeed) {
    for (const bool quadratic : {true, false}) {
        SCOPED_TRACE(quadratic);
        FreeFallDrag f;
        configure(f, {{"fluid", "oil"}, {"model", quadratic ? "quadratic" : "linear"}});
        runFor(f, 10);
        const double vLim = *f.model().vLimit;
        const double tau = *f.model().tau;
        const LabSeries& speed = f.charts()[0].series[0];
        // An empty series would let the loop below pass without checking anything.
        ASSERT_GT(speed.xs.size(), 50);
        for (qsizetype i = 0; i < speed.xs.size(); ++i) {
            const double t = speed.xs[i];
            const double exact =
                quadratic ? vLim * std::tanh(t / tau) : vLim * (1 - std::exp(-t / tau));
            ASSERT_NEAR(speed.ys[i], exact, 1e-7 * vLim) << "t " << t;
        }
    }
    FreeFallDrag water; // reaches terminal speed long before the end of its run
    runFor(water, 10);
    EXPECT_EQ(water.outcome(), "terminal");
    // 0.4905 is the weight of the default 0.05 kg ball. The run lasts about 11.4 time constants,
    // where tanh falls short of 1 by some 2.5e-10, well within the tolerance.
    EXPECT_NEAR(water.v(), std::sqrt((0.4905 - water.model().buoyancy) / water.model().k), 1e-7);
}

TEST(FreeFallDrag, DefaultRunEndsAtTerminalSpeed) {
    FreeFallDrag f;
    EXPECT_NEAR(f.predictedEnd(), 2.861, 1e-3);
    // The time scale is a sixth of the predicted end: 2.861 / 6 is 0.477, and the air run's 0.107
    // is likewise 0.64 / 6.
    EXPECT_NEAR(f.timeScale(), 0.477, 1e-3);
    EXPECT_EQ(f.charts()[0].x.max, 5);
    EXPECT_EQ(f.charts()[1].x.max, 5);
    EXPECT_NEAR(*f.charts()[1].y.max, 1.1 * 3.2353, 1e-4);
    EXPECT_EQ(f.charts()[0].series[1].xs.size(), 2); // the tangent at the origin
    EXPECT_TRUE(f.charts()[0].markers[0].visible);
    EXPECT_TRUE(f.charts()[0].markers[1].visible);
    EXPECT_EQ(f.charts()[0].summary(echo), "lab.free-fall-drag.summary.chart tau=0.2288 v=0.7401");

    const auto raised = runFor(f, 10);
    EXPECT_EQ(idsOf(raised), (QStringList{"vlim_reached", "finished"}));
    EXPECT_EQ(raised[0].event.args.value("v"), "0.7401");
    // tanh(0.61 / 0.2288) is about 0.99, so the event comes at roughly 99% of the terminal speed,
    // although its text gives the full limit. The run then goes on for 2 s more before it
    // finishes.
    EXPECT_NEAR(raised[0].time, 0.61, 0.01);
    EXPECT_NEAR(raised[1].time, 2.61, 0.01);
    EXPECT_LT(f.y(), 2);
    // One image at each tenth of a second from 0 to 2.6 makes 27.
    EXPECT_EQ(f.strobes().size(), 27);

    Json r = *f.results();
    EXPECT_EQ(keysOf(r), (QStringList{"version", "finished", "sim_time_s", "events", "mass",
                                      "radius_cm", "fluid", "model", "v_lim", "tau_s", "t_end_s",
                                      "y_end_m", "v_end", "outcome"}));
    // Results hold values rounded to four digits, 0.74012 becoming 0.7401, which is why exact
    // comparison works.
    EXPECT_EQ(r["v_lim"].get<double>(), 0.7401);
    EXPECT_EQ(r["tau_s"].get<double>(), 0.2288);
    EXPECT_EQ(r["outcome"], "terminal");
    EXPECT_EQ(r["fluid"], "water");
    EXPECT_EQ(r["radius_cm"].get<double>(), 2);
}

TEST(FreeFallDrag, BallsThatReachTheBottom) {
    struct Case {
        const char* fluid;
        const char* model;
        double arrival;
        QStringList ids;
    };
    // Reaching the terminal speed does not end a run at once: with quadratic drag in oil the ball
    // meets the bottom before it has held that speed long enough, so both events are raised. In
    // the other two cases 2 m is too short a fall, and that is announced instead.
    const Case cases[] = {
        {"oil", "quadratic", 2.49, {"vlim_reached", "bottom", "finished"}},
        {"oil", "linear", 1.16, {"vlim_unreachable", "bottom", "finished"}},
        {"air", "quadratic", 0.64, {"vlim_unreachable", "bottom", "finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fluid << " " << c.model);
        FreeFallDrag f;
        configure(f, {{"fluid", c.fluid}, {"model", c.model}});
        const auto raised = runFor(f, 30);
        EXPECT_EQ(idsOf(raised), c.ids);
        const RaisedEvent* bottom = findEvent(raised, "bottom");
        ASSERT_NE(bottom, nullptr);
        EXPECT_NEAR(f.simTime(), c.arrival, 0.01);
        EXPECT_EQ(bottom->event.args.value("t"), LabFormat::fixed(3, f.simTime()));
        // Exact equality, because the run ends on the bottom itself and not at the first tick
        // beyond it; simTime is the arrival time for the same reason.
        EXPECT_EQ(f.y(), 2);
        EXPECT_EQ(f.outcome(), "bottom");
        EXPECT_NEAR(f.predictedEnd(), f.simTime(), 2e-5); // the prediction steps 1/120 s
        // The last sample is the arrival itself.
        EXPECT_EQ(f.charts()[0].series[0].xs.last(), f.simTime());
    }
}

TEST(FreeFallDrag, AirRunScalesItsChartsToTheFall) {
    FreeFallDrag f;
    configure(f, {{"fluid", "air"}});
    const LabChart& speed = f.charts()[0];
    EXPECT_EQ(speed.x.max, 20);
    // The ball arrives at about 37.2 × tanh(0.64 / 3.79), or 6.2 m/s, so the axis ends near 21.5.
    // The terminal speed of 37.2 would lie above it, and both markers are hidden.
    EXPECT_NEAR(*speed.y.max, 1.15 * 3 * *f.predictedEndSpeed(), 1e-9);
    EXPECT_FALSE(speed.markers[0].visible);
    EXPECT_FALSE(speed.markers[1].visible);
    EXPECT_NEAR(f.timeScale(), 0.107, 1e-3);

    FreeFallDrag heavy; // a 1 kg ball of 1 cm with Stokes drag in air
    configure(heavy, {{"fluid", "air"}, {"model", "linear"}, {"mass", 1}, {"radius", 1}});
    EXPECT_EQ(heavy.charts()[0].summary(echo).toStdString(),
              "lab.free-fall-drag.summary.chart tau=294700 v=2.891×10⁶");
}

TEST(FreeFallDrag, AFloatingBallIsFinishedAtItsRestart) {
    FreeFallDrag f;
    configure(f, {{"mass", 0.01}, {"radius", 5}});
    // Drained without a single step, which shows that the restart itself raises both events.
    const QList<LabEvent> pending = f.drainEvents();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0], (LabEvent{"float", {}, LabEventLevel::warning}));
    EXPECT_EQ(pending[1].id, "finished");
    EXPECT_TRUE(f.isRunComplete());
    // With no fall to predict there is nothing to scale by, so the time scale and the axes checked
    // below are 1.
    EXPECT_EQ(f.timeScale(), 1);
    for (const LabChart& chart : f.charts())
        EXPECT_EQ(chart.x.max, 1);
    EXPECT_EQ(f.charts()[0].y.max, 1);
    EXPECT_FALSE(f.charts()[0].markers[0].visible);
    EXPECT_FALSE(f.charts()[0].markers[1].visible);
    EXPECT_FALSE(f.readouts()[4].value.has_value());
    EXPECT_EQ(f.charts()[0].summary(echo), "lab.free-fall-drag.summary.chart tau=— v=—");

    f.step(0.1);
    EXPECT_EQ(f.simTime(), 0);
    EXPECT_EQ(f.y(), 0);
    Json r = *f.results();
    EXPECT_TRUE(r["v_lim"].is_null());
    EXPECT_TRUE(r["tau_s"].is_null());
    EXPECT_EQ(r["outcome"], "float");
    EXPECT_EQ(r["finished"], true);
}

// A heavy ball barely denser than oil creeps down for more than 4 s before it holds its
// terminal speed long enough.
TEST(FreeFallDrag, StrobeImagesStopAtForty) {
    FreeFallDrag f;
    configure(f, {{"fluid", "oil"}, {"mass", 0.49}, {"radius", 5}});
    runFor(f, 30);
    // Beyond 4 s at least 41 images would be due, counting the one at 0, so the size check really
    // meets the limit.
    ASSERT_GT(f.simTime(), 4);
    ASSERT_EQ(f.strobes().size(), FreeFallDrag::maxStrobes);
    // Each image is where the ball was at that tenth of a second.
    const LabSeries& speed = f.charts()[0].series[0];
    double y = 0;
    for (int i = 1; i < 40; ++i) {
        EXPECT_GT(f.strobes()[i], f.strobes()[i - 1]);
        y = f.strobes()[i];
    }
    EXPECT_LT(y, f.y());
    EXPECT_GT(speed.xs.size(), 200);
}

} // namespace
