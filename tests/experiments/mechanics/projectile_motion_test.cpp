/*
 * Checks the projectile model against three independent sources: reference numbers, the drag-free
 * textbook formulas, and a numerical integration of the flight with linear drag. A typical test
 * applies parameters, resets to start a run, ticks until the ball lands, and then compares
 * readouts, events, charts and results with the prediction. Draining events empties the queue, so
 * where a test drains matters, whereas finished shots outlive a reset and colour and scale later
 * runs. The edge cases cover vertical and flat launches, and steps long enough to jump over the
 * apex and the landing.
 */
#include "lab3d/experiments/mechanics/projectile_motion_model.h"

#include "core/json/json.h"
#include "lab3d/experiments/kit/solvers.h"

#include "flight_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// The expected values below are computed with this copy, so it has to equal the gravity used by
// the model.
constexpr double g = 9.81;
using std::numbers::pi;

// Fires one shot at an angle and lets it land.
void fire(ProjectileMotion& e, double angle) {
    configure(e, {{"angle", angle}});
    // Sixty simulated seconds is far longer than the flights fired here, so the run ends by
    // landing and not by running out of time.
    runTicks(e, 60);
    // A fatal assertion returns from this helper only; the calling test carries on after a shot
    // that did not land.
    ASSERT_TRUE(e.landed());
}

TEST(ProjectileMotion, DefaultLaunchWithAndWithoutDrag) {
    const ProjectilePrediction free = ProjectileMotion::predict(20, 45, 0, 0);
    // With v0 = 20 and 45° the vertical speed is 14.142 m/s: the apex comes at 14.142 / 9.81 =
    // 1.4416 s and the range is 400 / 9.81 = 40.775 m.
    EXPECT_NEAR(free.tApex, 1.4416, 1e-4);
    EXPECT_NEAR(free.hMax, 10.194, 1e-3);
    EXPECT_NEAR(free.tFlight, 2.8832, 1e-4);
    EXPECT_NEAR(free.range, 40.775, 1e-3);

    const ProjectilePrediction drag = ProjectileMotion::predict(20, 45, 0, 0.1);
    // Linear drag gives ln(1 + β·vy/g) / β for the apex time: ln(1 + 0.1 · 14.142 / 9.81) / 0.1 =
    // 1.3467 s.
    EXPECT_NEAR(drag.tApex, 1.3467, 1e-4);
    EXPECT_NEAR(drag.hMax, 9.309, 1e-3);
    EXPECT_NEAR(drag.tFlight, 2.7567, 1e-4);
    EXPECT_NEAR(drag.range, 34.074, 1e-3);

    ProjectileMotion e;
    // The scene is scaled so that the range spans 7 units.
    EXPECT_NEAR(e.sceneScale(), 7 / 40.775, 1e-4);
    EXPECT_EQ(e.gridStep(), 5);
    const LabChart& trajectory = e.charts()[0];
    const LabChart& velocity = e.charts()[1];
    // The axes end at round values above the data: a range of 40.8 gives 50, a height of 10.2
    // gives 20, a flight of 2.9 s gives 5 and speeds up to 14.1 give ±20.
    EXPECT_EQ(trajectory.x.max, 50);
    EXPECT_EQ(trajectory.y.max, 20);
    EXPECT_EQ(velocity.x.max, 5);
    EXPECT_EQ(velocity.y.min, -20);
    EXPECT_EQ(velocity.y.max, 20);
    EXPECT_EQ(e.currentStep(), 0);
    EXPECT_EQ(trajectory.series[0].xs.size(), 1); // the t = 0 point

    // Only the switch is set, so this also pins the default β at 0.1.
    configure(e, {{"drag", true}});
    EXPECT_NEAR(e.prediction().range, 34.074, 1e-3);
}

