/*
 * Implements the experiment interface with plain fields in place of a simulation, so a test writes
 * its inputs into the public members and reads the counters back. step() moves a single clock, and
 * simTime(), isFinished() and results() all answer from it. applyParams() compares what it is
 * given with the kept values and raises a restart flag that stays up until reset(). reset()
 * rewinds the clock and lowers that flag, but leaves the counters, the parameter values and the
 * queued events as they are.
 */
#pragma once
// A lab experiment whose run the test scripts: it records the steps and the frame times it is
// given, raises the events queued for the next step, finishes at a set simulated time and
// reports the guided step it is told.

#include "lab3d/engine/scene.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QList>

namespace orva::test::lab {

using namespace orva::experiments;

class ScriptedExperiment : public LabExperiment {
public:
    ScriptedExperiment() {
        m_params = {
            LabParam{.key = "a", .defaultValue = 5.0, .min = 0.0, .max = 10.0, .step = 1.0},
            LabParam{
                .key = "b", .defaultValue = 2.0, .min = 0.0, .max = 4.0, .step = 0.5, .live = true},
        };
        // Seeding the defaults matters to applyParams(): sending 5 for "a" on a new experiment
        // then counts as no change.
        for (const auto& p : m_params)
            m_values.insert(p.key, p.defaultValue);
    }

    // Script.
    double finishAt = 100;   // simulated seconds
    double scale = 1;        // timeScale
    double autoRotate = 0;   // degrees per second of the preset
    int guideStep = 0;       // currentStep
    QList<LabEvent> pending; // raised by the next step (or the next drain)
    int steps = 0;           // step() calls
    int resets = 0;
    int builds = 0;
    QList<double> sceneDts; // updateScene arguments
    QList<lab3d::MeshQuality> buildQualities;

    QString slug() const override { return QStringLiteral("scripted"); }
    models::LabCategory category() const override { return models::LabCategory::mechanics; }
    const QList<LabParam>& params() const override { return m_params; }
    const LabValues& values() const override { return m_values; }
    // Walks the declared parameters, not the input, so unknown keys are ignored. With a = 7 and b
    // = 2 on a new experiment only "a" is returned, as b already holds 2.
    QSet<QString> applyParams(const orva::Json& raw) override {
        QSet<QString> changed;
        for (const auto& p : m_params) {
            const std::string key = p.key.toStdString();
            if (!raw.contains(key))
                continue;
            // A value that coerce() turns down is skipped just like an unchanged one, so the old
            // value stays.
            const auto v = p.coerce(raw.at(key));
            if (!v || m_values.value(p.key) == *v)
                continue;
            m_values.insert(p.key, *v);
            changed.insert(p.key);
            // A change of a live parameter such as "b" is reported without asking for a restart.
            if (!p.live)
                m_restart = true;
        }
        return changed;
    }
    bool needsRestart() const override { return m_restart; }
    bool needsRebuild() const override { return false; }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override { return {}; }
    const QList<LabChart>& charts() const override { return m_charts; }
    const LabTable* table() const override { return nullptr; }
    void performAction(const QString&) override {}
    const LabScrubber* scrubber() const override { return nullptr; }
    void scrubTo(double) override {}
    double simTime() const override { return m_time; }
    double timeScale() const override { return scale; }
    void step(double dt) override {
        ++steps;
        m_time += dt;
    }
    // The slack absorbs the rounding of summed steps: ten steps of 0.1 add up to just under 1.0
    // and must still finish a run set to end at 1.
    bool isFinished() const override { return m_time >= finishAt - 1e-9; }
    int currentStep() const override { return guideStep; }
    void reset() override {
        ++resets;
        m_time = 0;
        m_restart = false;
    }
    // The exchange leaves an empty list behind, so an event is delivered once even when drains
    // follow each other.
    QList<LabEvent> drainEvents() override { return std::exchange(pending, {}); }
    // Does not wait for the end: a run stopped early goes the same way, with the finished argument
    // false.
    std::optional<orva::Json> results() const override {
        return labResultsHead(isFinished(), m_time, {});
    }
    QString stateSummary(const LabTranslate&) const override { return {}; }
    QStringList defaultStepsAr() const override { return {}; }
    lab3d::CameraPreset cameraPreset() const override {
        return {.distance = 4, .autoRotateDegPerSec = autoRotate};
    }
    lab3d::CameraPreset thumbnailCamera() const override { return {.distance = 4}; }
    void seedCosmetic(int) override {}
    void buildScene(lab3d::Scene3D&, lab3d::MeshQuality quality) override {
        ++builds;
        buildQualities << quality;
    }
    void updateScene(double dt) override { sceneDts << dt; }

private:
    QList<LabParam> m_params;
    LabValues m_values;
    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    double m_time = 0;
    bool m_restart = false;
};

inline LabEvent labEvent(const char* id, LabEventLevel level) {
    return {.id = QString::fromLatin1(id), .level = level};
}

} // namespace orva::test::lab
