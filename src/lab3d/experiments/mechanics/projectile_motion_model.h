#pragma once
// A ball fired from a small cannon at speed v₀ and elevation α from a height h₀, with or without
// linear air drag. The flight is known in closed form at every instant; only the landing is
// found by bisection. The last three landed shots are kept for comparison.

#include "lab3d/experiments/kit/mechanics_experiment.h"

#include <QList>

#include <array>
#include <memory>

namespace orva::experiments {

struct ProjectileMotionView;

// What a whole flight will do: apex height and time, landing distance and time.
struct ProjectilePrediction {
    double hMax = 0;
    double range = 0;
    double tApex = 0;
    double tFlight = 0;
};

// The launch of one run; β ≤ 0 means no drag.
struct ProjectileLaunch {
    static constexpr double g = 9.81;

    double vx0 = 0;
    double vy0 = 0;
    double h0 = 0;
    double beta = 0;

    // vx₀ is exactly 0 from 90° on, not the cosine's residue.
    static ProjectileLaunch of(double v0, double angleDeg, double h0, double beta);

    double x(double t) const;
    double y(double t) const;
    double vx(double t) const;
    double vy(double t) const;
};

class ProjectileMotion : public MechanicsExperiment {
public:
    static constexpr int maxShots = 3;
    static constexpr int shotSamples = 200;

    // One landed flight kept for comparison.
    struct Shot {
        QList<double> xs; // metres
        QList<double> ys; // metres, never below 0
        double range = 0;
        double hMax = 0;
        quint32 color = 0;
    };

    static constexpr std::array<quint32, 3> historyColors{0xFFE53935, 0xFF0DA066, 0xFF5B2EF0};

    ProjectileMotion();
    ~ProjectileMotion() override;

    static ProjectilePrediction predict(double v0, double angleDeg, double h0, double beta);

    QString slug() const override { return QStringLiteral("projectile-motion"); }

    // A whole parameter set (all five keys) also forgets the kept shots.
    QSet<QString> applyParams(const orva::Json& values) override;
    void clearHistory();

    QStringList summaryReadoutKeys() const override;

    void step(double dt) override;
    int currentStep() const override;
    std::optional<orva::Json> results() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;

    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return 1.6; }

    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model's state, read by the scene and the tests.
    const ProjectileLaunch& launch() const { return m_launch; }
    const ProjectilePrediction& prediction() const { return m_prediction; }
    bool apexPassed() const { return m_apexPassed; }
    bool landed() const { return m_landed; }
    const QList<Shot>& shots() const { return m_shots; }
    double sceneScale() const { return m_scale; }        // scene units per metre
    double gridStep() const { return m_gridStep; }       // metres
    int layoutGeneration() const { return m_layoutGen; } // goes up at every restart

private:
    void restart() override;
    void sample();
    void land();
    void finish();
    void pushHistory(double range);
    void updateReadouts();
    void layoutScene(ProjectileMotionView& view);
    QString chartSummary(const LabTranslate& translate) const;

    double m_v0 = 20;
    double m_angle = 45;
    double m_h0 = 0;
    bool m_drag = false;
    ProjectileLaunch m_launch;
    ProjectilePrediction m_prediction;
    bool m_apexPassed = false;
    bool m_landed = false;
    double m_nextSample = 0;
    double m_scale = 1;
    double m_gridStep = 1;
    int m_layoutGen = 0;
    int m_colorCounter = 0;
    QList<Shot> m_shots;

    std::unique_ptr<ProjectileMotionView> m_view;
};

} // namespace orva::experiments
