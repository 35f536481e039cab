#pragma once
// A satellite launched tangentially at altitude h with v₀ = f·v_c, followed under the Earth's
// point-mass gravity until it completes one revolution (its period measured against Kepler's
// third law), crashes into the Earth or escapes.

#include "lab3d/experiments/kit/mechanics_experiment.h"

#include <QList>

#include <memory>
#include <optional>

namespace orva::experiments {

struct SatelliteOrbitView;

// The conic of a launch. The fields that only a bound orbit has are absent for an escape.
struct SatelliteOrbitShape {
    std::optional<double> a{}; // semi-major axis, m
    std::optional<double> apoapsis{};
    double circularPeriod = 0; // s
    double ecc = 0;
    double energy = 0; // specific orbital energy, J/kg
    bool escapes = false;
    std::optional<double> periapsis{};
    std::optional<double> period{}; // s
    double r0 = 0;                  // m
    double v0 = 0;                  // m/s
    double vc = 0;                  // m/s

    // The period when bound, else the circular one.
    double periodOrCircular() const { return period.value_or(circularPeriod); }
};

class SatelliteOrbit : public MechanicsExperiment {
public:
    static constexpr double GM = 3.986e14;         // m³/s²
    static constexpr double earthRadius = 6.371e6; // m
    static constexpr double siderealDay = 86164;   // s
    static constexpr int maxPathNumbers = 1440;

    SatelliteOrbit();
    ~SatelliteOrbit() override;

    static SatelliteOrbitShape orbitOf(double altitudeKm, double speedFactor);

    QString slug() const override { return QStringLiteral("satellite-orbit"); }
    lab3d::StageStyle stage() const override { return lab3d::StageStyle::space; }

    QStringList summaryReadoutKeys() const override;

    // One revolution plays in 20 s at speed 1.
    double timeScale() const override { return m_timeScale; }
    void step(double dt) override;
    int currentStep() const override;
    std::optional<orva::Json> results() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;

    // Follows the current values, not the running orbit.
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override;

    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model's state, read by the scene and the tests.
    const SatelliteOrbitShape& orbit() const { return m_orbit; }
    QString outcome() const { return m_outcome; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double vx() const { return m_vx; }
    double vy() const { return m_vy; }
    double r() const { return m_r; }
    double speed() const;
    // The polar angle travelled since launch, radians.
    double sweptAngle() const;
    std::optional<double> measuredPeriod() const { return m_measuredPeriod; }
    // (x/R, y/R) pairs of the sampled positions, oldest first.
    const QList<double>& path() const { return m_path; }

private:
    void restart() override;
    void updateAcceleration();
    void sample();
    void end();
    void updateReadouts();
    QString chartSummary(const LabTranslate& translate) const;

    SatelliteOrbitShape m_orbit;
    QString m_outcome = QStringLiteral("orbit");
    double m_timeScale = 1;
    double m_baseSubStep = 1;
    double m_x = 0;
    double m_y = 0;
    double m_vx = 0;
    double m_vy = 0;
    double m_ax = 0;
    double m_ay = 0;
    double m_r = 0;
    // The swept angle is 2π·turns + the polar angle in (−π, π]; a turn is counted where the
    // satellite crosses the −x half-axis, so no arctangent is needed between crossings.
    int m_turns = 0;
    std::optional<double> m_measuredPeriod;
    bool m_ended = false;
    double m_sampleInterval = 1;
    double m_nextSample = 0;
    QList<double> m_path;

    std::unique_ptr<SatelliteOrbitView> m_view;
};

} // namespace orva::experiments
