// The experiment controller over a scripted experiment: frames, events and announcements,
// playback controls, runs and their uploads, and the switch to low quality.
#include "core/async/app_lifecycle.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab_test_support.h"
#include "state/follow.h"
#include "ui/manual_animation_driver.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::features::lab;
using namespace orva::test::lab;
using namespace std::chrono_literals;
using experiments::LabEventLevel;

namespace {

// Tests call make() to build a controller around a scripted experiment. The controller is declared
// after the clock and the api, so it is destroyed before them. A second make() in one test
// destroys the earlier controller, and references to it must not be used after that.
struct ControllerTest : ::testing::Test {
    core::ManualClock clock;
    std::shared_ptr<LabApi> api = std::make_shared<LabApi>();
    int savedCalls = 0;
    // Points into the experiment that the controller owns. It is valid only until the next make()
    // or a reset of the controller.
    ScriptedExperiment* script = nullptr;
    std::unique_ptr<ExperimentController> controller;
    CountingHaptics haptics;
    // The tick time shared by the calls of frames(). It never goes back, not even for a new
    // controller, whose first tick only records the time, so the start value does not matter.
    std::chrono::microseconds now{0};

    // By default the service accepts each run, so a finished run ends as saved.
    void SetUp() override { api->answer("saveLabRun", true); }

