#pragma once
// A block on a horizontal track held by a spring, pulled x0 from equilibrium and released at
// rest, with optional viscous friction: the measured period against 2π√(m/k), the exchange
// between kinetic and elastic energy, and past critical damping no oscillation at all.

#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_param_state.h"
#include "lab3d/experiments/kit/period_meter.h"
#include "lab3d/experiments/kit/solvers.h"

#include <array>
#include <memory>

namespace orva::experiments {

struct SpringOscillatorView;

class SpringOscillator : public LabExperiment {
public:
    SpringOscillator();
    ~SpringOscillator() override;

    QString slug() const override { return QStringLiteral("spring-oscillator"); }
    models::LabCategory category() const override { return models::LabCategory::mechanics; }

    const QList<LabParam>& params() const override { return m_params.params(); }
    const LabValues& values() const override { return m_params.values(); }
    QSet<QString> applyParams(const orva::Json& values) override;
    bool needsRestart() const override { return m_params.needsRestart(); }
    // The apparatus does not depend on any parameter.
    bool needsRebuild() const override { return false; }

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
    // The cover shows the block an eighth of a period after release.
    double thumbnailPreRollSeconds() const override { return m_t0 / 8; }
    void seedCosmetic(int) override {}

    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model's present state: elongation in metres (positive away from the wall), velocity.
    double x() const { return m_y[0]; }
    double v() const { return m_y[1]; }
    // Figures of the last restart.
    double naturalPeriod() const { return m_t0; }
    double criticalDamping() const { return m_bc; }
    double integrationStep() const { return m_h; }
    bool overdamped() const { return m_overdamped; }

private:
    void restart();
    void onUpwardCrossing(double time);
    void sample();
    void updateReadouts();
    double kinetic() const;
    double elastic() const;
    QString periodText() const;
    QString chartSummary(const LabTranslate& translate) const;

    LabParamState m_params;
    std::array<double, 2> m_y{0, 0};
    Rk4Scratch m_scratch{2};
    double m_time = 0;

    double m_k = 20;
    double m_mass = 0.5;
    double m_x0 = 0.05;
    double m_damping = 0;
    double m_kOverM = 0;
    double m_bOverM = 0;
    double m_h = 1.0 / 240;
    double m_t0 = 0;
    double m_bc = 0;
    double m_e0 = 0;
    bool m_overdamped = false;

    PeriodMeter m_periods;
    bool m_finished = false;
    bool m_dampedOutRaised = false;
    double m_nextSample = 0;
    LabEventLog m_events;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<SpringOscillatorView> m_view;
};

} // namespace orva::experiments
