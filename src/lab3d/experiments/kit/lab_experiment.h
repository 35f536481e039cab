#pragma once
// The one interface between a virtual-lab experiment and everything that runs it: the run
// controller, the fixed-step clock and the cover-art renderer.

#include "core/json/json.h"
#include "lab3d/engine/camera_preset.h"
#include "lab3d/engine/lab_clock.h"
#include "lab3d/engine/mesh_quality.h"
#include "lab3d/engine/scene_types.h"
#include "lab3d/experiments/kit/lab_chart.h"
#include "lab3d/experiments/kit/lab_event.h"
#include "lab3d/experiments/kit/lab_param.h"
#include "lab3d/experiments/kit/lab_readout.h"
#include "lab3d/experiments/kit/lab_table.h"
#include "models/lab_category.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::lab3d {
class Scene3D;
}

namespace orva::experiments {

class LabExperiment : public lab3d::LabSteppable {
public:
    LabExperiment() = default;
    ~LabExperiment() override;
    LabExperiment(const LabExperiment&) = delete;
    LabExperiment& operator=(const LabExperiment&) = delete;

    // Identity and looks.
    // The registry key in kebab case; prefix of every text key ("lab.<slug>.").
    virtual QString slug() const = 0;
    virtual models::LabCategory category() const = 0;
    virtual lab3d::StageStyle stage() const { return lab3d::StageStyle::studio; }

    // Parameters. Values change only through applyParams (or an action that applies a value
    // by the same rule).
    virtual const QList<LabParam>& params() const = 0;
    virtual const LabValues& values() const = 0;
    // Takes a JSON object of raw values; returns the keys whose value changed. Input that does
    // not coerce and keys that are not parameters are ignored.
    virtual QSet<QString> applyParams(const orva::Json& values) = 0;
    // A parameter that is not live changed; cleared by reset.
    virtual bool needsRestart() const = 0;
    // A structural parameter changed; cleared by buildScene.
    virtual bool needsRebuild() const = 0;

    // What the screens show beside the scene; the same objects for the experiment's life.
    virtual const QList<LabReadout>& readouts() const = 0;
    virtual QStringList summaryReadoutKeys() const = 0;
    virtual const QList<LabChart>& charts() const = 0;
    virtual const LabTable* table() const = 0; // none: null
    virtual QList<LabAction> actions() const { return {}; }
    // An unknown id is ignored.
    virtual void performAction(const QString& id) = 0;
    virtual const LabScrubber* scrubber() const = 0; // none: null
    // Clamped to the scrubber's range; a value that is not finite is ignored.
    virtual void scrubTo(double value) = 0;

    // The run.
    virtual double simTime() const = 0;
    double timeScale() const override { return 1.0; }
    // Advances by dt simulated seconds: samples charts, updates readouts, raises events.
    void step(double dt) override = 0;
    // Steps of timeScale / 120 until `seconds` more simulated time has passed or the run is
    // complete; nothing for a duration that is not a positive finite number.
    void stepFor(double seconds);
    virtual bool isFinished() const = 0;
    bool isRunComplete() const override { return isFinished(); }
    // The guided step reached, 0 to 3.
    virtual int currentStep() const = 0;
    // A new run from the current values: time 0, series, markers and pending events cleared,
    // readouts recomputed, needsRestart false.
    virtual void reset() = 0;
    // The events raised since the last call, oldest first; they are forgotten.
    virtual QList<LabEvent> drainEvents() = 0;
    // The run's results for upload: "version", "finished", "sim_time_s" and "events" (see
    // labResultsHead), then the experiment's own keys; none when there is nothing to upload.
    virtual std::optional<orva::Json> results() const = 0;
    // One sentence describing the current state, for the 3D view's screen-reader label.
    virtual QString stateSummary(const LabTranslate& translate) const = 0;
    virtual QStringList defaultStepsAr() const = 0;

    // Cameras and the cover picture.
    virtual lab3d::CameraPreset cameraPreset() const = 0;
    virtual lab3d::CameraPreset thumbnailCamera() const = 0;
    virtual double thumbnailPreRollSeconds() const { return 0; }
    // Puts the model into the state the cover shows: reset, then the pre-roll.
    virtual void prepareThumbnail();
    // Makes purely visual randomness repeatable; experiments without any do nothing.
    virtual void seedCosmetic(int seed) = 0;

    // The scene. buildScene clears it and builds everything, keeping the handles updateScene
    // moves, and clears needsRebuild. updateScene only moves and recolours those handles; dt is
    // the real frame time, 0 when nothing was stepped.
    virtual void buildScene(lab3d::Scene3D& scene,
                            lab3d::MeshQuality quality = lab3d::MeshQuality::high) = 0;
    virtual void updateScene(double dt) = 0;
};

// The first four keys of every results map, in this order.
orva::Json labResultsHead(bool finished, double simTime, const QStringList& eventIds);

// x rounded to a number of decimals, as the nearest double to the decimal text.
double labRound(double x, int decimals);

// Seed of an experiment's cosmetic randomness: the FNV-1a 32-bit hash of the slug's
// characters, 0 replaced by 0x9E3779B9.
quint32 labCosmeticSeed(const QString& slug);

} // namespace orva::experiments
