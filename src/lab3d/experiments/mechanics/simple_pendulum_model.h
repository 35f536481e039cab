#pragma once
// A bob on a string swinging under the gravity of a chosen planet, optionally slowed by linear
// damping: the period over ten oscillations against 2π√(L/g) and the amplitude-corrected
// period, and the exchange between kinetic and potential energy.

#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_param_state.h"
#include "lab3d/experiments/kit/period_meter.h"
#include "lab3d/experiments/kit/solvers.h"

#include <array>
#include <memory>

namespace orva::experiments {

struct SimplePendulumView;

class SimplePendulum : public LabExperiment {
public:
    SimplePendulum();
    ~SimplePendulum() override;

    // 2π√(a/b): the pendulum's (L, g), the spring's (m, k).
    static double naturalPeriod(double a, double b);
    // The period for a release angle theta0 in radians, to the fourth order of the angle.
    static double amplitudeCorrectedPeriod(double length, double g, double theta0);
    // g in m/s² of a gravity choice; a key not in the table reads as "earth".
    static double gravityOf(const QString& key);
    // The bob's centre in scene units (2.5 per metre of string) for an angle in radians.
    static lab3d::Vec3 bobPosition(double length, double theta);
    static double pivotHeight(double length) { return 1 + 2.5 * length; }

    QString slug() const override { return QStringLiteral("simple-pendulum"); }
    models::LabCategory category() const override { return models::LabCategory::mechanics; }

    const QList<LabParam>& params() const override { return m_params.params(); }
    const LabValues& values() const override { return m_params.values(); }
    QSet<QString> applyParams(const orva::Json& values) override;
    bool needsRestart() const override { return m_params.needsRestart(); }
    bool needsRebuild() const override { return m_params.needsRebuild(); }

    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    const LabTable* table() const override { return nullptr; }
    void performAction(const QString&) override {}
    const LabScrubber* scrubber() const override { return nullptr; }
    void scrubTo(double) override {}

    double simTime() const override { return m_time; }
    void step(double dt) override;
    bool isFinished() const override { return m_finished; }
    int currentStep() const override;
    void reset() override { restart(); }
    QList<LabEvent> drainEvents() override { return m_events.drain(); }
    std::optional<orva::Json> results() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;

    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return 0.35; }
    void seedCosmetic(int) override {}

    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model's present state: angle in radians (positive toward +X), angular velocity.
    double theta() const { return m_y[0]; }
    double omega() const { return m_y[1]; }
    // The string length and mass of the last restart.
    double length() const { return m_length; }
    double mass() const { return m_mass; }

private:
    void restart();
    void onUpwardCrossing(double time);
    void sample();
    void updateReadouts();
    double kinetic() const;
    double potential() const;
    QString periodText() const;
    QString chartSummary(const LabTranslate& translate) const;

    LabParamState m_params;
    std::array<double, 2> m_y{0, 0};
    Rk4Scratch m_scratch{2};
    double m_time = 0;

    double m_length = 1;
    double m_theta0 = 0;
    double m_mass = 0.2;
    QString m_gravityKey;
    double m_g = 9.81;
    double m_damping = 0;
    double m_gOverL = 0;
    double m_bOverM = 0;
    double m_t0 = 0;
    double m_tTheory = 0;
    double m_e0 = 0;

    PeriodMeter m_periods;
    bool m_finished = false;
    bool m_dampedOutRaised = false;
    double m_nextSample = 0;
    LabEventLog m_events;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<SimplePendulumView> m_view;
};

} // namespace orva::experiments
