/*
 * Drives the titration model through whole runs and through jumps along the added volume, and
 * checks pH, events, charts and results. A run starts with startRun, which applies the defaults
 * plus overrides and resets; play or step then lets the burette flow, while scrubTo sets the
 * volume directly. Events queue up in the model until they are drained, so a test that cares about
 * one phase empties the queue before the next. The scene is built from the model and follows it
 * through updateScene.
 */
#include "lab3d/experiments/chemistry/acid_base_titration_model.h"

#include "chemistry_test_support.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/acid_base.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// Gives the first event with this id, or null if there is none. The pointer leads into the list
// passed in, so that list has to outlive it.
const LabEvent* find(const QList<LabEvent>& events, const QString& id) {
    for (const LabEvent& e : events) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

} // namespace

TEST(AcidBaseTitration, DefaultRunRaisesItsEventsInOrder) {
    AcidBaseTitration t;
    startRun(t);
    EXPECT_DOUBLE_EQ(t.equivalenceVolume(), 20);
    EXPECT_DOUBLE_EQ(t.maxVolume(), 40);
    EXPECT_DOUBLE_EQ(t.timeScale(), 2);
    EXPECT_NEAR(t.ph(), 2.88, 0.005);
    // At half equivalence acid and conjugate base are present in equal amounts, so the pH equals
    // the pKa, 4.76. The value is optional because a strong acid has none.
    EXPECT_NEAR(*t.phAtHalfEquivalence(), 4.76, 0.005);
    EXPECT_NEAR(t.phAtEquivalence(), 8.73, 0.005);
    EXPECT_EQ(t.currentStep(), 0);

    const Played run = play(t);
    EXPECT_EQ(run.ids,
              (QStringList{"half_eq", "near_eq", "equivalence", "color_change", "finished"}));
    EXPECT_DOUBLE_EQ(t.addedVolume(), 40);
    EXPECT_TRUE(t.isFinished());
    EXPECT_EQ(find(run.events, "half_eq")->args.value("ph"), QStringLiteral("4.76"));
    EXPECT_EQ(find(run.events, "equivalence")->args.value("ph"), QStringLiteral("8.73"));
    EXPECT_EQ(find(run.events, "color_change")->args.value("color"),
              QStringLiteral("lab.acid-base-titration.text.pale_pink"));
    // 38 mL at 0.5 mL/s and the 2 mL around equivalence at a quarter of that.
    EXPECT_NEAR(run.steps * t.timeScale() / 120, 38 / 0.5 + 2 / 0.125, 0.1);

    // The curve rises throughout and the derivative peaks at equivalence.
    const LabSeries& curve = t.charts()[0].series[0];
    const LabSeries& slope = t.charts()[1].series[0];
    ASSERT_EQ(curve.xs.size(), slope.xs.size());
    qsizetype peak = 0;
    for (qsizetype i = 1; i < curve.xs.size(); ++i) {
        EXPECT_GT(curve.xs[i], curve.xs[i - 1]);
        EXPECT_GE(curve.ys[i], curve.ys[i - 1]);
        // The strict comparison keeps the first of equal slopes, so a flat top would report its
        // left edge.
        if (slope.ys[i] > slope.ys[peak])
            peak = i;
    }
    EXPECT_NEAR(slope.xs[peak], 20, 0.1);
    EXPECT_DOUBLE_EQ(curve.xs.last(), 40);
    for (const LabMarker& m : t.charts()[0].markers)
        EXPECT_TRUE(m.visible);

    const Json results = *t.results();
    EXPECT_EQ(jsonKeys(results), (QStringList{"version", "finished", "sim_time_s", "events", "acid",
                                              "indicator", "c_a", "v_a", "c_b", "v_eq_ml", "ph_eq",
                                              "ph_half_eq", "vb_ml", "ph_final"}));
    EXPECT_EQ(results["ph_half_eq"], 4.76);
    EXPECT_EQ(results["v_eq_ml"], 20.0);
}

TEST(AcidBaseTitration, FlowSlowsToAQuarterNearEquivalence) {
    AcidBaseTitration t;
    startRun(t);
    // 19.5 mL lies in the slow zone around 20 mL, so one second adds 0.5 / 4 = 0.125 mL. From 10
    // mL the same second adds the full 0.5 mL.
    t.scrubTo(19.5);
    t.step(1);
    EXPECT_NEAR(t.addedVolume(), 19.5 + 0.125, 1e-12);
    t.scrubTo(10);
    t.step(1);
    EXPECT_NEAR(t.addedVolume(), 10.5, 1e-12);
    // The flow may change during a run: the volume stays at 10.5 mL and the next second adds 2 mL,
    // giving 12.5.
    t.applyParams(Json{{"flow", 2.0}});
    EXPECT_FALSE(t.needsRestart());
    t.step(1);
    EXPECT_NEAR(t.addedVolume(), 12.5, 1e-12);
}

