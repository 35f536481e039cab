/*
 * Checks the run logic of ElecExperiment through a small subclass that counts or records the hooks
 * the base calls. Tests change parameters with applyParams(), move the clock with step(), then
 * read flags, drained events, results and label timing. ProbeElec opens some of the base's members
 * with using-declarations so that tests can call them directly. Tests build their own probes, so
 * no flags, clock or events leak from one to another.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/elec_experiment.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva::experiments;
using orva::Json;

namespace {

// Finishes at a set time; "zoom" is live and rebuilds, "speed" is live, "mass" restarts.
class ProbeElec final : public ElecExperiment {
public:
    static const QList<LabParam>& parameterList() {
        static const QList<LabParam> list{
            LabParam{.key = QStringLiteral("mass"), .defaultValue = 1.0, .min = 0.0, .max = 10.0},
            LabParam{.key = QStringLiteral("zoom"),
                     .defaultValue = 1.0,
                     .min = 0.0,
                     .max = 10.0,
                     .live = true},
            LabParam{.key = QStringLiteral("speed"),
                     .defaultValue = 1.0,
                     .min = 0.0,
                     .max = 10.0,
                     .live = true},
        };
        return list;
    }

    // Called from this constructor because hooks such as resetState() and rebuildKeys() are
    // virtual: during the base's own constructor they would not reach the overrides here, and the
    // counters would not be initialised yet.
    ProbeElec() { initialise(); }

    double finishAt = 1.0;
    int resets = 0;
    // Holds one entry per onLiveParamsChanged() call, so a single call with two keys can be told
    // from two calls with one key each.
    QList<QStringList> liveCalls;

    QString slug() const override { return QStringLiteral("probe"); }
    orva::models::LabCategory category() const override {
        return orva::models::LabCategory::electricity;
    }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override { return {}; }
    const QList<LabChart>& charts() const override { return m_charts; }
    // Worked out from the clock, not stored, so it stays true on each step past the end. Raising
    // "finished" a single time is therefore up to the base.
    bool isFinished() const override { return simTime() >= finishAt; }
    int currentStep() const override { return 0; }
    QString stateSummary(const LabTranslate&) const override { return {}; }
    QStringList defaultStepsAr() const override { return {}; }
    orva::lab3d::CameraPreset cameraPreset() const override { return {}; }
    orva::lab3d::CameraPreset thumbnailCamera() const override { return {}; }
    void buildScene(orva::lab3d::Scene3D& scene, orva::lab3d::MeshQuality) override {
        scene.clear();
        // Tells the base that the scene now matches the values, which is what drops the rebuild
        // flag.
        sceneBuilt();
    }
    void updateScene(double) override {}

    using ElecExperiment::previousSimTime;
    using ElecExperiment::raise;
    using ElecExperiment::restart;
    using ElecExperiment::writeValue;
    quint32 cosmeticState() { return cosmetic().state(); }

protected:
    QSet<QString> rebuildKeys() const override { return {QStringLiteral("zoom")}; }
    void resetState() override { ++resets; }
    // One tick per accepted step, which makes the drained events a count of the steps that got
    // through.
    void advance(double) override { raise(QStringLiteral("tick")); }
    void onFinished() override { raise(QStringLiteral("goal"), {}, LabEventLevel::success); }
    Json experimentResults() const override {
        // The null entry checks that a value with no result keeps its key in the output.
        return Json{{"mass", numberValue(QStringLiteral("mass"))}, {"a_ms2", nullptr}};
    }
    void onLiveParamsChanged(const QStringList& keys) override { liveCalls.append(keys); }

private:
    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
};

QStringList ids(const QList<LabEvent>& events) {
    QStringList out;
    for (const LabEvent& e : events)
        out.append(e.id);
    return out;
}

TEST(ElecExperiment, ConstructionStartsOneFreshRunAtTheDefaults) {
    ProbeElec probe;
    EXPECT_EQ(probe.resets, 1);
    EXPECT_EQ(probe.values().size(), 3);
    EXPECT_EQ(probe.values().value(QStringLiteral("mass")), LabValue(1.0));
    EXPECT_FALSE(probe.needsRestart());
    EXPECT_FALSE(probe.needsRebuild());
    // The cosmetic random state starts from a hash of the slug, so it is the same each time a
    // probe is built.
    EXPECT_EQ(probe.cosmeticState(), fnv1a32(QStringLiteral("probe")));
}

TEST(ElecExperiment, ApplyParamsSetsFlagsByKind) {
    struct Case {
        const char* name;
        Json incoming;
        QSet<QString> changed;
        bool restart;
        bool rebuild;
        QList<QStringList> live;
    };
    // A string that reads as a number is coerced before the comparison, so zoom "1" equals the
    // stored 1.0 and counts as no change. Only keys whose stored value really changed are
    // returned, and only live ones among them reach the live hook.
    const Case cases[] = {
        {"unknown key beside a known one",
         Json{{"nope", 5}, {"mass", 2}},
         {QStringLiteral("mass")},
         true,
         false,
         {}},
        {"value already stored", Json{{"mass", 1.0}, {"zoom", "1"}}, {}, false, false, {}},
        {"value that does not coerce", Json{{"mass", "heavy"}}, {}, false, false, {}},
        {"live key that rebuilds",
         Json{{"zoom", 3}},
         {QStringLiteral("zoom")},
         false,
         true,
         {{QStringLiteral("zoom")}}},
        {"live and non-live together",
         Json{{"speed", 2}, {"mass", 4}},
         {QStringLiteral("speed"), QStringLiteral("mass")},
         true,
         false,
         {{QStringLiteral("speed")}}},
        {"not an object", Json::array({1, 2}), {}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh probe for each case, since flags and recorded calls would otherwise add up.
        ProbeElec probe;
        EXPECT_EQ(probe.applyParams(c.incoming), c.changed);
        EXPECT_EQ(probe.needsRestart(), c.restart);
        EXPECT_EQ(probe.needsRebuild(), c.rebuild);
        EXPECT_EQ(probe.liveCalls, c.live);
    }
}

TEST(ElecExperiment, FlagsClearOnlyThroughRestartAndSceneBuild) {
    ProbeElec probe;
    probe.applyParams(Json{{"mass", 2}, {"zoom", 2}});
    // A new run settles "mass" but not "zoom": the drawn scene is still the old one until
    // buildScene() runs.
    probe.reset();
    EXPECT_FALSE(probe.needsRestart());
    EXPECT_TRUE(probe.needsRebuild());
    orva::lab3d::Scene3D scene;
    probe.buildScene(scene, orva::lab3d::MeshQuality::high);
    EXPECT_FALSE(probe.needsRebuild());
    // Values survive the new run; writeValue bypasses coercion.
    EXPECT_EQ(probe.values().value(QStringLiteral("mass")), LabValue(2.0));
    // 42 lies above the maximum of 10 for "mass" and is still stored and returned unchanged.
    EXPECT_EQ(probe.writeValue(QStringLiteral("mass"), 42), 42);
    EXPECT_EQ(probe.values().value(QStringLiteral("mass")), LabValue(42.0));
}

TEST(ElecExperiment, StepIgnoresNonPositiveAndNaN) {
    ProbeElec probe;
    // NaN needs its own case because each ordered comparison with it is false, so a guard written
    // as "dt <= 0" would let it through and spoil the clock for good.
    for (const double dt : {0.0, -0.1, std::numeric_limits<double>::quiet_NaN()})
        probe.step(dt);
    EXPECT_EQ(probe.simTime(), 0);
    EXPECT_TRUE(probe.drainEvents().isEmpty());
    probe.step(0.25);
    probe.step(0.25);
    // 0.25 and 0.5 are exact in binary, so equality without a tolerance is sound here.
    EXPECT_EQ(probe.previousSimTime(), 0.25);
    EXPECT_EQ(probe.simTime(), 0.5);
}

TEST(ElecExperiment, FinishedIsRaisedOncePerRunAfterTheExperimentsOwnEvents) {
    ProbeElec probe;
    probe.finishAt = 0.5;
    probe.step(0.25);
    probe.step(0.25);
    probe.step(0.25);
    // The first step gives a tick; the second reaches 0.5 and gives tick, goal, finished; the
    // third is past the end and gives just a tick.
    EXPECT_EQ(ids(probe.drainEvents()), (QStringList{"tick", "tick", "goal", "finished", "tick"}));
    EXPECT_TRUE(probe.drainEvents().isEmpty());
    EXPECT_EQ(probe.drainEvents().size(), 0);

    probe.restart();
    EXPECT_EQ(probe.simTime(), 0);
    EXPECT_TRUE(probe.drainEvents().isEmpty());
    probe.step(0.5);
    // The new run can finish again, so the once-only guard belongs to the run and not to the
    // object.
    EXPECT_EQ(ids(probe.drainEvents()), (QStringList{"tick", "goal", "finished"}));
}

TEST(ElecExperiment, ResultsBeginWithTheEnvelopeInOrder) {
    ProbeElec probe;
    probe.finishAt = 0.3;
    probe.step(0.1234567);
    probe.raise(QStringLiteral("tick"));
    probe.step(0.2);
    const Json results = *probe.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    // The order is part of the check: "mass" before "a_ms2" is not alphabetical, so the object
    // must keep its keys as inserted.
    EXPECT_EQ(keys, (QStringList{"version", "finished", "sim_time_s", "events", "mass", "a_ms2"}));
    EXPECT_EQ(results["version"], 1);
    EXPECT_EQ(results["finished"], true);
    // The clock stands at 0.1234567 + 0.2 = 0.3234567 and is reported to three decimals.
    EXPECT_EQ(results["sim_time_s"], 0.323);
    // "tick" was raised three times, twice by steps and once by hand, but each id is listed once,
    // in order of first appearance.
    EXPECT_EQ(results["events"], Json::array({"tick", "goal", "finished"}));
    EXPECT_TRUE(results["a_ms2"].is_null());
}

TEST(ElecExperiment, LabelsAreDueEveryTenthOfASecondAndAtOnceAfterARefresh) {
    ProbeElec probe;
    EXPECT_TRUE(probe.labelsDue(0.016));
    int due = 0;
    for (int frame = 0; frame < 12; ++frame)
        due += probe.labelsDue(0.01) ? 1 : 0;
    // Twelve frames of 0.01 s make 0.12 s, which holds one full tenth of a second.
    EXPECT_EQ(due, 1);
    probe.refreshLabels();
    EXPECT_TRUE(probe.labelsDue(0));
    // The call before used up the refresh, and no time has passed since.
    EXPECT_FALSE(probe.labelsDue(0));
    EXPECT_TRUE(probe.labelsDue(std::numeric_limits<double>::quiet_NaN()));
    probe.applyParams(Json{{"speed", 3}});
    EXPECT_TRUE(probe.labelsDue(0)); // a live change rewrites labels at once
}

} // namespace
