/*
 * Declares an experiment that holds the complete titration state itself and hands out its
 * readouts, charts and scrubber as references or pointers to members. Volumes are in mL and
 * concentrations in mol/L throughout. Parameters enter through resetState, after which advance and
 * scrubTo change the added volume and the accessors report the result.
 */
#pragma once
// Acid-base titration: sodium hydroxide runs from a burette into a strong or weak acid with a
// colour indicator. The pH comes from the exact charge balance at every volume; the pupil can
// scrub the added volume back and forth.

#include "lab3d/experiments/kit/chemistry_experiment.h"

#include <memory>
#include <optional>

namespace orva::experiments {

// Only declared here, so code including this header does not depend on the scene types. The
// destructor is therefore defined elsewhere.
struct AcidBaseTitrationView;

class AcidBaseTitration final : public ChemistryExperiment {
public:
    AcidBaseTitration();
    ~AcidBaseTitration() override;

    static const QList<LabParam>& parameterList();
    // mL one filling of the burette holds; a titration past it needs a refill.
    static constexpr double buretteVolume = 50;

    QString slug() const override { return QStringLiteral("acid-base-titration"); }
    models::LabCategory category() const override { return models::LabCategory::chemistry; }
    const QList<LabParam>& params() const override { return parameterList(); }
    const QList<LabReadout>& readouts() const override { return m_readouts; }
    QStringList summaryReadoutKeys() const override;
    const QList<LabChart>& charts() const override { return m_charts; }
    // Points to a member, so it is valid only as long as the experiment, and its maximum changes
    // with each reset.
    const LabScrubber* scrubber() const override { return &m_scrubber; }
    void scrubTo(double value) override;
    double timeScale() const override { return m_timeScale; }
    bool isFinished() const override;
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
    double addedVolume() const { return m_vb; }
    double equivalenceVolume() const { return m_ve; }
    double maxVolume() const { return m_vmax; }
    double ph() const { return m_ph; }
    double phAtEquivalence() const { return m_phE; }
    // Empty for a strong acid; callers must check before using it.
    std::optional<double> phAtHalfEquivalence() const { return m_phHalf; }
    // Crossing 0.5 upwards counts as the colour change.
    double indicatorFraction() const { return m_fraction; }
    QString titrationStage() const;

protected:
    void resetState(bool fullReset) override;
    void advance(double dt) override;
    orva::Json experimentResults() const override;
    void onLiveParamsChanged(const QStringList& keys) override;

private:
    double phAt(double v) const;
    double derivativeAt(double v) const;
    void moveTo(double x);
    void sampleUpTo(double x);
    void addSample(double v);
    void refine(double a, double pa, double b, double pb, int depth);
    void addPoint(double v, double p);
    void updateMarkers();
    void updateReadouts();
    QString colorName(double fraction) const;
    void landed(double x, double z);

    // These initial values describe a 20 mL equivalence volume and hold only until resetState
    // derives the real ones.
    bool m_strong = false;
    double m_ca = 0.1;
    double m_va = 20;
    double m_cb = 0.1;
    double m_ve = 20;
    double m_vmax = 40;
    double m_timeScale = 2;
    double m_vb = 0;
    // Largest volume since the last reset; it decides which markers show and does not drop when
    // m_vb is scrubbed back.
    double m_vReached = 0;
    double m_ph = 7;
    double m_fraction = 0;
    double m_phE = 7;
    std::optional<double> m_phHalf;
    double m_dv = 0.2;
    // Index of the next grid sample, at volume m_k * m_dv. It only grows between resets.
    int m_k = 1;
    // Volume and pH of the last regular sample, the left end of the next interval to refine. Both
    // must be updated together.
    double m_lastV = 0;
    double m_lastPh = 7;

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;
    LabScrubber m_scrubber;
    std::unique_ptr<AcidBaseTitrationView> m_view;
};

} // namespace orva::experiments
