/*
 * Checks the decomposition of hydrogen peroxide as a first-order reaction, first through the
 * static rate law and then through the model that steps it in time. Oxygen amounts, charts and
 * events are compared with n(t) = n_max * (1 - exp(-k * t)). A run is set up with startRun, moved
 * on with play or step, and its events are taken with drainIds, which empties the queue so that
 * the next check sees just the new ones.
 */
#include "lab3d/experiments/chemistry/reaction_kinetics_model.h"

#include "chemistry_test_support.h"
#include "lab3d/engine/scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

TEST(H2O2Kinetics, ArrheniusRateConstants) {
    struct Case {
        double celsius;
        bool catalyst;
        double k;
    };
    const Case cases[] = {{25, true, 0.012},
                          {25, false, 1e-5},
                          {60, true, 0.0999},
                          {20, true, 0.0085068},
                          {35, true, 0.012 * std::exp(-50000 / 8.314 * (1 / 308.15 - 1 / 298.15))}};
    // The tolerance is relative, 0.1 % of k, because the constants run from 1e-5 to 0.0999 and one
    // absolute tolerance could not suit both ends.
    for (const Case& c : cases)
        EXPECT_NEAR(H2O2Kinetics::rateConstant(c.celsius, c.catalyst), c.k, c.k * 1e-3)
            << c.celsius << " " << c.catalyst;
    // The exact step: two half steps land where one whole step does.
    const double whole = H2O2Kinetics::advance(1, 10, 0.02, 30);
    const double halves =
        H2O2Kinetics::advance(H2O2Kinetics::advance(1, 10, 0.02, 15), 10, 0.02, 15);
    EXPECT_NEAR(whole, halves, 1e-12);
    // Starting at 1 with a limit of 10, the gap of 9 shrinks by exp(-0.02 * 30) = exp(-0.6).
    EXPECT_NEAR(whole, 10 - 9 * std::exp(-0.6), 1e-12);
}

TEST(ReactionKinetics, DefaultRunFollowsTheFirstOrderLaw) {
    ReactionKinetics r;
    startRun(r);
    EXPECT_NEAR(r.k(), 0.012, 1e-12);
    EXPECT_NEAR(r.halfLife(), 57.76, 0.005);
    EXPECT_NEAR(r.initialRate(), 0.12, 1e-12);
    // 99 % conversion takes ln(100) / 0.012 = 383.8 simulated seconds; spread over 24 real seconds
    // that gives 15.99.
    EXPECT_NEAR(r.timeScale(), 15.99, 0.005);
    EXPECT_EQ(*r.charts()[0].y.max, 20.0);
    EXPECT_NEAR(*r.charts()[1].y.max, 0.132, 1e-12);

    const Played run = play(r);
    EXPECT_EQ(run.ids, (QStringList{"half_reaction", "done99", "finished"}));
    // The end is noticed on a step, so the time may overshoot by up to one step of timeScale() /
    // 120.
    EXPECT_NEAR(r.simTime(), std::log(100.0) / 0.012, r.timeScale() / 120 + 1e-9);
    EXPECT_NEAR(r.oxygen(), 10 * (1 - std::exp(-0.012 * r.simTime())), 1e-9);
    EXPECT_EQ(*r.charts()[0].x.max, 450.0);
    EXPECT_NEAR(run.steps, 24 * 120, 1);
    // Every grid point lies on the exact curve.
    const LabSeries& amount = r.charts()[0].series[0];
    for (qsizetype i = 0; i < amount.xs.size(); ++i)
        EXPECT_NEAR(amount.ys[i], 10 * (1 - std::exp(-0.012 * amount.xs[i])), 1e-9);
    EXPECT_EQ(amount.xs.last(), r.simTime());

    const Json results = *r.results();
    EXPECT_EQ(jsonKeys(results),
              (QStringList{"version", "finished", "sim_time_s", "events", "c0", "volume", "temp",
                           "catalyst", "k", "t_half_s", "x_max_mmol", "n_o2_mmol", "v0_mmol_s"}));
    EXPECT_EQ(results["t_half_s"], 57.76);
    EXPECT_EQ(results["k"], 0.012);
}

TEST(ReactionKinetics, HalfMarkersAppearAtTheHalfLife) {
    ReactionKinetics r;
    startRun(r);
    // The half-life is 57.76 s, so 57.7 stays just short of it and the next 0.1 crosses it.
    r.step(57.7);
    EXPECT_FALSE(r.charts()[0].markers[1].visible);
    EXPECT_TRUE(r.drainEvents().isEmpty());
    r.step(0.1);
    EXPECT_TRUE(r.charts()[0].markers[1].visible);
    EXPECT_TRUE(r.charts()[0].markers[2].visible);
    EXPECT_EQ(drainIds(r), QStringList{"half_reaction"});
}

TEST(ReactionKinetics, AHugeStepRaisesEveryEventInOrder) {
    ReactionKinetics r;
    startRun(r, Json{{"catalyst", false}});
    EXPECT_EQ(drainIds(r), QStringList{"slow_no_catalyst"});
    EXPECT_NEAR(r.halfLife(), 69315, 1);
    // With k = 1e-5 this gives k * t = 100, so one step passes the half, 99 % and end thresholds
    // together.
    r.step(1e7);
    EXPECT_EQ(drainIds(r), (QStringList{"half_reaction", "done99", "finished"}));
    r.step(1);
    EXPECT_EQ(r.simTime(), 1e7); // over: no further step
    r.reset();
    EXPECT_EQ(drainIds(r), QStringList{"slow_no_catalyst"});
}

TEST(ReactionKinetics, CylinderStopsAtItsScaleAndThumbnailPreWarms) {
    ReactionKinetics r;
    startRun(r, Json{{"c0", 1.0}, {"volume", 100.0}});
    r.step(1e4);
    // The volume readout goes on past 1000 at 24 per mmol, while the drawn water level rests at
    // its limit of 0.15.
    EXPECT_NEAR(*r.readouts()[6].value, 24 * r.oxygen(), 1e-9);
    EXPECT_GT(*r.readouts()[6].value, 1000);
    EXPECT_NEAR(r.cylinderWaterHeight(), 0.15, 1e-12);

    ReactionKinetics t;
    t.applyParams(defaultsWith(t));
    t.prepareThumbnail();
    EXPECT_GE(t.simTime(), t.halfLife());
    EXPECT_NEAR(t.oxygen(), 5, 0.1);
    orva::lab3d::Scene3D scene;
    t.buildScene(scene);
    t.updateScene(0);
    EXPECT_EQ(t.flaskBubbles(), 47);
    EXPECT_EQ(t.gasBubbles(), 13);
    t.updateScene(0);
    EXPECT_EQ(t.flaskBubbles(), 47); // paused: nothing moves or spawns
}
