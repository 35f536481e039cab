#pragma once
// The RLC circuit: a capacitor charged to the source's e.m.f. discharges through a resistor and
// a coil. The circuit is integrated with a fourth-order Runge-Kutta solver in sub-steps; the
// regime is classified, the pseudo-period measured from upward zero crossings of the charge,
// and the run ends when the energy is gone, after ten periods or after 30 natural periods.

#include "lab3d/experiments/kit/elec_experiment.h"
#include "lab3d/experiments/kit/period_meter.h"
#include "lab3d/experiments/kit/solvers.h"

#include <QList>

#include <array>
#include <memory>
#include <optional>

namespace orva::experiments {

struct RlcOscillationsView;

enum class RlcRegime { pseudo, critical, aperiodic };

QString rlcRegimeName(RlcRegime regime);

class RlcOscillations final : public ElecExperiment {
public:
    RlcOscillations();
    ~RlcOscillations() override;

    static const QList<LabParam>& parameterList();
    static double naturalPeriod(double henries, double farads);
    static double criticalResistance(double henries, double farads);
    // Pseudo below 0.99 Rc, critical within ±1 % (bounds included), else aperiodic (also NaN).
    static RlcRegime regimeOf(double ohms, double criticalOhms);
    // The electron path, in the direction of the discharge current.
    static QList<QList<lab3d::Vec3>> loopPieces();
    // Runge-Kutta sub-steps of a step dt: at most T0 / 4000 each, at least one.
    static int substeps(double dt, double naturalPeriod);

    QString slug() const override { return QStringLiteral("rlc-oscillations"); }
    models::LabCategory category() const override { return models::LabCategory::electricity; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    double timeScale() const override { return m_t0 * 10 / 20; }
    bool isFinished() const override { return m_done; }
    int currentStep() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return m_t0 / 4; }
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    double naturalPeriod() const { return m_t0; }
    double criticalResistance() const { return m_rc; }
    RlcRegime regime() const { return m_regime; }
    double charge() const { return m_y[0]; }
    double current() const { return m_y[1]; }
    double energy() const;
    double initialEnergy() const { return m_e0; }
    // From the first upward crossing to the last, over the periods between them; none before
    // the second.
    std::optional<double> measuredPeriod() const { return m_periods.spanMean(); }
    int measuredPeriods() const { return m_periods.count(); }

protected:
    QSet<QString> rebuildKeys() const override;
    void resetState() override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;

private:
    void onUpwardCrossing(double t);
    void sample();
    void updateReadouts();
    void writeLabels();
    void setBars(double capacitorShare, double coilShare);
    void restartView();
    QString regimeKey() const;

    double m_l = 0.1;
    double m_c = 1e-5;
    double m_r = 10;
    double m_e = 6;
    double m_t0 = 0;
    double m_rc = 0;
    double m_q0 = 0;
    double m_e0 = 0;
    RlcRegime m_regime = RlcRegime::pseudo;
    std::array<double, 2> m_y{};
    Rk4Scratch m_scratch{2};
    PeriodMeter m_periods;
    bool m_done = false;
    bool m_energyGone = false;
    double m_nextSample = 0;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<RlcOscillationsView> m_view;
};

} // namespace orva::experiments
