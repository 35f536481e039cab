/*
 * Checks how LabClock turns uneven frame times into fixed steps of 1/120 s, using a fake run that
 * records each step it is given. Time short of a whole step waits in the accumulator for a later
 * advance, while stepOnce leaves the accumulator alone.
 */
#include "lab3d/engine/lab_clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace orva::lab3d;

namespace {

struct FakeRun : LabSteppable {
    double scale = 1;
    int completeAfter = -1; // steps until the run completes; −1 never
    std::vector<double> steps;

    double timeScale() const override { return scale; }
    void step(double dt) override { steps.push_back(dt); }
    bool isRunComplete() const override {
        // Counts the steps since the run was made, over however many calls, so a completed run
        // stays complete.
        return completeAfter >= 0 && static_cast<int>(steps.size()) >= completeAfter;
    }
};

} // namespace

// At speed 1, 1/60 s is 2 steps. A frame of 0.25 s would be 30 but gives 12, as 0.1 s does, and
// speed 10 gives the same 48 as speed 4.
TEST(LabClock, FixedStepsFromFrameTimes) {
    const struct {
        double speed, dt;
        int steps;
    } cases[] = {
        {1, 1.0 / 60, 2},
        {1, 0.25, 12},
        {4, 0.1, 48},
        {10, 0.1, 48},
        {1, 0, 0},
        {1, -1, 0},
        {1, std::numeric_limits<double>::quiet_NaN(), 0},
        {1, std::numeric_limits<double>::infinity(), 12},
    };
    for (const auto& c : cases) {
        FakeRun run;
        LabClock clock;
        clock.speed = c.speed;
        EXPECT_EQ(clock.advance(run, c.dt), c.steps) << c.speed << " × " << c.dt;
        // What the limits cut off is dropped, not owed to the next frame.
        EXPECT_NEAR(clock.accumulator, 0, 1e-9) << c.speed << " × " << c.dt;
        EXPECT_EQ(static_cast<int>(run.steps.size()), c.steps);
    }
}

// Over 600 frames, rounding in the accumulator must not once turn 2 steps into 1 or 3.
TEST(LabClock, SteadyFrameRates) {
    FakeRun run;
    run.scale = 60;
    LabClock clock;
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_EQ(clock.advance(run, 1.0 / 60), 2) << frame;
    }
    EXPECT_DOUBLE_EQ(run.steps.front(), 0.5); // timeScale / 120

    // Each frame adds 0.25 / 60 = 1/240 s, half a step.
    clock.speed = 0.25; // one step every second frame
    clock.reset();
    std::vector<int> pattern;
    for (int frame = 0; frame < 6; ++frame) {
        pattern.push_back(clock.advance(run, 1.0 / 60));
    }
    EXPECT_EQ(pattern, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(clock.speed, 0.25); // reset leaves the speed alone
}

TEST(LabClock, CompletionDropsOwedSteps) {
    FakeRun run;
    run.completeAfter = 3;
    LabClock clock;
    EXPECT_EQ(clock.advance(run, 4.0 / 120), 3);
    EXPECT_EQ(clock.advance(run, 0), 0); // the fourth step is lost
    EXPECT_EQ(run.steps.size(), 3u);

    // Owed steps still run on a frame that adds no time.
    FakeRun fresh;
    // The accumulator is in seconds, so this is two steps owed.
    clock.accumulator = 2.0 / 120;
    EXPECT_EQ(clock.advance(fresh, std::numeric_limits<double>::quiet_NaN()), 2);

    clock.speed = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(clock.advance(fresh, 0.05), 0);
    clock.speed = 1;
    EXPECT_EQ(clock.advance(fresh, 1.0 / 60), 2); // a NaN speed did not stall the clock
}

TEST(LabClock, StepOnce) {
    FakeRun run;
    run.scale = 2;
    LabClock clock;
    // Less than one step (about 0.0083 s), so it shows whether stepOnce touches the remainder.
    clock.accumulator = 0.005;
    EXPECT_EQ(clock.stepOnce(run), 12);
    EXPECT_EQ(run.steps, std::vector<double>(12, 2.0 / 120));
    EXPECT_EQ(clock.accumulator, 0.005);

    run.completeAfter = 12;
    EXPECT_EQ(clock.stepOnce(run), 0);
    EXPECT_EQ(run.steps.size(), 12u);
}
