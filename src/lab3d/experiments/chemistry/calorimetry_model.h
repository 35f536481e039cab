#pragma once
// Calorimetry by the method of mixtures: a hot body (a metal block on a thread, or poured hot
// water) goes into the calorimeter's water at 1.5 s and both temperatures converge. Without
// loss the exchange has a closed form; with loss to the room it is integrated in fixed
// sub-steps so that the result does not depend on the speed.

#include "lab3d/experiments/kit/chemistry_experiment.h"
#include "lab3d/experiments/kit/solvers.h"

#include <array>
#include <memory>

namespace orva::experiments {

struct CalorimetryView;

class Calorimetry final : public ChemistryExperiment {
public:
    Calorimetry();
    ~Calorimetry() override;

    static const QList<LabParam>& parameterList();
    // J/(kg·K) of a "body" option; water for an unknown one.
    static double specificHeat(const QString& body);
    static constexpr double immersionTime = 1.5;

    QString slug() const override { return QStringLiteral("calorimetry"); }
    models::LabCategory category() const override { return models::LabCategory::heat; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    double timeScale() const override { return 2; }
    double thumbnailPreRollSeconds() const override { return 5.5; }
    bool isFinished() const override;
    int currentStep() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views and tests.
    double theta1() const { return m_theta1; }
    double theta2() const { return m_theta2; }
    double thetaE() const { return m_thetaE; }
    double thetaMax() const { return m_thetaMax; }
    double c1() const { return m_c1; }
    double c2() const { return m_c2; }
    double q1() const { return m_c1 * (m_theta1 - m_t1); }
    double q2() const { return m_c2 * (m_theta2 - m_t2); }
    int steamCount() const;

protected:
    void resetState(bool fullReset) override;
    void advance(double dt) override;
    void onFinished() override;
    orva::Json experimentResults() const override;

private:
    void integrate(double from, double to);
    void updateReadouts();
    double waterLevel() const;
    void placeHotBeaker(double p, double level);
    void steam(double a, double level);
    void puff(double age, double x, double y);

    double m_c1 = 0;
    double m_c2 = 0;
    double m_thetaE = 0;
    double m_g = 0;
    double m_t1 = 20;
    double m_t2 = 80;
    bool m_heatLoss = false;
    double m_theta1 = 20;
    double m_theta2 = 80;
    double m_thetaMax = 20;
    std::array<double, 2> m_state{};
    Rk4Scratch m_scratch{2};
    int m_samples = 0;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<CalorimetryView> m_view;
};

} // namespace orva::experiments