    ExperimentController& make(orva::Json defaults = orva::Json::object(),
                               std::function<void(ScriptedExperiment&)> tune = {}) {
        auto experiment = std::make_unique<ScriptedExperiment>();
        // The changes are made before the controller exists, since it already builds the scene
        // while it is being constructed.
        if (tune)
            tune(*experiment);
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        script = experiment.get();
        auto recorder = std::make_shared<const LabRunRecorder>(api, [this] { ++savedCalls; });
        controller = std::make_unique<ExperimentController>(
            labDetail(QStringLiteral("scripted"), std::move(defaults)), std::move(experiment),
            recorder, clock);
        return *controller;
    }
    // A first tick, then `count` frames of `frame` each.
    void frames(int count, std::chrono::microseconds frame = 100ms) {
        // On a fresh controller this tick only sets the starting time, so `count` frames give
        // exactly count times frame of movement. On later calls it repeats the last time and adds
        // nothing.
        controller->onTick(now);
        for (int i = 0; i < count; ++i) {
            now += frame;
            controller->onTick(now);
        }
    }
    double value(const char* key) const {
        return std::get<double>(script->values().value(QString::fromLatin1(key)));
    }
};

TEST_F(ControllerTest, ServerDefaultsApplyWhenTheyCoerce) {
    const struct {
        const char* json;
        double a, b;
    } cases[] = {
        {R"({"a": 42.7})", 10, 2},           // clamped to the range
        {R"({"a": 3.4, "b": 1.3})", 3, 1.5}, // snapped to the step
        {R"({"a": "many"})", 5, 2},          // not a number: the experiment's default
        {R"({"zzz": 1, "b": 4})", 5, 4},     // unknown key ignored
    };
    for (const auto& c : cases) {
        // Each case needs its own controller, because the server's defaults are handed over at
        // construction.
        make(orva::Json::parse(c.json));
        EXPECT_EQ(value("a"), c.a) << c.json;
        EXPECT_EQ(value("b"), c.b) << c.json;
    }
}

TEST_F(ControllerTest, FramesStepAndAnimateOnlyWhileTheRunMoves) {
    auto& c = make();
    // Construction already builds scenes, so the later checks compare with this count and not with
    // zero.
    const int built = script->sceneDts.size();
    c.play();
    c.onTick(0us); // the first tick only records the time
    EXPECT_EQ(script->steps, 0);
    EXPECT_EQ(script->sceneDts.size(), built);

    // Raising the speed before the long frame keeps two things apart: the steps grow with the
    // speed, while the time given to the scene does not. 0.1 s at double speed is 0.2 s, or 24
    // steps of 1/120 s, yet the scene is told 0.1.
    c.cycleSpeed();  // 2.0
    c.onTick(500ms); // capped to 0.1 s, times 2: 24 steps
    EXPECT_EQ(script->steps, 24);
    EXPECT_DOUBLE_EQ(script->sceneDts.last(), 0.1);

    c.pause();
    c.onTick(550ms);
    EXPECT_EQ(script->steps, 24);
    // The frame after a pause still reaches the scene, but with a time of zero, so nothing in it
    // moves on.
    EXPECT_EQ(script->sceneDts.last(), 0);
}

TEST_F(ControllerTest, TheCompletingFrameStillAnimates) {
    // The run ends at 0.05 s, which is 6 steps of 1/120 s. The frame of 80 ms would have room for
    // 9, so the end falls in the middle of it.
    auto& c = make({}, [](ScriptedExperiment& e) { e.finishAt = 0.05; });
    c.play();
    frames(1, 80ms);
    EXPECT_EQ(script->steps, 6); // stops at the end of the run
    EXPECT_FALSE(c.playing());
    EXPECT_TRUE(c.finished());
    // The scene gets the whole 0.08 s of the frame although playing has already turned off within
    // it. Testing the flag after the steps would freeze this last frame.
    EXPECT_DOUBLE_EQ(script->sceneDts.last(), 0.08);
}

TEST_F(ControllerTest, PanelTicksFollowTheirMarks) {
    auto& c = make();
    c.play();
    // Only the growth counts, so the test does not depend on ticks given before it starts.
    const int ui = c.uiTick.value(), second = c.secondTick.value();
    const struct {
        // The jump from 100 to 900 ms gives one panel tick and not eight: missed marks are not
        // made up. The second tick comes at 1000 ms by the frame times, although the cap of 0.1 s
        // a frame has let only 0.3 s of the experiment pass.
        int ms, ui, second;
    } marks[] = {{0, 0, 0}, {50, 0, 0}, {100, 1, 0}, {900, 2, 0}, {950, 2, 0}, {1000, 3, 1}};
    for (const auto& m : marks) {
        c.onTick(std::chrono::milliseconds(m.ms));
        EXPECT_EQ(c.uiTick.value() - ui, m.ui) << m.ms;
        EXPECT_EQ(c.secondTick.value() - second, m.second) << m.ms;
    }
}

TEST_F(ControllerTest, AnAutoRotatingSceneTicksWhilePausedUnlessMotionIsReduced) {
    QObject screen;
    auto& rotating = make({}, [](ScriptedExperiment& e) { e.autoRotate = 20; });
    rotating.bindVsync(&screen);
    // The controller is paused here, so the auto-rotation alone keeps the ticker running.
    EXPECT_TRUE(rotating.isTicking());
    rotating.setReduceMotion(true);
    rotating.onTick(10ms);
    rotating.onTick(30ms); // a stepping tick finds nothing to do
    EXPECT_FALSE(rotating.isTicking());

    auto& reduced = make({}, [](ScriptedExperiment& e) { e.autoRotate = 20; });
    // Here reduced motion is set before a screen is bound, so the ticker must not start at all;
    // above it was already running and had to stop by itself.
    reduced.setReduceMotion(true);
    reduced.bindVsync(&screen);
    EXPECT_FALSE(reduced.isTicking());
    // Reduced motion holds back only the decoration: a run the pupil starts still needs its
    // frames.
    reduced.play();
    EXPECT_TRUE(reduced.isTicking());
    reduced.unbindVsync(&screen);
    EXPECT_FALSE(reduced.isTicking());
}

TEST_F(ControllerTest, OnlyFramesThatMoveSomethingAreDrawn) {
    auto& c = make({}, [](ScriptedExperiment& e) { e.autoRotate = 20; });
    // Counts the frames that asked for a redraw out of `count` ticks of 100 ms. The time runs on
    // between calls, so the idle waits below add up.
    const auto drawnOver = [&](int count) {
        const int before = c.frameTick.value();
        for (int i = 0; i < count; ++i) {
            now += 100ms;
            c.onTick(now);
        }
        return c.frameTick.value() - before;
    };
    c.onTick(now);
    // 25 ticks reach 2.5 s, still short of the 3 s of idling. The next ten reach 3.5 s, so the
    // rotation starts among them, and from then on each frame is drawn.
    EXPECT_EQ(drawnOver(25), 0); // paused, waiting for the user to go idle
    EXPECT_GT(drawnOver(10), 0); // auto-rotation turns the camera from 3 s on
    EXPECT_EQ(drawnOver(3), 3);
    // Starts the idle wait again, so the half second that follows draws nothing.
    c.wake();
    EXPECT_EQ(drawnOver(5), 0);
    c.play();
    EXPECT_EQ(drawnOver(3), 3);
    c.pause();
    EXPECT_EQ(drawnOver(3), 1); // the frame after the pause still settles the scene
}

TEST_F(ControllerTest, HidingTheAppPauses) {
    core::ManualAppLifecycle lifecycle(core::AppLifecycleState::resumed);
    auto& c = make();
    // The subscription has to be held: dropping the returned object would end the listening before
    // the app is hidden.
    const auto subscription = c.pauseWhenHidden(lifecycle);
    c.play();
    // Inactive alone must not pause the run; only the step to hidden does.
    lifecycle.set(core::AppLifecycleState::inactive);
    EXPECT_TRUE(c.playing());
    lifecycle.set(core::AppLifecycleState::hidden);
    EXPECT_FALSE(c.playing());
}

TEST_F(ControllerTest, TheLentTickerDrivesFramesOnTheAnimationClock) {
    // Takes the place of the real animation clock, so frames come only from advanceBy and the step
    // counts are exact.
    ui::ManualAnimationDriver driver;
    QObject screen;
    auto& c = make();
    c.bindVsync(&screen);
    EXPECT_FALSE(c.isTicking()); // paused, nothing moves
    c.play();
    ASSERT_TRUE(c.isTicking());
    driver.advanceBy(50);
    EXPECT_EQ(script->steps, 6); // 0.05 s at speed 1
    c.pause();
    driver.advanceBy(50); // the idle frame stops the ticker
    EXPECT_FALSE(c.isTicking());
    EXPECT_EQ(script->steps, 6);
}

TEST_F(ControllerTest, AScreenThatGoesTakesItsTickerAlong) {
    auto& c = make();
    // Held by pointer so that the screen can be destroyed in mid-play while the controller lives
    // on.
    auto screen = std::make_unique<QObject>();
    c.bindVsync(screen.get());
    c.play();
    EXPECT_TRUE(c.isTicking());
    screen.reset();
    EXPECT_FALSE(c.isTicking());
    // The owner must read as null afterwards and not as a pointer to the destroyed screen.
    EXPECT_EQ(c.vsyncOwner(), nullptr);
}

TEST_F(ControllerTest, EventsOfAFrameKeepTheTenNewest) {
    auto& c = make();
    // Twelve events wait for one frame, two more than the log holds. The log is newest first, so
    // it runs from e11 to e2 and loses e0 and e1.
    for (int i = 0; i < 12; ++i)
        script->pending << experiments::LabEvent{.id = QStringLiteral("e%1").arg(i),
                                                 .level = LabEventLevel::success};
    QList<QString> heard;
    core::Lifetime lifetime;
    // Following also reports the present value at once, and that is still empty here, hence the
    // test for a value.
    state::follow(lifetime, c.lastEvent, [&](const std::optional<experiments::LabEvent>& e) {
        if (e)
            heard << e->id;
    });
    c.play();
    frames(1);
    const auto log = c.eventLog();
    ASSERT_EQ(log.size(), 10);
    EXPECT_EQ(log.first().id, QStringLiteral("e11"));
    EXPECT_EQ(log.last().id, QStringLiteral("e2"));
    // The limit of ten holds only for the log: followers and haptics still get all twelve, one by
    // one.
    EXPECT_EQ(heard.size(), 12);
    EXPECT_EQ(haptics.light, 12);
}

TEST_F(ControllerTest, AnnouncementsAreSpacedTwoSecondsApart) {
    auto& c = make();
    QList<LabAnnouncement> said;
    core::Lifetime lifetime;
    state::follow(lifetime, c.announcement, [&](const std::optional<LabAnnouncement>& a) {
        if (a)
            said << *a;
    });
    // Warnings come at 0, 300 and 600 ms. The first is spoken at once and the other two fall
    // within its two seconds. The info event and the success called "finished" are mixed in to
    // show that neither is spoken as an event.
    for (const char* id : {"w1", "w2", "w3"}) {
        script->pending << labEvent(id, LabEventLevel::warning)
                        << labEvent("note", LabEventLevel::info)
                        << labEvent("finished", LabEventLevel::success);
        // Any action delivers the waiting events, so this test needs no frames and depends on the
        // manual clock alone.
        c.performAction(QStringLiteral("x"));
        clock.advance(300ms);
    }
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].event->id, QStringLiteral("w1"));
    clock.advance(2s);
    // A second wait shows that nothing else is queued: w3 took the place of w2, which is never
    // spoken.
    clock.advance(2s);
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1].event->id, QStringLiteral("w3"));
    EXPECT_EQ(said[1].kind, LabAnnouncementKind::event);
}

