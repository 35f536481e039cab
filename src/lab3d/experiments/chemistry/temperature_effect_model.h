/*
 * Declares the state of the run in progress, the list of stored runs and the readouts, chart and
 * table derived from them. The protected overrides resetState and advance change the run, while
 * the const accessors let views and tests read it. The scene handles sit behind a pointer to an
 * incomplete type, so this header does not pull in the scene's own.
 */
#pragma once
// Temperature effect: the hydrogen-peroxide decomposition on a hot plate, repeated at several
// temperatures. Each run stops at 99 % and is stored (the four newest stay); the goal is three
// temperatures at least 5 °C apart.

#include "lab3d/experiments/kit/chemistry_experiment.h"

#include <QPointF>

#include <memory>

namespace orva::experiments {

struct TemperatureEffectView;

// Snapshot taken when a run completes, so later parameter changes do not alter it. k must be above
// zero before tHalf() is called, since it divides by it.
struct TemperatureRun {
    double theta = 0;
    double c0 = 0;
    double k = 0;
    double xMax = 0;
    bool catalyst = true;
    QList<QPointF> points{}; // (t in s, n in mmol)

    double tHalf() const;
};

class TemperatureEffect final : public ChemistryExperiment {
public:
    TemperatureEffect();
    // Defined in the .cpp, where TemperatureEffectView is complete, as unique_ptr needs to delete
    // it.
    ~TemperatureEffect() override;

    static const QList<LabParam>& parameterList();
    static constexpr int maxRuns = 4;
    static constexpr int maxRunPoints = 120;
    static constexpr double volume = 40; // mL

    QString slug() const override { return QStringLiteral("temperature-effect"); }
    models::LabCategory category() const override { return models::LabCategory::chemistry; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    const LabTable* table() const override { return &m_table; }
    double timeScale() const override { return m_timeScale; }
    bool isFinished() const override;
    // True for a single completed run, whereas isFinished() also asks for enough different
    // temperatures.
    bool isRunComplete() const override { return m_runComplete; }
    int currentStep() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    void prepareThumbnail() override;
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views and tests.
    double k() const { return m_k; }
    double xMax() const { return m_xMax; }
    double oxygen() const { return m_x; }
    const QList<TemperatureRun>& runs() const { return m_runs; }
    int distinctTemperatures() const;
    int bubbleCount() const;
    int steamCount() const;

protected:
    void resetState(bool fullReset) override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;

private:
    // False both before the clock starts and after the run is stored, so a completed run is not
    // counted twice in the chart summary.
    bool inProgress() const { return simTime() > 0 && !m_runComplete; }
    void completeRun();
    void syncStored();
    void updateReadouts();
    void spawnBubble(double y);
    void spawnSteam(double age);

    double m_theta = 20;
    double m_c0 = 0.5;
    bool m_catalyst = true;
    double m_k = 0;
    double m_xMax = 10;
    double m_x = 0;
    bool m_runComplete = false;
    // Rate constant at 20 °C for the current catalyst setting; the time scale and reference rate
    // rest on it.
    double m_k20 = 0;
    double m_timeScale = 1;
    double m_referenceRate = 0;
    double m_sampleInterval = 1;
    // Next sample to record; it starts at 1 because the reset itself places the point at time
    // zero.
    int m_sampleIndex = 1;
    // Full-density curve of the current run, thinned only when it is copied into m_runs.
    QList<QPointF> m_points;
    QList<TemperatureRun> m_runs;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    LabTable m_table;
    std::unique_ptr<TemperatureEffectView> m_view;
};

} // namespace orva::experiments
