/*
 * Checks an experiment that repeats the peroxide reaction at several temperatures and finishes
 * once three sufficiently different ones have been completed. Each completed run is stored by the
 * model and feeds the chart series, the table and the results. Applying one parameter and
 * resetting keeps the stored runs, while startRun applies the full set and clears them, so the
 * order of these calls decides what later checks see.
 */
#include "lab3d/experiments/chemistry/temperature_effect_model.h"

#include "chemistry_test_support.h"
#include "lab3d/engine/scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// A new run at another temperature, keeping the stored runs, played to its end.
QStringList runAt(TemperatureEffect& e, double celsius) {
    // Passing the temperature alone matters: applying the full set of parameters would drop the
    // runs stored so far.
    e.applyParams(Json{{"temp", celsius}});
    e.reset();
    return play(e).ids;
}

} // namespace

TEST(TemperatureEffect, DefaultRunIsStoredWhenItCompletes) {
    TemperatureEffect e;
    startRun(e);
    EXPECT_NEAR(e.k(), 0.0085068, 1e-7);
    EXPECT_NEAR(std::log(2.0) / e.k(), 81.48, 0.005);
    EXPECT_NEAR(e.timeScale(), 15.04, 0.005);

    const Played run = play(e);
    EXPECT_EQ(run.ids, (QStringList{"run_done", "need_more"}));
    EXPECT_EQ(run.events[0].args.value("T"), QStringLiteral("20"));
    EXPECT_EQ(run.events[1].args.value("n"), QStringLiteral("1"));
    // ln(100) / 0.0085068 = 541.35 s, and 541.35 / 15.04 gives the 36 real seconds counted in
    // steps below.
    EXPECT_NEAR(e.simTime(), 541.35, e.timeScale() / 120);
    EXPECT_NEAR(run.steps, 36 * 120, 1);
    // A complete run stops the clock, but the experiment as a whole is unfinished until enough
    // temperatures are stored.
    EXPECT_TRUE(e.isRunComplete());
    EXPECT_FALSE(e.isFinished());
    EXPECT_EQ(*e.charts()[0].x.max, 675.0);
    EXPECT_EQ(*e.readouts()[5].value, 1.0);
    EXPECT_EQ(e.currentStep(), 3);

    ASSERT_EQ(e.runs().size(), 1);
    const TemperatureRun& stored = e.runs()[0];
    EXPECT_LE(stored.points.size(), TemperatureEffect::maxRunPoints);
    EXPECT_EQ(stored.points.first(), QPointF(0, 0));
    EXPECT_EQ(stored.points.last().x(), e.simTime());
    EXPECT_EQ(e.charts()[0].series[0].xs.size(), stored.points.size());
    const double t = e.simTime();
    e.step(1);
    EXPECT_EQ(e.simTime(), t);
}

TEST(TemperatureEffect, ThreeTemperaturesFinishAndCloseOnesWarn) {
    TemperatureEffect e;
    startRun(e);
    play(e);
    // A gap of 2 or 3 degrees counts as the same temperature and a gap of 5 as a new one. So 20,
    // 22, 25 hold two distinct values, and adding 30 makes three: 20, 25, 30.
    EXPECT_EQ(runAt(e, 22), (QStringList{"run_done", "same_temp", "need_more"}));
    EXPECT_EQ(runAt(e, 25), (QStringList{"run_done", "same_temp", "need_more"}));
    EXPECT_EQ(e.distinctTemperatures(), 2);
    EXPECT_EQ(runAt(e, 30), (QStringList{"run_done", "finished"}));
    EXPECT_TRUE(e.isFinished());

    // A new run clears the finish until it completes; evicting 20 keeps 22, 25, 30: two.
    e.applyParams(Json{{"temp", 31.0}});
    e.reset();
    EXPECT_FALSE(e.isFinished());
    EXPECT_EQ(e.currentStep(), 3);
    const QStringList ids = play(e).ids;
    EXPECT_EQ(ids, (QStringList{"run_done", "same_temp", "need_more"}));
    // At most four runs are kept, so the fifth pushed out the oldest and 22 moved to the front.
    ASSERT_EQ(e.runs().size(), 4);
    EXPECT_EQ(e.runs()[0].theta, 22);
    EXPECT_EQ(e.table()->rows.size(), 4);
    EXPECT_EQ(e.table()->rows[0][0], QStringLiteral("22"));
    EXPECT_EQ(e.charts()[0].series[3].xs.size(), e.runs()[3].points.size());

    const Json results = *e.results();
    EXPECT_EQ(jsonKeys(results), (QStringList{"version", "finished", "sim_time_s", "events", "runs",
                                              "distinct_temps", "catalyst"}));
    EXPECT_EQ(results["distinct_temps"], 2);
    EXPECT_EQ(jsonKeys(results["runs"][0]),
              (QStringList{"temp", "c0", "catalyst", "k", "t_half_s"}));

    // Applying every parameter at once forgets the runs.
    startRun(e);
    EXPECT_TRUE(e.runs().isEmpty());
    EXPECT_TRUE(e.table()->rows.isEmpty());
    EXPECT_EQ(*e.charts()[0].x.max, 300.0);
    EXPECT_TRUE(e.charts()[0].series[0].xs.isEmpty());
}

TEST(TemperatureEffect, HotThumbnailPreWarmsBubblesAndSteam) {
    TemperatureEffect e;
    e.applyParams(defaultsWith(e));
    e.prepareThumbnail();
    EXPECT_NEAR(e.simTime(), 5.01, 0.01);
    // This matches 60 °C, where k is about 0.0999: 1 - exp(-0.0999 * 5.01) = 0.39. The default 20
    // °C would have reached just 4 % by then.
    EXPECT_NEAR(e.oxygen() / e.xMax(), 0.39, 0.01);
    orva::lab3d::Scene3D scene;
    e.buildScene(scene);
    e.updateScene(0);
    EXPECT_EQ(e.bubbleCount(), 120);
    EXPECT_EQ(e.steamCount(), 20);

    TemperatureEffect hot;
    startRun(hot, Json{{"temp", 80.0}});
    const Played run = play(hot);
    // The time scale does not shrink with the temperature: at 80 °C k is about 0.278, so 99 %
    // takes 16.6 simulated seconds, and 16.6 / 15.04 = 1.1.
    EXPECT_NEAR(run.steps / 120.0, 1.1, 0.05); // real seconds at speed 1
}
