#pragma once
// A bob on a string swinging under the gravity of a chosen planet, optionally slowed by linear
// damping: the period over ten oscillations against 2π√(L/g) and the amplitude-corrected
// period, and the exchange between kinetic and potential energy.

#include "lab3d/experiments/kit/oscillator_experiment.h"

#include <memory>

namespace orva::experiments {

struct SimplePendulumView;

class SimplePendulum : public OscillatorExperiment {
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
    QStringList summaryReadoutKeys() const override;
    std::optional<orva::Json> results() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;

    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return 0.35; }

    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model's present state: angle in radians (positive toward +X), angular velocity.
    double theta() const { return m_y[0]; }
    double omega() const { return m_y[1]; }
    // The string length and mass of the last restart.
    double length() const { return m_length; }
    double mass() const { return m_mass; }

protected:
    void restart() override;
    double subStep() const override;
    void derivatives(std::span<const double> y, std::span<double> out) const override;
    bool dampedOut(double amplitude) const override;
    double kinetic() const override;
    double potential() const override;
    double plottedPosition() const override;
    void updateStateReadouts() override;

private:
    double m_length = 1;
    double m_theta0 = 0;
    double m_mass = 0.2;
    QString m_gravityKey;
    double m_g = 9.81;
    double m_damping = 0;
    double m_gOverL = 0;
    double m_bOverM = 0;
    double m_tTheory = 0;
    double m_e0 = 0;

    std::unique_ptr<SimplePendulumView> m_view;
};

} // namespace orva::experiments
