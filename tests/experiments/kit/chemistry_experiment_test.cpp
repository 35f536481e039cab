/*
 * Exercises the shared run logic of chemistry experiments through a small probe with no chemistry
 * of its own. The probe records each reset and live change it is told about, and its finish time
 * and end behaviour can be set from outside, so a test controls when the base class must stop,
 * raise events or refresh labels. Parameters arrive through applyParams, a reset consumes the
 * pending flags, and step moves the time that both the finish and the animation depend on.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/chemistry_experiment.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::experiments;
using orva::Json;

namespace {

// Finishes at a set time; "drop" is live, "volume" and "acid" restart.
class ProbeChem final : public ChemistryExperiment {
public:
    static const QList<LabParam>& parameterList() {
        // A function-local static is built once, so the reference handed out by params() stays
        // valid for the life of the program.
        static const QList<LabParam> list{
            LabParam{.key = QStringLiteral("volume"),
                     .defaultValue = 20.0,
                     .min = 10.0,
                     .max = 50.0,
                     .step = 5.0},
            LabParam{.key = QStringLiteral("acid"),
                     .kind = LabParamKind::choice,
                     .defaultValue = QStringLiteral("hcl"),
                     .options = QStringList{QStringLiteral("hcl"), QStringLiteral("acetic")}},
            LabParam{.key = QStringLiteral("drop"),
                     .kind = LabParamKind::toggle,
                     .defaultValue = false,
                     .live = true},
        };
        return list;
    }

    // Called here and not from a base constructor, because virtual calls made there would not yet
    // reach the overrides of slug() and params().
    ProbeChem() { initialise(); }

    // Read afresh on every isFinished() call, so a test may change it in the middle of a run.
    double finishAt = 1.0;
    // When false, the run counts as finished but not complete, which lets time go on after the
    // finish.
    bool completeWithFinish = true;
    // One entry for each resetState call, holding its fullReset argument, so both the number and
    // the kind of resets can be compared.
    QList<bool> resets;
    QList<QStringList> liveCalls;

    QString slug() const override { return QStringLiteral("probe-chem"); }
    orva::models::LabCategory category() const override {
        return orva::models::LabCategory::chemistry;
    }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override { return {}; }
    const QList<LabChart>& charts() const override { return m_charts; }
    const LabTable* table() const override { return nullptr; }
    void performAction(const QString&) override {}
    const LabScrubber* scrubber() const override { return nullptr; }
    void scrubTo(double) override {}
    bool isFinished() const override { return simTime() >= finishAt; }
    bool isRunComplete() const override { return completeWithFinish && isFinished(); }
    int currentStep() const override { return 0; }
    QString stateSummary(const LabTranslate&) const override { return {}; }
    QStringList defaultStepsAr() const override { return {}; }
    orva::lab3d::CameraPreset cameraPreset() const override { return {}; }
    orva::lab3d::CameraPreset thumbnailCamera() const override { return {}; }
    // sceneBuilt() has to be called by each build: it is how the base class learns that the next
    // frame is the first one of a new scene.
    void buildScene(orva::lab3d::Scene3D& scene, orva::lab3d::MeshQuality) override {
        scene.clear();
        sceneBuilt();
    }
    void updateScene(double) override {}

    using ChemistryExperiment::setValue;
    quint32 cosmeticState() { return cosmetic().state(); }

protected:
    void resetState(bool fullReset) override { resets.append(fullReset); }
    void advance(double) override {}
    // Raised from the finish hook, this event comes before the base class's own "finished", an
    // order the stepping test relies on.
    void onFinished() override { raise(QStringLiteral("neutral"), {}, LabEventLevel::success); }
    Json experimentResults() const override { return Json{{"volume_ml", 20}}; }
    void onLiveParamsChanged(const QStringList& keys) override { liveCalls.append(keys); }

private:
    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
};

// Must match the defaults in parameterList(); otherwise the case that sends current values would
// ask for a restart.
const Json everyDefault{{"volume", 20}, {"acid", "hcl"}, {"drop", false}};

// Construction fills in the values and seeds the cosmetic random state from the slug, so each
// experiment looks the same every time it opens. The first reset is left to the caller.
TEST(ChemistryExperiment, ConstructionSeedsValuesButDoesNotReset) {
    ProbeChem probe;
    EXPECT_TRUE(probe.resets.isEmpty());
    EXPECT_EQ(probe.values().size(), 3);
    EXPECT_EQ(probe.cosmeticState(), fnv1a32(QStringLiteral("probe-chem")));
    EXPECT_FALSE(probe.needsRebuild());
}

// Fullness depends on which keys are present, while a restart depends on whether a value really
// changed. A complete set with an unusable volume is therefore still full, yet it needs no
// restart.
TEST(ChemistryExperiment, OnlyACompleteSetMakesTheNextResetFull) {
    struct Case {
        const char* name;
        Json incoming;
        bool full;
        bool restart;
    };
    const Case cases[] = {
        {"every key at its current value", everyDefault, true, false},
        {"every key, one that does not coerce",
         Json{{"volume", "lots"}, {"acid", "hcl"}, {"drop", false}}, true, false},
        {"every key, one changed", Json{{"volume", 30}, {"acid", "hcl"}, {"drop", false}}, true,
         true},
        {"one key", Json{{"volume", 30}}, false, true},
        {"not an object", Json(5), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeChem probe;
        probe.applyParams(c.incoming);
        EXPECT_EQ(probe.needsRestart(), c.restart);
        probe.reset();
        // The second reset must come out as partial, or one complete set of parameters would make
        // all later resets full too.
        probe.reset(); // the flag is read once
        EXPECT_EQ(probe.resets, (QList<bool>{c.full, false}));
        EXPECT_FALSE(probe.needsRestart());
    }
}

// The first labelsDue call reports true and uses up that initial refresh, so the later calls with
// a zero frame time show only what the parameter changes caused.
TEST(ChemistryExperiment, LiveChangesReachTheHookAndRefreshLabels) {
    ProbeChem probe;
    EXPECT_TRUE(probe.labelsDue(0.016));
    EXPECT_EQ(probe.applyParams(Json{{"drop", true}, {"acid", "acetic"}}),
              (QSet<QString>{QStringLiteral("drop"), QStringLiteral("acid")}));
    // Both keys changed, but just the live one reaches the hook; the acid waits for a restart.
    EXPECT_EQ(probe.liveCalls, (QList<QStringList>{{QStringLiteral("drop")}}));
    EXPECT_TRUE(probe.labelsDue(0));
    // A change of non-live keys alone refreshes nothing.
    probe.applyParams(Json{{"volume", 40}});
    EXPECT_FALSE(probe.labelsDue(0));
    EXPECT_EQ(probe.liveCalls.size(), 1);
}

TEST(ChemistryExperiment, StepStopsOnceTheRunIsOver) {
    ProbeChem probe;
    probe.reset();
    probe.finishAt = 0.5;
    // Zero, negative and NaN steps must leave the time alone. A single NaN added to it would never
    // go away.
    for (const double dt : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        probe.step(dt);
    EXPECT_EQ(probe.simTime(), 0);
    // The first step reaches the finish exactly. The second is ignored because the run is
    // complete, so time stays at 0.5.
    probe.step(0.5);
    probe.step(0.5);
    EXPECT_EQ(probe.simTime(), 0.5);
    QStringList ids;
    for (const LabEvent& e : probe.drainEvents())
        ids.append(e.id);
    EXPECT_EQ(ids, (QStringList{"neutral", "finished"}));

    // A run that goes on after its finish keeps its time moving but finishes once.
    probe.completeWithFinish = false;
    probe.step(0.5);
    EXPECT_EQ(probe.simTime(), 1.0);
    EXPECT_TRUE(probe.drainEvents().isEmpty());
    const Json results = *probe.results();
    // The results keep their own record of events: draining the queue above did not empty it.
    EXPECT_EQ(results["events"], Json::array({"neutral", "finished"}));
    EXPECT_EQ(results.begin().key(), "version");
    EXPECT_EQ(results["volume_ml"], 20);

    // A reset rearms the finish, so both events are raised again on the next run.
    probe.reset();
    probe.step(0.5);
    EXPECT_EQ(probe.drainEvents().size(), 2);
}

// Frames keep coming while the experiment is paused, so frame time is passed on only if the
// simulation has stepped since the last call. Otherwise drops and bubbles would move on in a
// stopped run.
TEST(ChemistryExperiment, AnimationTimeMovesOnlyWithTheClock) {
    ProbeChem probe;
    probe.reset();
    orva::lab3d::Scene3D scene;
    probe.buildScene(scene, orva::lab3d::MeshQuality::high);
    EXPECT_EQ(probe.animationDt(0.016), 0);
    probe.step(0.1);
    EXPECT_EQ(probe.animationDt(0.016), 0.016);
    EXPECT_EQ(probe.animationDt(0.016), 0); // paused: no step in between
    probe.step(0.1);
    // The step just taken does not count here: a build discards it, and a fresh scene starts
    // without a jump.
    probe.buildScene(scene, orva::lab3d::MeshQuality::high);
    EXPECT_EQ(probe.animationDt(0.016), 0); // first frame after a build
}

// The range is 10 to 50 in steps of 5. So 3 is raised to 10, 27.4 goes to the nearest step, 25,
// and NaN keeps the old value. Volume is not live, yet setting it this way asks for no restart.
TEST(ChemistryExperiment, SetValueCoercesWithoutFlags) {
    ProbeChem probe;
    probe.setValue(QStringLiteral("volume"), 3);
    EXPECT_EQ(probe.values().value(QStringLiteral("volume")), LabValue(10.0));
    probe.setValue(QStringLiteral("volume"), 27.4);
    EXPECT_EQ(probe.values().value(QStringLiteral("volume")), LabValue(25.0));
    probe.setValue(QStringLiteral("volume"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(probe.values().value(QStringLiteral("volume")), LabValue(25.0));
    EXPECT_FALSE(probe.needsRestart());
}

} // namespace
