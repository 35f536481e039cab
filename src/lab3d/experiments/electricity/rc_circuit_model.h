#pragma once
// The RC circuit: a capacitor charged through a resistor from a source, or discharged through
// it, chosen with a changeover switch while the run goes on. The solution is evaluated in
// closed form at every step.

#include "lab3d/experiments/kit/elec_experiment.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RcCircuitView;

class RcCircuit final : public ElecExperiment {
public:
    RcCircuit();
    ~RcCircuit() override;

    static const QList<LabParam>& parameterList();
    // R × C in seconds, with C in µF.
    static double timeConstant(double ohms, double microfarads);
    // The pieces of the electron loops, in the direction of the conventional current.
    static QList<QList<lab3d::Vec3>> chargeLoopPieces();
    static QList<QList<lab3d::Vec3>> dischargeLoopPieces();

    QString slug() const override { return QStringLiteral("rc-circuit"); }
    models::LabCategory category() const override { return models::LabCategory::electricity; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    double timeScale() const override { return 5 * m_tau / 10; }
    bool isFinished() const override { return m_done; }
    bool isRunComplete() const override;
    int currentStep() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return m_tau; }
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    double tau() const { return m_tau; }
    double capacitorVoltage() const { return m_uc; }
    // Negative while discharging.
    double current() const;
    bool charging() const { return m_charging; }
    int switchCount() const { return m_switchCount; }

protected:
    QSet<QString> rebuildKeys() const override;
    void resetState() override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    void sample();
    void updateTauAids();
    void updateReadouts();
    void writeLabels();
    void viewSwitched();
    bool settled() const;

    double m_e = 0;
    double m_r = 0;
    double m_c = 0;
    double m_tau = 1;
    double m_uc = 0;
    double m_switchTime = 0;
    double m_u0 = 0;
    bool m_charging = true;
    bool m_started = false;
    bool m_done = false;
    int m_switchCount = 0;
    double m_nextSample = 0;
    double m_timeFactor = 1;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<RcCircuitView> m_view;
};

} // namespace orva::experiments