// The drag-free flight flown tick by tick lands where the textbook formulas put it.
TEST(ProjectileMotion, FlownShotsMatchTheClosedFormsOfRangeAndApex) {
    struct Case {
        double v0, angle, h0;
    };
    // The last case starts 12 m up, so its rise and fall take different times and the shortcut
    // 2·vy/g would not do.
    for (const Case c : {Case{20, 45, 0}, Case{12, 30, 0}, Case{35, 70, 0}, Case{15, 20, 12}}) {
        SCOPED_TRACE(testing::Message() << c.v0 << " m/s " << c.angle << "° " << c.h0 << " m");
        ProjectileMotion e;
        configure(e, {{"v0", c.v0}, {"angle", c.angle}, {"h0", c.h0}});
        const QStringList ids = runTicks(e, 60);
        EXPECT_EQ(ids, (QStringList{"apex", "landed", "finished"}));
        const double a = c.angle * pi / 180;
        const double vy = c.v0 * std::sin(a);
        const double vx = c.v0 * std::cos(a);
        // The positive root of h0 + vy·t - g·t²/2 = 0. For the last case vy is 5.13 and the root
        // term 16.18, so t = 21.31 / 9.81 ≈ 2.17 s; with h0 = 0 it reduces to 2·vy/g.
        const double tFlight = (vy + std::sqrt(vy * vy + 2 * g * c.h0)) / g;
        EXPECT_NEAR(*readoutOf(e, "h_max"), c.h0 + vy * vy / (2 * g), 1e-9);
        EXPECT_NEAR(*readoutOf(e, "range"), vx * tFlight, 1e-6);
        EXPECT_NEAR(*readoutOf(e, "t_flight"), tFlight, 1e-7);
        // The height is zero to within 1e-9 only if the final tick is cut at the moment of contact
        // instead of ending below the ground.
        EXPECT_NEAR(*readoutOf(e, "y"), 0, 1e-9);
        EXPECT_EQ(e.currentStep(), 3);
        EXPECT_EQ(e.shots().size(), 1);
    }
}

// The drag formulas against a numerical integration of dv/dt = −g ŷ − β v.
TEST(ProjectileMotion, DragPredictionAgreesWithANumericalFlight) {
    for (const double beta : {0.05, 0.1, 0.5}) {
        SCOPED_TRACE(beta);
        const double v0 = 30, angle = 60, h0 = 5;
        // The state is x, y, vx, vy; the right-hand side below and the crossing test rely on this
        // order.
        std::array<double, 4> s{0, h0, v0 * std::cos(angle * pi / 180),
                                v0 * std::sin(angle * pi / 180)};
        Rk4Scratch scratch(4);
        const auto rhs = [beta](double, std::span<const double> y, std::span<double> out) {
            out[0] = y[2];
            out[1] = y[3];
            out[2] = -beta * y[2];
            out[3] = -g - beta * y[3];
        };
        const double h = 1e-4;
        double t = 0, hMax = h0, tApex = 0;
        while (true) {
            // Keeps the state before the step, which the interpolation at the ground needs.
            const auto before = s;
            rk4Step(s, rhs, scratch, t, h);
            t += h;
            if (s[1] > hMax) {
                // The apex is sampled at step ends and not interpolated, so its time is good to
                // about one step of 1e-4 s. The check on tApex is therefore looser than the
                // others.
                hMax = s[1];
                tApex = t;
            }
            if (s[1] <= 0) {
                // The fraction of the step flown before y reached zero, by linear interpolation.
                // From 0.003 m to -0.001 m it is 0.75, so the next line takes a quarter step back
                // off t, which has already been advanced.
                const double f = before[1] / (before[1] - s[1]);
                t -= h * (1 - f);
                s[0] = before[0] + f * (s[0] - before[0]);
                break;
            }
        }
        const ProjectilePrediction p = ProjectileMotion::predict(v0, angle, h0, beta);
        EXPECT_NEAR(p.tFlight, t, 1e-6);
        EXPECT_NEAR(p.range, s[0], 1e-5);
        EXPECT_NEAR(p.hMax, hMax, 1e-6);
        EXPECT_NEAR(p.tApex, tApex, 2e-4);
    }
}

