#pragma once
// pH measurement: a pH-meter probe goes into one of five solutions; the reading settles from
// 7 towards the true pH, the pupil records it, dilutes tenfold and compares a strong and a weak
// acid. The run never completes: measuring goes on after the goal of three records.

#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/chemistry_experiment.h"

#include <memory>
#include <optional>

namespace orva::experiments {

struct PhMeasurementView;

struct PhRecord {
    PhSolution solution = PhSolution::ch3cooh;
    double conc = 0;
    double ph = 0;
    std::optional<double> tauF{};
};

class PhMeasurement final : public ChemistryExperiment {
public:
    PhMeasurement();
    ~PhMeasurement() override;

    static const QList<LabParam>& parameterList();
    static constexpr int maxRecords = 12;
    static constexpr double rinseSeconds = 1.2;

    QString slug() const override { return QStringLiteral("ph-measurement"); }
    models::LabCategory category() const override { return models::LabCategory::chemistry; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    const LabTable* table() const override { return &m_table; }
    QList<LabAction> actions() const override;
    void performAction(const QString& id) override;
    bool isFinished() const override { return m_recordCount >= 3; }
    bool isRunComplete() const override { return false; }
    int currentStep() const override;
    QString stateSummary(const LabTranslate& translate) const override;
    QStringList defaultStepsAr() const override;
    lab3d::CameraPreset cameraPreset() const override;
    lab3d::CameraPreset thumbnailCamera() const override;
    void prepareThumbnail() override;
    void buildScene(lab3d::Scene3D& scene,
                    lab3d::MeshQuality quality = lab3d::MeshQuality::high) override;
    void updateScene(double dt) override;

    // The model, for the views and tests.
    double truePh() const { return m_truePh; }
    double displayedPh() const { return m_displayedPh; }
    bool immersed() const { return m_immersed; }
    double rinseTimer() const { return m_rinse; }
    bool stable() const;
    bool canDilute() const;
    const QList<PhRecord>& records() const { return m_records; }
    int recordCount() const { return m_recordCount; }
    // Height of the probe's base above the bench.
    double probeHeight() const;
    // What the liquid shows once any colour blend is over.
    quint32 liquidTarget() const;

protected:
    void resetState(bool fullReset) override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    PhSolution solution() const;
    double conc() const;
    void record();
    void dilute();
    void rinse();
    void rebuildTheory();
    void syncRecorded();
    void rebuildTable();
    void updateOutputs();
    void placeProbe();

    double m_truePh = 7;
    double m_displayedPh = 7;
    double m_travel = 0;
    bool m_immersed = false;
    double m_rinse = 0;
    QList<PhRecord> m_records;
    int m_recordCount = 0;
    int m_dilutions = 0;
    bool m_strongVsWeak = false;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    LabTable m_table;
    std::unique_ptr<PhMeasurementView> m_view;
};

} // namespace orva::experiments
