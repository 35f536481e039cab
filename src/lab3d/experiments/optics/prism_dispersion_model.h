#pragma once
// Prism dispersion: white light enters a glass prism and leaves as seven spectral lines whose
// indices follow Cauchy's formula. The deviation of each line follows from the incidence and
// the apex angle; an automatic sweep of the incidence looks for the minimum of deviation of the
// yellow line, and the scene traces every line through the prism in the bench plane.

#include "lab3d/experiments/kit/elec_experiment.h"

#include <QList>
#include <QPointF>

#include <array>
#include <memory>
#include <optional>

namespace orva::experiments {

struct PrismDispersionView;

struct PrismRay {
    QList<QPointF> path;         // entry point, then every point where a face was met
    std::optional<QPointF> exit; // unit direction; none when the ray stays inside
};

struct PrismHit {
    QPointF point;
    int face = 0;
};

class PrismDispersion final : public ElecExperiment {
public:
    enum class Sweep { up, down, toMin, done, manual };
    static constexpr int lineCount = 7;
    static constexpr int yellow = 2;
    static constexpr int violet = 6;

    using Triangle = std::array<QPointF, 3>;

    PrismDispersion();
    ~PrismDispersion() override;

    static const QList<LabParam>& parameterList();
    // Cauchy's n = a + b / λ², λ in nm.
    static double indexOf(const QString& glass, double wavelengthNm);
    static Triangle benchTriangle(double apexDeg, double incidenceDeg);
    static PrismRay trace(const Triangle& triangle, double n);
    static std::optional<PrismHit> nearestHit(const Triangle& triangle, const QPointF& origin,
                                              const QPointF& direction, int skipFace);
    static std::optional<QPointF> refract(const QPointF& direction, const QPointF& normal,
                                          double eta);
    static QPointF outward(const Triangle& triangle, int face);
    // The colour a spectral line is drawn in, red (0) to violet.
    static quint32 lineColor(int line);

    QString slug() const override { return QStringLiteral("prism-dispersion"); }
    models::LabCategory category() const override { return models::LabCategory::optics; }
    lab3d::StageStyle stage() const override { return lab3d::StageStyle::dark; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    bool isFinished() const override { return m_goalReached; }
    bool isRunComplete() const override;
    int currentStep() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views.
    double incidence() const { return m_i; }
    double index(int line) const { return m_indices[static_cast<std::size_t>(line)]; }
    std::optional<double> deviation(int line) const {
        return m_deviations[static_cast<std::size_t>(line)];
    }
    double minimumDeviation() const { return m_dmin; }
    double minimumIncidence() const { return m_im; }
    double yellowLimit() const { return m_yellowLimit; }
    double violetLimit() const { return m_violetLimit; }
    Sweep sweep() const { return m_sweep; }
    int measuredPoints() const { return m_points; }

protected:
    QSet<QString> rebuildKeys() const override;
    void resetState() override;
    void advance(double dt) override;
    void onFinished() override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    void recomputeOptics();
    void computeDeviations();
    int firstTir() const;
    void checkTir();
    void recordPoint(bool force = false);
    void clearSweep();
    void setIncidence(double x);
    bool goalReached() const;
    void updateReadouts();
    void traceView();
    void writeLabels();

    double m_i = 50;
    double m_a = 60;
    QString m_glass = QStringLiteral("crown");
    std::array<double, lineCount> m_indices{};
    std::array<std::optional<double>, lineCount> m_deviations{};
    double m_dmin = 0;
    double m_im = 0;
    double m_yellowLimit = 0;
    double m_violetLimit = 0;
    Sweep m_sweep = Sweep::up;
    bool m_incidenceMoved = false;
    bool m_goalReached = false;
    int m_points = 0;
    double m_lastPoint = 0;
    double m_lowestPoint = 0;
    double m_highestPoint = 0;
    int m_lastFirstTir = lineCount;
    int m_opticsVersion = 0;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    std::unique_ptr<PrismDispersionView> m_view;
};

} // namespace orva::experiments