TEST(ProjectileMotion, VerticalAndFlatLaunches) {
    ProjectileMotion e;
    configure(e, {{"angle", 90.0}});
    // Compared exactly: the cosine of π/2 in double precision is about 6e-17 and not zero, so a
    // plain product would leave a tiny sideways speed and a range other than 0.
    EXPECT_EQ(e.launch().vx0, 0.0);
    runTicks(e, 60);
    EXPECT_TRUE(e.landed());
    EXPECT_EQ(*readoutOf(e, "range"), 0.0);
    EXPECT_EQ(e.results()->at("range_m"), 0.0);

    // Flat from a height: the apex is the launch point and never announced.
    configure(e, {{"angle", 0.0}, {"h0", 10.0}});
    // True straight after the restart, before any step, which is why the height marker and the
    // readout already hold the launch height.
    EXPECT_TRUE(e.apexPassed());
    const LabMarker& h = e.charts()[0].markers[0];
    EXPECT_TRUE(h.visible);
    EXPECT_EQ(h.x, 0);
    EXPECT_EQ(h.y, 10);
    EXPECT_EQ(*readoutOf(e, "h_max"), 10);
    EXPECT_FALSE(runTicks(e, 60).contains("apex"));

    // Flat from the ground cannot fly: the run ends at its restart and is not kept.
    configure(e, {{"angle", 0.0}, {"h0", 0.0}});
    // Both events are already pending after the reset; no step is needed to raise them.
    EXPECT_EQ(drainedIds(e), (QStringList{"no_flight", "finished"}));
    EXPECT_TRUE(e.isFinished());
    EXPECT_EQ(e.currentStep(), 3);
    EXPECT_EQ(*readoutOf(e, "range"), 0);
    EXPECT_EQ(*readoutOf(e, "t_flight"), 0);
    // A finished run ignores further steps, so simulated time stays at 0.
    e.step(1.0 / 120);
    EXPECT_EQ(e.simTime(), 0);
    EXPECT_EQ(e.shots().size(), 2); // the two flights above
    // The results still list events that were drained a few lines above, so their list is kept
    // apart from the queue.
    EXPECT_EQ(e.results()->at("events"), Json({"no_flight", "finished"}));
}

TEST(ProjectileMotion, OneStepOverApexAndGroundRaisesTheEventsInOrder) {
    ProjectileMotion e;
    e.step(1.0); // climbing, 0.44 s before the apex
    EXPECT_TRUE(drainedIds(e).isEmpty());
    EXPECT_EQ(e.currentStep(), 1);
    // Runs from 1 s towards 6 s and so crosses both the apex at 1.44 s and the ground at 2.88 s.
    // Both must be found inside the one step, and the clock must stop at the landing time.
    e.step(5.0);
    EXPECT_EQ(drainedIds(e), (QStringList{"apex", "landed", "finished"}));
    EXPECT_NEAR(e.simTime(), e.prediction().tFlight, 1e-9);
    EXPECT_NEAR(*readoutOf(e, "range"), 40.775, 1e-3);
    EXPECT_TRUE(e.charts()[0].markers[1].visible);

    // A ground launch taken in one step longer than its flight still lands.
    e.reset();
    // The step begins at height 0, so the launch itself must not be taken for the landing.
    e.step(10.0);
    EXPECT_TRUE(e.landed());
    EXPECT_NEAR(e.simTime(), e.prediction().tFlight, 1e-12);
}

