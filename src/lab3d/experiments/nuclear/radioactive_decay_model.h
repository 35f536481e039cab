#pragma once
// Radioactive decay: a sample of N0 nuclei of one of five nuclides decays nucleus by nucleus,
// each drawing a random number against the decay probability of the step. The run's generator
// is seeded from a base seed plus the run index, so every run is reproducible and its seed is
// uploaded with the results.

#include "lab3d/engine/lab_math.h"
#include "lab3d/engine/math3d.h"
#include "lab3d/experiments/kit/elec_experiment.h"

#include <QList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace orva::experiments {

struct RadioactiveDecayStreak;
struct RadioactiveDecayView;

struct Nuclide {
    QString key;
    double halfLife = 1; // seconds
    bool alphaEmitter = false;
    QString symbol;
};

class RadioactiveDecay final : public ElecExperiment {
public:
    static constexpr qint64 defaultSeedBase = 20261017;
    // Where the cluster of nuclei sits; the cameras look at it.
    static constexpr lab3d::Vec3 clusterCentre{0, 1.6, 0};

    explicit RadioactiveDecay(qint64 seedBase = defaultSeedBase);
    ~RadioactiveDecay() override;

    static const QList<LabParam>& parameterList();
    // In the order of the choice's options.
    static const QList<Nuclide>& nuclides();
    static double decayConstant(double halfLife);
    // Deterministic positions of n nuclei packed in a ball around the cluster centre, xyz each.
    static std::vector<float> clusterPositions(int n);

    QString slug() const override { return QStringLiteral("radioactive-decay"); }
    models::LabCategory category() const override { return models::LabCategory::nuclear; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    double timeScale() const override { return m_halfLife * 5 / 25; }
    bool isFinished() const override { return m_done; }
    int currentStep() const override;
    // Each reset starts the next run index: 0, 1, 2, … (construction also uses 0).
    void reset() override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    double thumbnailPreRollSeconds() const override { return m_halfLife; }
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    int remaining() const { return m_n; }
    int initialCount() const { return m_n0; }
    double halfLife() const { return m_halfLife; }
    int runIndex() const { return m_runIndex; }
    bool isAlive(int i) const { return m_alive[static_cast<std::size_t>(i)] != 0; }
    // N at 1 … 5 half-lives, none until reached.
    const std::array<std::optional<int>, 5>& milestones() const { return m_milestones; }

protected:
    QSet<QString> rebuildKeys() const override;
    void resetState() override;
    void advance(double dt) override;
    void onFinished() override;
    orva::Json experimentResults() const override;

private:
    void sample();
    void updateReadouts();
    void restartView();
    void spawn(int i);
    static void writeStreak(RadioactiveDecayStreak& streak);
    void showNucleus(int i, bool alive);
    void setFlash(double strength);

    qint64 m_seedBase;
    int m_runIndex = 0;
    int m_runCounter = 0;
    lab3d::LabRandom m_rng{1};
    Nuclide m_nuclide;
    double m_halfLife = 1;
    double m_lambda = 1;
    int m_n0 = 400;
    int m_n = 0;
    std::vector<quint8> m_alive;
    std::array<std::optional<int>, 5> m_milestones{};
    bool m_done = false;
    double m_nextSample = 0;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<RadioactiveDecayView> m_view;
};

} // namespace orva::experiments
