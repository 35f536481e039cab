// What the three mechanics experiments share through the experiment contract: registry
// entries, which parameters restart or rebuild, steps after the finish and the cover pre-roll.

#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"

#include "mechanics_test_support.h"

#include <gtest/gtest.h>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// One parameter change. The value has to differ from the default, or the first applyParams would
// report nothing changed; rebuild tells whether the change also calls for a new scene.
struct KeyCase {
    const char* slug;
    const char* key;
    Json value;
    bool rebuild;
};

TEST(MechanicsExperiments, EveryParameterRestartsAndOnlyStructuralOnesRebuild) {
    const KeyCase cases[] = {
        {"simple-pendulum", "length", 1.5, true},     {"simple-pendulum", "mass", 0.5, true},
        {"simple-pendulum", "theta0", 30, false},     {"simple-pendulum", "gravity", "mars", false},
        {"simple-pendulum", "damping", 0.01, false},  {"spring-oscillator", "k", 50, false},
        {"spring-oscillator", "mass", 1, false},      {"spring-oscillator", "x0", 8, false},
        {"spring-oscillator", "damping", 0.5, false}, {"free-fall-drag", "mass", 0.2, false},
        {"free-fall-drag", "radius", 3, true},        {"free-fall-drag", "fluid", "oil", true},
        {"free-fall-drag", "model", "linear", false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slug << " " << c.key);
        // Each case gets its own experiment, because a rebuild flag left over from the case before
        // would hide a wrong one.
        auto e = ExperimentRegistry::create(QString::fromLatin1(c.slug));
        ASSERT_TRUE(e);
        // The returned set names the keys whose values changed, so the unknown key is left out of
        // it without spoiling the valid one beside it.
        EXPECT_EQ(e->applyParams({{c.key, c.value}, {"unknown", 1}}),
                  QSet<QString>{QString::fromLatin1(c.key)});
        EXPECT_TRUE(e->needsRestart());
        EXPECT_EQ(e->needsRebuild(), c.rebuild);
        EXPECT_TRUE(e->applyParams({{c.key, c.value}}).isEmpty()); // unchanged
        e->reset();
        EXPECT_FALSE(e->needsRestart());
        EXPECT_EQ(e->needsRebuild(), c.rebuild); // only a build clears it
        orva::lab3d::Scene3D scene;
        e->buildScene(scene);
        EXPECT_FALSE(e->needsRebuild());
    }
}

TEST(MechanicsExperiments, InputThatDoesNotCoerceChangesNothing) {
    for (const char* slug : {"simple-pendulum", "spring-oscillator", "free-fall-drag"}) {
        auto e = ExperimentRegistry::create(QString::fromLatin1(slug));
        ASSERT_TRUE(e);
        const LabValues before = e->values();
        // The same five entries go to each experiment, which therefore meets keys it does not have
        // as well as values it cannot use: an unknown choice, text for a number, null and an
        // array.
        EXPECT_TRUE(e->applyParams({{"gravity", "venus"},
                                    {"fluid", "honey"},
                                    {"mass", "heavy"},
                                    {"k", nullptr},
                                    {"length", Json::array()}})
                        .isEmpty())
            << slug;
        EXPECT_EQ(e->values(), before);
        EXPECT_FALSE(e->needsRestart());
        // JSON that is not an object at all is also ignored rather than raising an error.
        EXPECT_TRUE(e->applyParams("not an object").isEmpty());
    }
}

TEST(MechanicsExperiments, StepsAfterTheFinish) {
    // The oscillators go on integrating; the fall stands still.
    for (const auto& [slug, moves] :
         {std::pair{"simple-pendulum", true}, std::pair{"spring-oscillator", true},
          std::pair{"free-fall-drag", false}}) {
        SCOPED_TRACE(slug);
        auto e = ExperimentRegistry::create(QString::fromLatin1(slug));
        runFor(*e, 60);
        ASSERT_TRUE(e->isRunComplete());
        const double end = e->simTime();
        e->step(0.1);
        EXPECT_EQ(e->simTime() > end, moves);
        EXPECT_TRUE(e->drainEvents().isEmpty()); // "finished" is raised once
        e->stepFor(1); // the clock's helper takes no step on a complete run
        // The bound leaves room for the direct step of 0.1 s above but not for the full second
        // asked of stepFor.
        EXPECT_LE(e->simTime(), end + 0.1 + 1e-9);
        // Steps count from 0, so 3 is the last of the four default steps.
        EXPECT_EQ(e->currentStep(), 3);
    }
}

TEST(MechanicsExperiments, ThumbnailsPreRollTheirStatedTime) {
    for (const auto& [slug, seconds] :
         {std::pair{"simple-pendulum", 0.35}, std::pair{"spring-oscillator", 0.99346 / 8},
          std::pair{"free-fall-drag", 1.2}}) {
        SCOPED_TRACE(slug);
        auto e = ExperimentRegistry::create(QString::fromLatin1(slug));
        // Running first takes the clock past the pre-roll time, so the upper bound below holds
        // only if prepareThumbnail starts again from zero.
        runFor(*e, 3);
        e->prepareThumbnail();
        EXPECT_NEAR(e->thumbnailPreRollSeconds(), seconds, 1e-5);
        EXPECT_GE(e->simTime(), seconds - 1e-9);
        // The pre-roll advances in whole ticks of timeScale / 120, so it may pass the stated time,
        // but by less than one tick.
        EXPECT_LT(e->simTime(), seconds + e->timeScale() / 120);
        EXPECT_NEAR(e->thumbnailCamera().distance, 0.9 * e->cameraPreset().distance, 1e-12);
        EXPECT_EQ(e->category(), orva::models::LabCategory::mechanics);
        EXPECT_EQ(e->defaultStepsAr().size(), 4);
    }
}

TEST(MechanicsExperiments, PendulumCameraFollowsTheChosenLength) {
    auto e = ExperimentRegistry::create(u"simple-pendulum");
    e->applyParams({{"length", 2}});
    const auto preset = e->cameraPreset();
    // For a length of 2 the target is at height 3.25 and the camera 14 away. The preset follows
    // the parameter at once, with no reset or build in between.
    EXPECT_NEAR(preset.target.y, 1 + 1.125 * 2, 1e-12);
    EXPECT_NEAR(preset.distance, 5.5 * 2 + 3, 1e-12);
}

} // namespace
