#pragma once
// The RL circuit: a coil with its own resistance in series with a resistor and a lamp, fed
// through an on/off switch, with a diode across the branch that carries the coil's current
// once the switch opens. The current is the first-order response: towards E / (R + r) while
// closed, towards 0 through the diode once open.

#include "lab3d/experiments/kit/first_order_circuit.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RlCircuitView;

class RlCircuit final : public FirstOrderCircuit {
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
    const QList<LabParam>& params() const override { return parameterList(); }
    QStringList summaryReadoutKeys() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    double thumbnailPreRollSeconds() const override { return 2 * tau(); }
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    double finalCurrent() const { return m_iFinal; }
    double current() const { return value(); }
    double coilVoltage() const;
    bool closed() const { return connected(); }
    // (i / I)², 0 when I is not positive.
    double lampBrightness() const;

protected:
    QSet<QString> rebuildKeys() const override;
    Response restartModel() override;
    void restarted() override;
    QString switchEvent(bool close) const override;
    void onTauReached() override;
    void onSettled() override;
    void addSamples(double x) override;
    void updateReadouts() override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    void writeLabels();
    void viewSwitched();

    double m_e = 0;
    double m_r = 0;
    double m_l = 0;
    double m_coilR = 0;
    double m_iFinal = 0;

    std::unique_ptr<RlCircuitView> m_view;
};

} // namespace orva::experiments