TEST(AcidBaseTitration, StrongAcidHasNoHalfEquivalence) {
    AcidBaseTitration t;
    startRun(t, Json{{"acid", "strong"}});
    EXPECT_NEAR(t.ph(), 1.00, 0.005);
    EXPECT_NEAR(t.phAtEquivalence(), 7.00, 0.005);
    const Played run = play(t);
    EXPECT_FALSE(run.ids.contains("half_eq"));
    // The half-equivalence marker stays in the list but is hidden, and the result keeps its key
    // with a null value, so positions and keys are the same for both kinds of acid.
    EXPECT_FALSE(t.charts()[0].markers[2].visible);
    EXPECT_TRUE(t.results()->at("ph_half_eq").is_null());
}

TEST(AcidBaseTitration, LargeEquivalenceWarnsAndRefillsTheBurette) {
    AcidBaseTitration t;
    // Equivalence is at ca·va/cb = 0.2·50/0.1 = 100 mL.
    startRun(t, Json{{"ca", 0.2}, {"va", 50.0}, {"cb", 0.1}});
    EXPECT_DOUBLE_EQ(t.equivalenceVolume(), 100);
    EXPECT_DOUBLE_EQ(t.maxVolume(), 150);
    // The warning is raised by the reset itself. Draining here keeps it out of the ids that play
    // collects, since play would pick it up after its first step.
    const QList<LabEvent> atReset = t.drainEvents();
    ASSERT_EQ(atReset.size(), 1);
    EXPECT_EQ(atReset[0].id, QStringLiteral("veq_large"));
    EXPECT_EQ(atReset[0].level, LabEventLevel::warning);
    const Played run = play(t);
    EXPECT_EQ(run.ids.count("refill"), 2);
    EXPECT_EQ(run.ids.last(), QStringLiteral("finished"));
}

TEST(AcidBaseTitration, ScrubbingBackRaisesNothingAndForwardRaisesAgain) {
    AcidBaseTitration t;
    startRun(t);
    // One jump over several thresholds still raises each of their events, in order of volume.
    t.scrubTo(30);
    EXPECT_EQ(drainIds(t), (QStringList{"half_eq", "near_eq", "equivalence", "color_change"}));
    const qsizetype points = t.charts()[0].series[0].xs.size();

    // Going back keeps the recorded curve and its markers; only the current position and the step
    // of the procedure move.
    t.scrubTo(10);
    EXPECT_TRUE(drainIds(t).isEmpty());
    EXPECT_EQ(t.charts()[0].series[0].xs.size(), points);
    EXPECT_TRUE(t.charts()[0].markers[0].visible);
    EXPECT_EQ(t.currentStep(), 1);

    // half_eq is absent because the jump starts at 10 mL, exactly half of 20, and so does not
    // cross that point again.
    t.scrubTo(40);
    EXPECT_EQ(drainIds(t), (QStringList{"near_eq", "equivalence", "color_change", "finished"}));
    // Passing the end a second time does not repeat finished, although the other thresholds can be
    // raised again. The result lists each id once, however often it was raised.
    t.scrubTo(5);
    t.scrubTo(40);
    EXPECT_FALSE(drainIds(t).contains("finished"));
    EXPECT_EQ(t.results()->at("events"),
              Json({"half_eq", "near_eq", "equivalence", "color_change", "finished"}));

    // A negative volume is clamped to 0, and a NaN must not get into the volume either.
    t.scrubTo(-5);
    EXPECT_DOUBLE_EQ(t.addedVolume(), 0);
    t.scrubTo(std::nan(""));
    EXPECT_DOUBLE_EQ(t.addedVolume(), 0);
}

TEST(AcidBaseTitration, IndicatorChangeRecoloursWithoutAnEvent) {
    AcidBaseTitration t;
    startRun(t);
    EXPECT_EQ(t.readouts()[4].text, QStringLiteral("colorless"));
    // The indicator only affects the colour shown, so it is taken up at once; the acid
    // concentration changes the curve itself and asks for a restart.
    t.applyParams(Json{{"indicator", "helianthine"}});
    EXPECT_FALSE(t.needsRestart());
    EXPECT_EQ(t.readouts()[4].text, QStringLiteral("red"));
    EXPECT_TRUE(t.drainEvents().isEmpty());
    t.applyParams(Json{{"ca", 0.2}});
    EXPECT_TRUE(t.needsRestart());
}

TEST(AcidBaseTitration, SceneDropsFallIntoTheBeakerAndFreezeWhilePaused) {
    AcidBaseTitration t;
    startRun(t);
    orva::lab3d::Scene3D scene;
    t.buildScene(scene);
    ASSERT_EQ(scene.particles.size(), 2);
    const auto& drops = scene.particles[0];
    // Each pass advances the model by 2/120 = 1/60 s and the scene by one frame of the same
    // length, half a second in all, enough for drops to be in the air.
    for (int i = 0; i < 30; ++i) {
        t.step(t.timeScale() / 120);
        t.updateScene(1.0 / 60);
    }
    EXPECT_GT(drops->count, 0);
    EXPECT_EQ(scene.labels.last()->text, QStringLiteral("CH₃COOH"));
    // A copy is needed here, as a reference would follow the update below and compare equal to
    // itself.
    const std::vector<float> before = drops->positions;
    t.updateScene(1.0 / 60); // no step in between: paused
    EXPECT_EQ(drops->positions, before);
    EXPECT_TRUE(scene.maybeNode(QStringLiteral("ripple0")));
}