TEST_F(ControllerTest, ControlsDoWhatTheySay) {
    auto& c = make({}, [](ScriptedExperiment& e) { e.finishAt = 0.05; });
    QList<double> speeds;
    for (int i = 0; i < 5; ++i) {
        c.cycleSpeed();
        speeds << c.clock().speed;
    }
    EXPECT_EQ(speeds, (QList<double>{2.0, 4.0, 0.25, 0.5, 1.0}));

    c.stepOnce(); // 12 steps reach the end of this short run
    EXPECT_TRUE(c.finished());
    // Stepping by hand finishes the run but adds no playing time.
    EXPECT_EQ(c.playedDuration(), 0us);
    const int run = c.runId();
    c.togglePlay(); // complete: a new run that plays
    EXPECT_EQ(c.runId(), run + 1);
    EXPECT_TRUE(c.playing());

    int told = 0;
    QObject::connect(&c, &ExperimentController::changed, [&] { ++told; });
    const int ui = c.uiTick.value();
    c.setParam(QStringLiteral("a"), 5.0); // its value already
    c.setParam(QStringLiteral("nope"), 1.0);
    // Neither an unchanged value nor an unknown name may signal a change or refresh the panels.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(c.uiTick.value(), ui);
}

TEST_F(ControllerTest, AFinishedRunIsSavedOnce) {
    auto& c = make({}, [](ScriptedExperiment& e) { e.finishAt = 0.5; });
    QList<LabSaveState> states;
    core::Lifetime lifetime;
    state::follow(lifetime, c.saveState, [&](LabSaveState s) { states << s; });
    int finishedSaid = 0;
    state::follow(lifetime, c.announcement, [&](const std::optional<LabAnnouncement>& a) {
        finishedSaid += a && a->kind == LabAnnouncementKind::finished;
    });
    c.play();
    // The run ends after five frames of 100 ms. The three that follow check that a finished run is
    // not saved, announced or felt a second time.
    frames(8);
    EXPECT_TRUE(c.finished());
    EXPECT_EQ(haptics.medium, 1);
    EXPECT_EQ(finishedSaid, 1);
    ASSERT_EQ(api->uploads.size(), 1);
    EXPECT_EQ(api->uploads[0].first, QStringLiteral("scripted"));
    EXPECT_TRUE(api->uploads[0].second.finished());
    EXPECT_EQ(states, (QList<LabSaveState>{LabSaveState::idle, // at once, then each change
                                           LabSaveState::saving, LabSaveState::saved}));
    EXPECT_EQ(savedCalls, 1);

    // This run was uploaded when it finished, so leaving it must not send it again. The save state
    // goes back to idle for the new run.
    c.replay();
    EXPECT_EQ(api->uploads.size(), 1);
    EXPECT_EQ(c.saveState.value(), LabSaveState::idle);
}

