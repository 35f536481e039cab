/*
 * Tests a seeded random decay model: its exact law, the reproducible counts of single runs, the
 * timing of its events, its results and its scene. Time is measured in half-lives, since the time
 * scale is a fifth of one; a step of timeScale / 120 therefore makes 600 steps per half-life and
 * 3000 for a full run of five. Counts depend on the seed and on a run index that reset advances,
 * with the first reset as the exception. Scene tests build once, then step the model and call
 * updateScene before looking at the drawing.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"
#include "lab3d/experiments/nuclear/radioactive_decay_model.h"

#include "experiments/kit/circuit_test_support.h"
#include "experiments/kit/drawn_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

using Milestones = std::array<std::optional<int>, 5>;

TEST(RadioactiveDecay, DefaultsAndTheLaw) {
    RadioactiveDecay decay;
    EXPECT_EQ(decay.halfLife(), 692928);
    EXPECT_NEAR(RadioactiveDecay::decayConstant(692928), 1.0003e-6, 1e-10);
    // 692928 / 5 = 138585.6.
    EXPECT_NEAR(decay.timeScale(), 138585.6, 1e-6);
    EXPECT_EQ(decay.remaining(), 400);
    const LabChart& n = decay.charts()[0];
    EXPECT_EQ(n.series[1].xs.size(), 101);
    // 100 intervals span five half-lives, so index 20 is exactly one half-life.
    EXPECT_DOUBLE_EQ(n.series[1].ys[20], 200); // one half-life
    EXPECT_DOUBLE_EQ(n.markers[4].y, 100);
    EXPECT_EQ(n.markers[1].label, QStringLiteral("2t½"));
    const LabChart& ln = decay.charts()[1];
    EXPECT_NEAR(*ln.y.max, std::log(400.0) + 0.2, 1e-12);
    // On the logarithmic chart the law is a straight line, so index 1 is already its far end, five
    // half-lives down.
    EXPECT_NEAR(ln.series[1].ys[1], std::log(400.0) - 5 * std::numbers::ln2, 1e-12);
}

TEST(RadioactiveDecay, GoldenRunsOfTheSeededGenerator) {
    RadioactiveDecay decay;
    decay.stepFor(1e9);
    // Survivors after one to five half-lives. The law expects 200, 100, 50, 25 and 12.5; the
    // differences are the chance of this one seeded run, so any change in how random numbers are
    // drawn changes these figures.
    EXPECT_EQ(decay.milestones(), (Milestones{214, 107, 57, 33, 14}));
    decay.reset(); // the first reset repeats run index 0
    EXPECT_EQ(decay.runIndex(), 0);
    decay.stepFor(1e9);
    EXPECT_EQ(decay.milestones(), (Milestones{214, 107, 57, 33, 14}));
    decay.reset();
    EXPECT_EQ(decay.runIndex(), 1);
    decay.stepFor(1e9);
    EXPECT_EQ(decay.milestones(), (Milestones{209, 101, 46, 24, 9}));
    const Json results = *decay.results();
    EXPECT_EQ(results["seed"], 20261018);
    // The third milestone of the run just made, which has index 1.
    EXPECT_EQ(results["n_at_3half"], 46);

    // Another object with the same inputs runs the same nuclei down.
    RadioactiveDecay twin;
    // Two resets bring both objects to run index 1; the 900 steps then cover one and a half
    // half-lives.
    twin.reset();
    twin.reset();
    for (int k = 0; k < 900; ++k)
        twin.step(twin.timeScale() / 120);
    RadioactiveDecay other;
    other.reset();
    other.reset();
    for (int k = 0; k < 900; ++k)
        other.step(other.timeScale() / 120);
    // Compares nucleus by nucleus, because equal totals could hide different nuclei having
    // decayed.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(twin.isAlive(i), other.isAlive(i)) << i;
}

TEST(RadioactiveDecay, EventsComeAtTheirStepsOfTheClock) {
    RadioactiveDecay decay;
    const double h = decay.timeScale() / 120;
    QMap<QString, int> raisedAt;
    QList<LabEvent> all;
    for (int step = 1; step <= 3000 && !decay.isRunComplete(); ++step) {
        decay.step(h);
        // Drained after every step so that each event can be tied to the step that raised it. The
        // map would hide a repeated id by overwriting it, but the list compared below would not.
        for (const LabEvent& e : decay.drainEvents()) {
            raisedAt.insert(e.id, step);
            all.append(e);
        }
        // The guide moves on one step after the third half-life is reached: at step 1800 it still
        // shows 2, at 1801 it shows 3.
        if (step == 1800) {
            EXPECT_EQ(decay.currentStep(), 2);
        }
        if (step == 1801) {
            EXPECT_EQ(decay.currentStep(), 3);
        }
    }
    EXPECT_EQ(raisedAt.value(QStringLiteral("half")), 600);
    EXPECT_EQ(raisedAt.value(QStringLiteral("two_halves")), 1200);
    EXPECT_EQ(raisedAt.value(QStringLiteral("three_halves")), 1800);
    EXPECT_EQ(raisedAt.value(QStringLiteral("finished")), 3000);
    EXPECT_EQ(eventIds(all),
              (QStringList{"half", "two_halves", "three_halves", "done", "finished"}));
    // h is the count the law expects, 400 / 2 = 200, and n is the count of this run.
    EXPECT_EQ(all[0].args.value(QStringLiteral("h")), QStringLiteral("200"));
    EXPECT_EQ(all[0].args.value(QStringLiteral("n")), QStringLiteral("214"));
    EXPECT_EQ(all[3].args.value(QStringLiteral("n")), QStringLiteral("14"));
    // One sample every twentieth of a half-life.
    EXPECT_EQ(decay.charts()[0].series[0].xs.size(), 101);
}

TEST(RadioactiveDecay, AnEmptySampleDrawsNoLogarithm) {
    RadioactiveDecay decay;
    decay.applyParams(Json{{"n0", 50}, {"nuclide", "c14"}});
    decay.reset();
    // 5730 years of 31557600 s.
    EXPECT_EQ(decay.halfLife(), 180825048000);
    for (int step = 0; step < 12000; ++step) // on past the finish, 20 half-lives
        decay.step(decay.timeScale() / 120);
    // After 20 half-lives the law expects 50 / 2^20, about 0.00005 nuclei, so the sample is empty
    // and the checks below really meet a zero count.
    ASSERT_EQ(decay.remaining(), 0);
    const LabSeries& n = decay.charts()[0].series[0];
    const LabSeries& ln = decay.charts()[1].series[0];
    EXPECT_EQ(n.ys.last(), 0);
    // A zero count is plotted on the linear chart but skipped on the logarithmic one, where it
    // would be minus infinity.
    EXPECT_LT(ln.xs.size(), n.xs.size());
    for (const double y : ln.ys)
        EXPECT_TRUE(std::isfinite(y));
}

TEST(RadioactiveDecay, ResultsOfAnAbandonedRun) {
    // The constructor argument is the seed, reported back at the end of the results.
    RadioactiveDecay decay(7);
    // Stops between the first and second milestone, so the later two must be null rather than
    // zero.
    decay.stepFor(decay.halfLife() * 1.5);
    const Json results = *decay.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"version", "finished", "sim_time_s", "events", "nuclide", "n0",
                                 "t_half_s", "lambda", "n_at_half", "n_at_2half", "n_at_3half",
                                 "n_final", "seed"}));
    EXPECT_EQ(results["nuclide"], "i131");
    EXPECT_EQ(results["t_half_s"], 692928.0);
    // Reported rounded: 1.0003e-6 becomes 1.0e-6.
    EXPECT_EQ(results["lambda"], 1.0e-6);
    EXPECT_TRUE(results["n_at_half"].is_number_integer());
    EXPECT_TRUE(results["n_at_2half"].is_null());
    EXPECT_TRUE(results["n_at_3half"].is_null());
    EXPECT_EQ(results["seed"], 7);
    EXPECT_FALSE(results["finished"].get<bool>());
}

TEST(RadioactiveDecay, SceneDrawsAtMostFourHundredNucleiAndStreaksOnDecay) {
    const std::vector<float> cluster = RadioactiveDecay::clusterPositions(400);
    EXPECT_EQ(cluster, RadioactiveDecay::clusterPositions(400));
    // The cluster radius grows with the cube root of the count, which keeps the density constant:
    // 0.18 × 7.37 = 1.33 around a centre at height 1.6. The positions are flat x, y, z triples of
    // floats, hence the small allowance.
    const double r = 0.18 * std::cbrt(400.0);
    for (std::size_t k = 0; k < cluster.size(); k += 3) {
        const double dx = cluster[k], dy = cluster[k + 1] - 1.6, dz = cluster[k + 2];
        ASSERT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), r + 1e-6);
    }

    RadioactiveDecay decay;
    decay.applyParams(Json{{"n0", 1000}, {"nuclide", "po210"}});
    EXPECT_TRUE(decay.needsRebuild());
    decay.reset();
    orva::lab3d::Scene3D scene;
    LabExperiment& base = decay;
    base.buildScene(scene);
    const QSet<QString> ids = sceneIds(scene);
    for (const char* id :
         {"floor", "dish", "counter", "gm_tube", "gm_tube.body", "gm_tube.window"}) {
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    }
    ASSERT_EQ(scene.particles.size(), 1);
    const auto& nuclei = *scene.particles[0];
    EXPECT_EQ(nuclei.count, 400);
    EXPECT_EQ(scene.polylines.size(), 40);

    // A fifth of a half-life removes about 13 % of the nuclei, some 52 of the 400 drawn, usually
    // enough to fill the 40 streaks.
    decay.stepFor(decay.halfLife() * 0.2);
    base.updateScene(0.016);
    int grey = 0;
    for (int i = 0; i < 400; ++i)
        grey += nuclei.colors[static_cast<std::size_t>(i)] == 0xFFA0A7B4 ? 1 : 0;
    int decayedShown = 0;
    // Only the first 400 of the 1000 nuclei have a particle, so index i means the same nucleus in
    // the model and in the drawing.
    for (int i = 0; i < 400; ++i)
        decayedShown += decay.isAlive(i) ? 0 : 1;
    EXPECT_EQ(grey, decayedShown);
    EXPECT_GT(grey, 0);
    int streaks = 0;
    for (const auto& line : scene.polylines) {
        if (line->visible) {
            ++streaks;
            EXPECT_EQ(line->width, 4); // an alpha emitter's short thick streak
        }
    }
    // One streak for each drawn decay until the pool of 40 lines is used up.
    EXPECT_EQ(streaks, std::min(grey, 40));
    const auto panel = scene.maybeNode(QStringLiteral("counter.panel"));
    EXPECT_DOUBLE_EQ(panel->material->emissiveStrength, 0.3);
    // The panel's flash is over after 0.1 s, while the streaks are only required to be gone after
    // a further 0.3 s.
    base.updateScene(0.1);
    EXPECT_EQ(panel->material->emissiveStrength, 0);
    base.updateScene(0.3);
    for (const auto& line : scene.polylines)
        EXPECT_FALSE(line->visible);

    // A new run shows every nucleus alive again; the counter counts all 1000.
    decay.reset();
    base.updateScene(0);
    EXPECT_EQ(nuclei.colors[0], 0U);
    EXPECT_TRUE(ExperimentRegistry::supports(u"radioactive-decay"));
}

TEST(RadioactiveDecay, SceneShowsItsApparatus) {
    const DrawnShot shots[] = {
        {"decay_half", "radioactive-decay", [](LabExperiment& e) { e.stepFor(e.timeScale() * 5); }},
    };
    expectApparatusShows(shots, 10);
}

} // namespace
