#pragma once
// A block on a horizontal track held by a spring, pulled x0 from equilibrium and released at
// rest, with optional viscous friction: the measured period against 2π√(m/k), the exchange
// between kinetic and elastic energy, and past critical damping no oscillation at all.

#include "lab3d/experiments/kit/oscillator_experiment.h"

#include <memory>

namespace orva::experiments {

struct SpringOscillatorView;

class SpringOscillator : public OscillatorExperiment {
public:
    SpringOscillator();
    ~SpringOscillator() override;

    QString slug() const override { return QStringLiteral("spring-oscillator"); }
    QStringList summaryReadoutKeys() const override;
    std::optional<orva::Json> results() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;

    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    // The cover shows the block an eighth of a period after release.
    double thumbnailPreRollSeconds() const override { return m_t0 / 8; }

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

protected:
    void restart() override;
    double subStep() const override { return m_h; }
    void derivatives(std::span<const double> y, std::span<double> out) const override;
    // An overdamped block creeps back and never completes a period.
    bool measuresPeriods() const override { return !m_overdamped; }
    bool dampedOut(double amplitude) const override;
    double kinetic() const override;
    double potential() const override;
    double plottedPosition() const override { return 100 * m_y[0]; }
    void updateStateReadouts() override;
    bool lastStepEarly() const override;

private:
    double m_k = 20;
    double m_mass = 0.5;
    double m_x0 = 0.05;
    double m_damping = 0;
    double m_kOverM = 0;
    double m_bOverM = 0;
    double m_h = 1.0 / 240;
    double m_bc = 0;
    double m_e0 = 0;
    bool m_overdamped = false;

    std::unique_ptr<SpringOscillatorView> m_view;
};

} // namespace orva::experiments