TEST_F(ControllerTest, ALeftRunIsSavedAfterTenSecondsOfPlay) {
    // The limit from both sides: 99 frames of 100 ms are 9.9 s and save nothing, 100 frames are 10
    // s and save once.
    for (const auto& [ticks, uploads] : {std::pair{99, 0}, std::pair{100, 1}}) {
        // The api is shared by both rounds, so the uploads are emptied to count each round alone.
        api->uploads.clear();
        auto& c = make();
        c.play();
        frames(ticks);
        c.replay();
        ASSERT_EQ(api->uploads.size(), uploads) << ticks;
        // The upload belongs to the run just left, so the new run must not show it as its own
        // saving.
        EXPECT_EQ(c.saveState.value(), LabSaveState::idle);
        if (uploads) {
            EXPECT_FALSE(api->uploads[0].second.finished());
            EXPECT_EQ(api->uploads[0].second.durationSeconds, 10);
        }
    }
}

TEST_F(ControllerTest, ARestartingChangeSavesTheOldValuesAndALiveOneKeepsTheRun) {
    auto& c = make();
    c.play();
    // 15 s of play, above the ten that make a left run worth saving, so a missing upload after the
    // live change means that the run went on.
    frames(150);
    const int run = c.runId();
    c.setParam(QStringLiteral("b"), 3.0); // live
    EXPECT_TRUE(api->uploads.isEmpty());
    EXPECT_EQ(c.runId(), run);
    EXPECT_TRUE(c.playing());

    // A change of this value starts a new run. The upload has to be made before the new value is
    // applied, or the old run would be stored with a 7 it never used.
    c.setParam(QStringLiteral("a"), 7.0);
    ASSERT_EQ(api->uploads.size(), 1);
    EXPECT_EQ(api->uploads[0].second.params["a"], 5.0);
    EXPECT_EQ(api->uploads[0].second.params["b"], 3.0);
    EXPECT_EQ(c.runId(), run + 1);
    // The new run waits for the pupil to press play, although the old one was playing.
    EXPECT_FALSE(c.playing());
    EXPECT_TRUE(c.camera().hasTween());
}

