/*
 * Checks how an experiment advances in fixed steps, stops, resets, takes parameter changes and
 * reports events and results. A counting experiment stands in for a real one: its scale, finish
 * time and pre-roll are set directly, and its step and reset counters show what the base class
 * called. Simulated time moves by scale / 120 s per step, so the expected counts follow from the
 * durations. The last test covers the rounding and seed helpers on their own.
 */
#include "counting_experiment.h"

#include "lab3d/engine/lab_clock.h"
#include "lab3d/engine/scene.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::experiments;
using orva::Json;
using orva::experiments::test::CountingExperiment;

namespace {

TEST(LabExperiment, StepForIgnoresDurationsThatAreNotPositiveFinite) {
    CountingExperiment e;
    for (const double seconds : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()})
        e.stepFor(seconds);
    EXPECT_EQ(e.simTime(), 0);
    EXPECT_EQ(e.steps, 0);
    // With a scale of zero a step would cover no simulated time and the target could not be
    // reached, so stepFor has to return without stepping.
    e.scale = 0;
    e.stepFor(1);
    EXPECT_EQ(e.steps, 0);
}

// The counts must be exact although 1/120 has no exact binary form: a rounding error in the summed
// time may not cause a 121st step. The second call adds 0.5 × 120 = 60 steps to the first 120.
TEST(LabExperiment, StepForOneSecondTakesExactly120Steps) {
    CountingExperiment e;
    e.stepFor(1.0);
    EXPECT_EQ(e.steps, 120);
    e.stepFor(0.5); // measured from the current time
    EXPECT_EQ(e.steps, 180);

    CountingExperiment fast;
    fast.scale = 10; // steps of 1/12 s
    fast.stepFor(1.0);
    EXPECT_EQ(fast.steps, 12);
}

// The run ends at 0.25 × 120 = 30 steps, well before the requested second is over, and a further
// call on the finished run adds none.
TEST(LabExperiment, StepForStopsWhenTheRunCompletes) {
    CountingExperiment e;
    e.finishAt = 0.25;
    e.stepFor(1.0);
    EXPECT_EQ(e.steps, 30);
    EXPECT_TRUE(e.isRunComplete()); // the base answers isFinished
    e.stepFor(1.0);
    EXPECT_EQ(e.steps, 30);
}

// The step counter survives a reset, so it shows the 60 steps before it plus the 30 of the
// pre-roll, while the simulated time starts again from zero and ends at 0.25.
TEST(LabExperiment, DefaultPrepareThumbnailResetsThenRunsThePreRoll) {
    CountingExperiment e;
    e.stepFor(0.5);
    e.preRoll = 0.25;
    e.prepareThumbnail();
    EXPECT_EQ(e.resets, 1);
    EXPECT_NEAR(e.simTime(), 0.25, 1e-9);
    EXPECT_EQ(e.steps, 60 + 30);

    CountingExperiment still; // no pre-roll by default
    still.prepareThumbnail();
    EXPECT_EQ(still.steps, 0);
    EXPECT_EQ(still.resets, 1);
}

TEST(LabExperiment, BaseMembersAndTheClockDriveThroughTheContract) {
    CountingExperiment e;
    const LabExperiment& base = e;
    EXPECT_EQ(base.stage(), orva::lab3d::StageStyle::studio);
    EXPECT_TRUE(base.actions().isEmpty());
    EXPECT_EQ(base.thumbnailPreRollSeconds(), 0);

    orva::lab3d::LabClock clock;
    // A display frame of 1/60 s holds two steps of 1/120 s; advance returns the number of steps
    // taken.
    EXPECT_EQ(clock.advance(e, 1.0 / 60), 2);
    EXPECT_NEAR(e.simTime(), 2.0 / 120, 1e-12);
}

// The returned set names the keys whose value really changed, so an equal value or an unknown key
// leaves it empty. Here trail raises neither flag, length asks for a rebuild and gravity for a
// restart; buildScene clears the first flag and reset the second.
TEST(LabExperiment, ParameterChangesFollowTheApplyRule) {
    CountingExperiment e;
    EXPECT_TRUE(e.applyParams(Json{{"length", 1.0}, {"unknown", 4}}).isEmpty());
    EXPECT_FALSE(e.needsRestart());
    EXPECT_FALSE(e.needsRebuild());

    EXPECT_EQ(e.applyParams(Json{{"trail", false}}), QSet<QString>{QStringLiteral("trail")});
    EXPECT_FALSE(e.needsRestart());

    EXPECT_EQ(e.applyParams(Json{{"length", "1.5"}}), QSet<QString>{QStringLiteral("length")});
    EXPECT_FALSE(e.needsRestart());
    EXPECT_TRUE(e.needsRebuild());
    orva::lab3d::Scene3D scene;
    static_cast<LabExperiment&>(e).buildScene(scene); // the default quality is the contract's
    EXPECT_FALSE(e.needsRebuild());

    EXPECT_EQ(e.applyParams(Json{{"gravity", 1.62}}), QSet<QString>{QStringLiteral("gravity")});
    EXPECT_TRUE(e.needsRestart());
    e.reset();
    EXPECT_FALSE(e.needsRestart());
    EXPECT_EQ(std::get<double>(e.values().value(QStringLiteral("gravity"))), 1.62); // kept
}

TEST(LabExperiment, EventsDrainOnceAndResultsKeepTheirKeyOrder) {
    CountingExperiment e;
    e.finishAt = 0.2;
    e.stepFor(1.0); // 24 steps: two ticks, then finished
    const QList<LabEvent> events = e.drainEvents();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].id, "tick");
    EXPECT_EQ(events[2].id, "finished");
    EXPECT_TRUE(e.drainEvents().isEmpty());

    // Draining does not erase the history behind the results, which lists the repeated tick once.
    // Comparing the dumped text also fixes the key order and the form 1.0.
    const std::optional<Json> results = e.results();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->dump(), R"({"version":1,"finished":true,"sim_time_s":0.2,)"
                               R"("events":["tick","finished"],"length":1.0,"steps":24})");

    e.reset();
    EXPECT_EQ(e.results()->at("events"), Json::array());
}

TEST(LabExperimentHelpers, RoundingAndCosmeticSeed) {
    EXPECT_EQ(labRound(0.1 + 0.2, 3), 0.3);
    EXPECT_EQ(labRound(2.675, 2), 2.67); // 2.675 is stored just below
    EXPECT_EQ(labRound(-0.0001, 3), 0.0);
    EXPECT_EQ(labCosmeticSeed(QStringLiteral("simple-pendulum")), 0xAE48B13CU);
    EXPECT_EQ(labCosmeticSeed(QString()), 0x811C9DC5U);
}

} // namespace