TEST(ProjectileMotion, KeepsTheLastThreeShotsColouredByFiringOrder) {
    constexpr quint32 red = 0xFFE53935, green = 0xFF0DA066, violet = 0xFF5B2EF0;
    ProjectileMotion e;
    for (const double angle : {30.0, 40.0, 50.0, 60.0})
        fire(e, angle);
    ASSERT_EQ(e.shots().size(), 3);
    // Colours go red, green, violet and then red again. The first shot (30°, red) has been
    // dropped, which leaves 40° green, 50° violet and 60° red: the colour stays with the shot, not
    // with its place in the list.
    EXPECT_EQ(e.shots()[0].color, green);
    EXPECT_EQ(e.shots()[1].color, violet);
    EXPECT_EQ(e.shots()[2].color, red);
    EXPECT_NEAR(e.shots()[0].range, ProjectileMotion::predict(20, 40, 0, 0).range, 1e-6);
    EXPECT_EQ(e.shots()[0].xs.size(), 200);
    EXPECT_NEAR(e.shots()[0].ys.last(), 0, 1e-9);
    EXPECT_EQ(e.results()->at("history_count"), 3);

    // A single change keeps the shots; the chart and the scale cover them.
    configure(e, {{"v0", 5.0}});
    EXPECT_EQ(e.shots().size(), 3);
    // The 50° shot reaches 400 · sin 100° / 9.81 ≈ 40.2 m, the same as the one at 40° and far
    // beyond the new 5 m/s launch, so a kept shot sets the scale.
    const double widest = ProjectileMotion::predict(20, 50, 0, 0).range;
    EXPECT_NEAR(e.sceneScale(), 7 / widest, 1e-9);
    const LabChart& trajectory = e.charts()[0];
    EXPECT_EQ(trajectory.x.max, 50);
    for (int i = 0; i < 3; ++i) {
        // Series 0 is the current flight; the kept shots follow from index 1 in the same order as
        // shots().
        EXPECT_EQ(trajectory.series[1 + i].color, e.shots()[i].color);
        EXPECT_EQ(trajectory.series[1 + i].xs, e.shots()[i].xs);
    }

    // A whole parameter set forgets them; the next shot is red again.
    e.applyParams({{"v0", 20.0}, {"angle", 45.0}, {"h0", 0.0}, {"drag", false}, {"beta", 0.1}});
    EXPECT_TRUE(e.shots().isEmpty());
    e.reset();
    EXPECT_TRUE(e.charts()[0].series[1].xs.isEmpty());
    fire(e, 45);
    ASSERT_EQ(e.shots().size(), 1);
    EXPECT_EQ(e.shots()[0].color, red);
}

TEST(ProjectileMotion, ParametersRestartButNeverRebuild) {
    ProjectileMotion e;
    // Returns only the keys whose value changed: β already is 0.1, and the text given for h0 is
    // not a number and is ignored.
    EXPECT_EQ(e.applyParams({{"angle", 60}, {"beta", 0.1}, {"h0", "tall"}}),
              QSet<QString>{"angle"});
    EXPECT_TRUE(e.needsRestart());
    EXPECT_FALSE(e.needsRebuild());
    const int generation = e.layoutGeneration();
    e.reset();
    EXPECT_FALSE(e.needsRestart());
    EXPECT_EQ(e.layoutGeneration(), generation + 1);
}

TEST(ProjectileMotion, ResultsAndSummaries) {
    ProjectileMotion e;
    const auto echo = [](const QString& key, const LabArgs& args) {
        QString text = key;
        for (auto it = args.begin(); it != args.end(); ++it)
            text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value();
        return text;
    };
    Json r = *e.results();
    EXPECT_EQ(keysOf(r),
              (QStringList{"version", "finished", "sim_time_s", "events", "v0", "angle", "h0",
                           "drag", "beta", "range_m", "h_max_m", "t_flight_s", "history_count"}));
    // β is reported as null while drag is off, although the parameter has a value. Range and
    // height are null until the ball has landed.
    EXPECT_TRUE(r["beta"].is_null());
    EXPECT_TRUE(r["range_m"].is_null());
    EXPECT_TRUE(r["h_max_m"].is_null());
    EXPECT_EQ(e.charts()[0].summary(echo).toStdString(),
              "lab.projectile-motion.summary.chart h=— r=—");

    configure(e, {{"drag", true}, {"beta", 0.1}});
    runTicks(e, 60);
    r = *e.results();
    EXPECT_EQ(r["beta"], 0.1);
    // Exact comparison works because the results are rounded to three decimals: 2.7567 s is
    // reported as 2.757.
    EXPECT_EQ(r["range_m"], 34.074);
    EXPECT_EQ(r["h_max_m"], 9.309);
    EXPECT_EQ(r["t_flight_s"], 2.757);
    EXPECT_EQ(r["sim_time_s"], 2.757);
    EXPECT_EQ(r["finished"], true);
    EXPECT_EQ(e.charts()[0].summary(echo).toStdString(),
              "lab.projectile-motion.summary.chart h=9.31 r=34.07");
    // The landing speed combines both components after 2.757 s of drag: 10.73 m/s across and 12.90
    // m/s down give √(10.73² + 12.90²) ≈ 16.78.
    EXPECT_EQ(e.stateSummary(echo).toStdString(),
              "lab.projectile-motion.summary.state v=16.78 x=34.07 y=0.00");
}

} // namespace
