#pragma once
// Reaction kinetics: hydrogen peroxide decomposes in a stoppered flask and the oxygen is
// collected over water. First order with an Arrhenius rate constant, advanced with the exact
// solution, so the result does not depend on the step size.

#include "lab3d/experiments/kit/chemistry_experiment.h"
#include "lab3d/experiments/kit/h2o2_kinetics.h"

#include <memory>

namespace orva::experiments {

struct ReactionKineticsView;

class ReactionKinetics final : public ChemistryExperiment {
public:
    ReactionKinetics();
    ~ReactionKinetics() override;

    static const QList<LabParam>& parameterList();
    static constexpr double molarVolume = 24; // mL of gas per mmol

    QString slug() const override { return QStringLiteral("reaction-kinetics"); }
    models::LabCategory category() const override { return models::LabCategory::chemistry; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    double timeScale() const override { return m_timeScale; }
    bool isFinished() const override { return m_x >= 0.99 * m_xMax; }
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
    double halfLife() const;
    double initialRate() const { return m_v0; }
    int flaskBubbles() const;
    int gasBubbles() const;
    double cylinderWaterHeight() const;

protected:
    void resetState(bool fullReset) override;
    void advance(double dt) override;
    void onFinished() override;
    orva::Json experimentResults() const override;

private:
    void updateMarkers();
    void updateReadouts();
    void spawnFlaskBubble(double y);
    void spawnGasBubble(double x, double y, double z);
    void preWarm(double level, double surface, double rate);

    double m_v = 40;
    double m_n0 = 20;
    double m_xMax = 10;
    double m_k = 0.012;
    double m_x = 0;
    double m_v0 = 0.12;
    double m_timeScale = 1;
    double m_sampleInterval = 1;
    int m_sampleIndex = 1;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<ReactionKineticsView> m_view;
};

} // namespace orva::experiments
