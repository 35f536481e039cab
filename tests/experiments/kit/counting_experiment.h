/*
 * Gives tests an experiment whose behaviour is plain arithmetic, so that an observed result can be
 * traced to the calls a test made. Parameter state is left to m_params and pending events to
 * m_events; the class itself keeps the clock, the finished flag and two public counters. A call to
 * step() moves the clock and may raise events, drainEvents() hands them over, and results()
 * reports the clock, the flag and the event ids. The restart flag is cleared by reset() and the
 * rebuild flag by buildScene(), so a caller has to go through both to settle a change.
 */
#pragma once
// A minimal experiment for contract tests: its time advances by the steps it is given, it
// finishes at a chosen time, and it raises a "tick" event every 10 steps.

#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_param_state.h"

namespace orva::experiments::test {

class CountingExperiment : public LabExperiment {
public:
    static const QList<LabParam>& parameterList() {
        static const QList<LabParam> list{
            LabParam{.key = QStringLiteral("length"),
                     .defaultValue = 1.0,
                     .min = 0.2,
                     .max = 2.0,
                     .step = 0.05,
                     .unit = QStringLiteral("m"),
                     .decimals = 2,
                     .live = true},
            LabParam{.key = QStringLiteral("gravity"),
                     .defaultValue = 9.81,
                     .min = 1.0,
                     .max = 25.0,
                     .step = 0.01,
                     .decimals = 2},
            LabParam{.key = QStringLiteral("trail"),
                     .kind = LabParamKind::toggle,
                     .defaultValue = true,
                     .live = true},
        };
        return list;
    }

    // Far enough away that a run stays unfinished unless a test lowers it.
    double finishAt = 1e9;
    double scale = 1.0;
    double preRoll = 0;
    // Counts over the object's whole life: reset() leaves it alone, so the rhythm of ticks carries
    // across runs. After 7 steps and a reset, the third step of the new run raises the tick.
    int steps = 0;
    int resets = 0;

    QString slug() const override { return QStringLiteral("counting"); }
    models::LabCategory category() const override { return models::LabCategory::mechanics; }
    const QList<LabParam>& params() const override { return m_params.params(); }
    const LabValues& values() const override { return m_params.values(); }
    QSet<QString> applyParams(const orva::Json& values) override { return m_params.apply(values); }
    bool needsRestart() const override { return m_params.needsRestart(); }
    bool needsRebuild() const override { return m_params.needsRebuild(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override { return {QStringLiteral("t")}; }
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
        // Tested before the finish below, so a step that does both queues "tick" ahead of
        // "finished".
        if (steps % 10 == 0)
            m_events.raise({QStringLiteral("tick")});
        // The tolerance absorbs rounding in the summed clock: ten steps of 0.1 add up to slightly
        // less than 1.0, yet must finish a run set to end at 1.0. The flag keeps later steps from
        // raising the event again.
        if (!m_finished && m_time >= finishAt - 1e-9) {
            m_finished = true;
            m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
        }
    }
    bool isFinished() const override { return m_finished; }
    int currentStep() const override { return m_finished ? 3 : 0; }
    void reset() override {
        ++resets;
        m_time = 0;
        m_finished = false;
        // Events of the old run that nobody drained must not appear in the new one.
        m_events.clear();
        m_params.clearRestart();
    }
    QList<LabEvent> drainEvents() override { return m_events.drain(); }
    std::optional<orva::Json> results() const override {
        // The shared entries come first and the experiment's own values are added after them.
        orva::Json r = labResultsHead(m_finished, m_time, m_events.distinctIds());
        r["length"] = m_params.number(QStringLiteral("length"));
        r["steps"] = steps;
        return r;
    }
    QString stateSummary(const LabTranslate& translate) const override {
        return translate(QStringLiteral("lab.counting.summary.state"), {});
    }
    QStringList defaultStepsAr() const override { return {}; }
    lab3d::CameraPreset cameraPreset() const override { return {}; }
    lab3d::CameraPreset thumbnailCamera() const override { return {}; }
    double thumbnailPreRollSeconds() const override { return preRoll; }
    void seedCosmetic(int) override {}
    void buildScene(lab3d::Scene3D& scene, lab3d::MeshQuality) override {
        scene.clear();
        m_params.clearRebuild();
    }
    void updateScene(double) override {}

private:
    LabParamState m_params{parameterList(), {QStringLiteral("length")}};
    QList<LabReadout> m_readouts{
        LabReadout{.key = QStringLiteral("t"), .unit = QStringLiteral("s"), .decimals = 2}};
    QList<LabChart> m_charts;
    LabEventLog m_events;
    double m_time = 0;
    bool m_finished = false;
};

} // namespace orva::experiments::test