TEST_F(ControllerTest, ALateSaveAnswerTouchesNoNewerRunAndNoGoneController) {
    // Holds the service's answer back until the test sets it, so the run can be replaced while its
    // save is still out.
    core::SharedPromise<void> gate;
    api->gate = gate;
    auto& c = make({}, [](ScriptedExperiment& e) { e.finishAt = 0.05; });
    c.stepOnce();
    EXPECT_EQ(c.saveState.value(), LabSaveState::saving);
    c.replay();
    // The answer for the old run arrives after the replay. It must not turn the new run's idle
    // state into saved.
    gate.setValue();
    settle();
    EXPECT_EQ(c.saveState.value(), LabSaveState::idle);

    core::SharedPromise<void> second;
    api->gate = second;
    make({}, [](ScriptedExperiment& e) { e.finishAt = 0.05; }).stepOnce();
    controller.reset(); // disposed and gone while the answer is out
    second.setValue();
    settle();
    // One upload for each of the two finished runs: neither the replay nor the end of the
    // controller sent one again.
    EXPECT_EQ(api->uploads.size(), 2);
}

TEST_F(ControllerTest, SixtySlowFramesInARowDropTheQuality) {
    auto& c = make();
    const int builds = script->builds;
    c.stats().triangles = 100;
    // Sets the cost first and ticks after, because the tick reads the cost it has to judge.
    auto frameCosting = [&](double ms) {
        c.stats().buildMs = ms;
        now += 20ms;
        c.onTick(now);
    };
    c.onTick(now);
    // 59 slow frames, one cheap frame, then 59 more: 118 slow ones in all, but never 60 in a row,
    // so the quality stays high. The single slow frame after the check is the sixtieth of its row.
    for (int i = 0; i < 59; ++i)
        frameCosting(11);
    frameCosting(0); // the average falls under 10 ms
    for (int i = 0; i < 59; ++i)
        frameCosting(11);
    EXPECT_EQ(c.quality(), lab3d::MeshQuality::high);
    frameCosting(11);
    EXPECT_EQ(c.quality(), lab3d::MeshQuality::low);
    EXPECT_EQ(c.renderSettings().quality, lab3d::MeshQuality::low);
    // The change of quality rebuilds the scene exactly once.
    EXPECT_EQ(script->builds, builds + 1);
    // 80 slower frames would be enough for another drop, but low is the end of the road, so they
    // must not cause a rebuild.
    for (int i = 0; i < 80; ++i)
        frameCosting(30);
    EXPECT_EQ(script->builds, builds + 1);
}

} // namespace
