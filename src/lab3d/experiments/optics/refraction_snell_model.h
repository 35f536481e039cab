#pragma once
// Snell refraction: a laser beam meets the plane boundary between two half-disc blocks at the
// centre of a protractor disc. The refracted ray follows Snell's law, total internal
// reflection and the reflected fraction (Fresnel, unpolarised) are shown, and an automatic
// sweep of the incidence records measurements that the pupil can add to by hand.

#include "lab3d/experiments/kit/elec_experiment.h"

#include <QList>

#include <memory>
#include <optional>

namespace orva::experiments {

struct RefractionSnellView;

struct SnellRow {
    double i1 = 0; // degrees
    double i2 = 0; // degrees

    bool operator==(const SnellRow&) const = default;
};

class RefractionSnell final : public ElecExperiment {
public:
    enum class Phase { idle, pause, up, back, done, manual };

    RefractionSnell();
    ~RefractionSnell() override;

    static const QList<LabParam>& parameterList();
    static double indexOf(const QString& medium);
    // The reflected fraction of unpolarised light at incidence i1 (degrees); 1 under total
    // internal reflection.
    static double reflectance(double i1, double n1, double n2);

    QString slug() const override { return QStringLiteral("refraction-snell"); }
    models::LabCategory category() const override { return models::LabCategory::optics; }
    lab3d::StageStyle stage() const override { return lab3d::StageStyle::dark; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    const LabTable* table() const override { return &m_table; }
    QList<LabAction> actions() const override;
    void performAction(const QString& id) override;
    bool isFinished() const override { return m_rows.size() > 4; }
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
    double incidence() const { return m_i1; }
    std::optional<double> refraction() const { return m_i2; }
    std::optional<double> criticalAngle() const;
    const QList<SnellRow>& rows() const { return m_rows; }
    Phase phase() const { return m_phase; }
    bool tirSeen() const { return m_tirSeen; }

protected:
    QSet<QString> rebuildKeys() const override;
    void resetState() override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    void updateMedia();
    void updateOptics();
    void checkTir();
    void setI1(double x);
    bool canRecord() const;
    bool record();
    void arrive();
    void updateReadouts();
    void aim();
    void writeLabels();

    double m_i1 = 30;
    double m_n1 = 1.0;
    double m_n2 = 1.5;
    std::optional<double> m_i2;
    QList<SnellRow> m_rows;
    Phase m_phase = Phase::idle;
    int m_nextTarget = 0;
    double m_pauseLeft = 0;
    bool m_tirAtLastCheck = false;
    bool m_tirSeen = false;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    LabTable m_table;
    std::unique_ptr<RefractionSnellView> m_view;
};

} // namespace orva::experiments
