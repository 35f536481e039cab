#pragma once
// The RC circuit: a capacitor charged through a resistor from a source, or discharged through
// it, chosen with a changeover switch while the run goes on. The capacitor's voltage is the
// first-order response: towards E while charging, towards 0 while discharging.

#include "lab3d/experiments/kit/first_order_circuit.h"

#include <QList>

#include <memory>

namespace orva::experiments {

struct RcCircuitView;

class RcCircuit final : public FirstOrderCircuit {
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
    const QList<LabParam>& params() const override { return parameterList(); }
    QStringList summaryReadoutKeys() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    double thumbnailPreRollSeconds() const override { return tau(); }
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    double capacitorVoltage() const { return value(); }
    // Negative while discharging.
    double current() const;
    bool charging() const { return connected(); }

protected:
    QSet<QString> rebuildKeys() const override;
    Response restartModel() override;
    void restarted() override;
    QString switchEvent(bool charge) const override;
    void onTauReached() override;
    void onSettled() override;
    void addSamples(double x) override;
    void updateReadouts() override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    void updateTauAids();
    void writeLabels();
    void viewSwitched();

    double m_e = 0;
    double m_r = 0;
    double m_c = 0;

    std::unique_ptr<RcCircuitView> m_view;
};

} // namespace orva::experiments
