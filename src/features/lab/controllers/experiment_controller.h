#pragma once
// Runs one lab experiment for the screens that show it: drives it once per frame on a ticker
// lent by the hosting screen, keeps the event log, haptics and spoken announcements, drops
// to low quality when frames cost too much, and hands each run to the recorder at most once.

#include "core/async/lifetime.h"
#include "features/lab/controllers/lab_value_notifier.h"
#include "lab3d/engine/lab_clock.h"
#include "lab3d/engine/mesh_quality.h"
#include "lab3d/engine/render_settings.h"
#include "lab3d/experiments/kit/lab_event.h"
#include "models/experiment.h"
#include "models/lab_run.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace orva::core {
class AppLifecycle;
class TimerSource;
class Timer;
} // namespace orva::core
namespace orva::lab3d {
class OrbitCamera;
class Scene3D;
} // namespace orva::lab3d
namespace orva::experiments {
class LabExperiment;
}

namespace orva::features::lab {

class LabFrameTicker;
class LabRunRecorder;

enum class LabAnnouncementKind { event, step, finished };

struct LabAnnouncement {
    std::optional<experiments::LabEvent> event{};
    std::optional<int> step{};
    LabAnnouncementKind kind = LabAnnouncementKind::event;
    bool operator==(const LabAnnouncement&) const = default;
};

enum class LabSaveState { idle, saving, saved, queued, dropped };

class ExperimentController : public QObject {
    Q_OBJECT
public:
    using Micros = std::chrono::microseconds;

    // `timers` gives the 2 s announcement spacing and must outlive the controller.
    ExperimentController(models::ExperimentDetail detail,
                         std::unique_ptr<experiments::LabExperiment> experiment,
                         std::shared_ptr<const LabRunRecorder> recorder, core::TimerSource& timers);
    ~ExperimentController() override;

    // Server defaults that coerce override the experiment's own; unknown keys are ignored.
    static orva::Json effectiveDefaults(const experiments::LabExperiment& experiment,
                                        const orva::Json& detailParams);

    // Hosting.
    void bindVsync(QObject* owner);
    void unbindVsync(QObject* owner);
    QObject* vsyncOwner() const { return m_vsyncOwner; }
    bool isTicking() const;
    void setBrightness(lab3d::Brightness brightness);
    void wake();
    void onAppHidden() { pause(); }
    // Pauses whenever the application is hidden, while the subscription is kept.
    core::Subscription pauseWhenHidden(core::AppLifecycle& lifecycle);
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }
    void dispose();

    // Playback.
    void play();
    void pause();
    void togglePlay();
    void stepOnce();
    void cycleSpeed();
    void replay();
    void resetAll();
    void setParam(const QString& key, const orva::Json& value);
    void performAction(const QString& id);
    void scrubTo(double value);

    // The frame source's callback: the time since the ticker started.
    void onTick(Micros elapsed);

    // Read-only views.
    const models::ExperimentDetail& detail() const { return m_detail; }
    experiments::LabExperiment& experiment() const { return *m_experiment; }
    lab3d::Scene3D& scene() const { return *m_scene; }
    lab3d::OrbitCamera& camera() const { return *m_camera; }
    const lab3d::LabClock& clock() const { return m_clock; }
    lab3d::RenderStats& stats() { return m_stats; }
    const lab3d::LabRenderSettings& renderSettings() const { return m_renderSettings; }
    lab3d::MeshQuality quality() const { return m_quality; }
    lab3d::Brightness brightness() const { return m_brightness; }
    QList<experiments::LabEvent> eventLog() const { return m_events; }
    Micros playedDuration() const;
    bool playing() const { return m_playing; }
    bool finished() const { return m_finished; }
    bool disposed() const { return m_disposed; }
    int runId() const { return m_runId; }

    LabTickNotifier frameTick;
    LabTickNotifier uiTick;
    LabTickNotifier secondTick;
    LabValueNotifier<std::optional<experiments::LabEvent>> lastEvent;
    LabValueNotifier<LabSaveState> saveState{LabSaveState::idle};
    LabValueNotifier<std::optional<LabAnnouncement>> announcement;

Q_SIGNALS:
    // Play state, speed, run completion, quality and every discrete change.
    void changed();

private:
    void startRun();
    void rebuildScene();
    void afterDiscreteChange(double cosmeticDt = 0);
    bool checkFinished();
    void checkStep();
    void drainEvents();
    void announce(LabAnnouncement a);
    void flushAnnouncement();
    void ensureTicking();
    void dropTicker();
    bool needsTicking() const;
    void watchRenderCost();
    void upload(bool finished, std::optional<models::LabRunUpload> played = std::nullopt);
    void abandonRun(std::optional<models::LabRunUpload> played = std::nullopt);
    bool abandonUploadDue() const;
    bool isLive(const QString& key) const;

    models::ExperimentDetail m_detail;
    std::shared_ptr<const LabRunRecorder> m_recorder;
    std::unique_ptr<experiments::LabExperiment> m_experiment;
    std::unique_ptr<lab3d::Scene3D> m_scene;
    std::unique_ptr<lab3d::OrbitCamera> m_camera;
    lab3d::LabClock m_clock;
    lab3d::RenderStats m_stats;
    lab3d::MeshQuality m_quality = lab3d::MeshQuality::high;
    lab3d::LabRenderSettings m_renderSettings{};
    bool m_reduceMotion = false;
    lab3d::Brightness m_brightness = lab3d::Brightness::light;
    QObject* m_vsyncOwner = nullptr; // identity only
    QMetaObject::Connection m_ownerGone;
    std::unique_ptr<LabFrameTicker> m_ticker;
    std::optional<Micros> m_lastElapsed;
    Micros m_uiMark{0};
    Micros m_secondMark{0};
    bool m_playing = false;
    bool m_finished = false;
    double m_playedSeconds = 0;
    double m_idleSeconds = 0;
    bool m_sceneAnimated = false; // the last ticked frame stepped or animated the scene
    int m_lastStep = 0;
    int m_runId = 0;
    bool m_uploaded = false;
    double m_avgRenderMs = 0;
    int m_slowFrames = 0;
    bool m_qualityDropped = false;
    std::unique_ptr<core::Timer> m_announceTimer;
    std::optional<LabAnnouncement> m_pendingAnnouncement;
    QList<experiments::LabEvent> m_events;
    bool m_disposed = false;
    // Ends with the controller: a late upload answer touches nothing.
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
