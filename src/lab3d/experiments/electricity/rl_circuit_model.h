#pragma once
// The RL circuit: a coil with its own resistance in series with a resistor and a lamp, fed
// through an on/off switch, with a diode across the branch that carries the coil's current
// once the switch opens. The current is evaluated in closed form at every step.

#include "lab3d/experiments/kit/elec_experiment.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RlCircuitView;

class RlCircuit final : public ElecExperiment {
public:
    RlCircuit();
    ~RlCircuit() override;

    static const QList<LabParam>& parameterList();
    // L / (R + r) in seconds.
    static double timeConstant(double henries, double ohms, double coilOhms);
    // The pieces of the electron loops, in the direction of the conventional current: through
    // the source while closed, through the diode while open.
    static QList<QList<lab3d::Vec3>> closedLoopPieces();
    static QList<QList<lab3d::Vec3>> openLoopPieces();

    QString slug() const override { return QStringLiteral("rl-circuit"); }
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
    double thumbnailPreRollSeconds() const override { return 2 * m_tau; }
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    double tau() const { return m_tau; }
    double finalCurrent() const { return m_iFinal; }
    double current() const { return m_i; }
    double coilVoltage() const;
    bool closed() const { return m_closed; }
    int switchCount() const { return m_switchCount; }
    // (i / I)², 0 when I is not positive.
    double lampBrightness() const;

protected:
    QSet<QString> rebuildKeys() const override;
    void resetState() override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    void sample();
    void updateReadouts();
    void writeLabels();
    void viewSwitched();
    bool settled() const;

    double m_e = 0;
    double m_r = 0;
    double m_l = 0;
    double m_coilR = 0;
    double m_tau = 1;
    double m_iFinal = 0;
    double m_i = 0;
    double m_switchTime = 0;
    double m_i0 = 0;
    bool m_closed = true;
    bool m_started = false;
    bool m_done = false;
    int m_switchCount = 0;
    double m_nextSample = 0;
    double m_timeFactor = 1;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<RlCircuitView> m_view;
};

} // namespace orva::experiments
