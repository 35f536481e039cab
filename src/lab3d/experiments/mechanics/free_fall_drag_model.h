#pragma once
// A ball released at rest at the top of a 2 m column of air, water or oil, falling under its
// weight, the fluid's buoyancy and a linear or quadratic drag: chronophotography every 0.1 s,
// v = f(t), the terminal speed v_lim and the characteristic time τ.

#include "lab3d/experiments/kit/mechanics_experiment.h"
#include "lab3d/experiments/kit/solvers.h"

#include <array>
#include <memory>

namespace orva::experiments {

struct FreeFallDragView;

// The forces on the ball for one restart's parameters.
struct DragModel {
    std::optional<double> a0{}; // initial acceleration (W − B) / m; none when the ball floats
    double buoyancy = 0;        // B = ρ_f V g, N
    double density = 0;         // of the ball, kg/m³
    bool floats = false;        // W ≤ B
    double k = 0;               // drag factor: ½ ρ_f 0.47 π r² (quadratic) or 6π η r (linear)
    std::optional<double> tau{};    // v_lim / a0, s
    std::optional<double> vLimit{}; // terminal speed, m/s
    double weight = 0;              // W = m g, N
};

class FreeFallDrag : public MechanicsExperiment {
public:
    static constexpr double columnMetres = 2;
    static constexpr int maxStrobes = 40;

    FreeFallDrag();
    ~FreeFallDrag() override;

    // A fluid key outside the tables reads as water.
    static DragModel modelOf(const QString& fluid, bool quadratic, double mass, double radiusCm);
    // Four significant digits: fixed below 10⁶ and from 0.001 on, scientific outside.
    static QString significant(double x);

    QString slug() const override { return QStringLiteral("free-fall-drag"); }

    QStringList summaryReadoutKeys() const override;

    // A fall of 0.6 to 6 s plays in about 6 s; shorter ones slower, longer ones in real time.
    double timeScale() const override { return m_timeScale; }
    void step(double dt) override;
    int currentStep() const override;
    std::optional<orva::Json> results() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;

    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return 1.2; }

    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model's present state: fallen distance (m, downward) and speed (m/s, downward).
    double y() const { return m_y[0]; }
    double v() const { return m_y[1]; }
    const DragModel& model() const { return m_model; }
    // The drag force at the present speed, N.
    double drag() const { return dragAt(m_y[1]); }
    double acceleration() const;
    // Fallen distances at 0, 0.1, 0.2 … s, at most 40.
    const QList<double>& strobes() const { return m_strobes; }
    // The predicted time to reach the bottom (60 when it is not reached in 60 s) and the speed
    // there (none when not reached).
    double predictedEnd() const { return m_tEnd; }
    std::optional<double> predictedEndSpeed() const { return m_vEnd; }
    // "float", "bottom" or "terminal" once finished.
    std::optional<QString> outcome() const { return m_outcome; }

private:
    void restart() override;
    void preIntegrate();
    void finish(const QString& outcome);
    void sample(bool force = false);
    void updateReadouts();
    double dragAt(double speed) const;
    QString chartSummary(const LabTranslate& translate) const;

    std::array<double, 2> m_y{0, 0};
    Rk4Scratch m_scratch{2};

    DragModel m_model;
    bool m_quadratic = true;
    double m_mass = 0.05;
    double m_timeScale = 1;
    double m_tEnd = 60;
    std::optional<double> m_vEnd;

    std::optional<double> m_terminalSince;
    bool m_vLimReached = false;
    std::optional<QString> m_outcome;
    QList<double> m_strobes;
    double m_nextStrobe = 0.1;
    double m_nextSample = 0;

    std::unique_ptr<FreeFallDragView> m_view;
};

} // namespace orva::experiments
