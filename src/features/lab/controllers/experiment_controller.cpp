/*
 * Runs one lab experiment: it owns the simulation, its scene and its camera, moves them on frame
 * ticks or user commands, and tells the screen what changed. While playing, onTick advances the
 * clock and the scene; discrete commands such as a parameter change or a scrub go through
 * afterDiscreteChange instead, so they show even with no ticker running. Each run has an id and is
 * uploaded at most once, either when it finishes or when it is abandoned after enough play.
 * Commands that start a new run must call abandonRun before resetting the experiment, because the
 * upload is made from the experiment's current state.
 */
#include "features/lab/controllers/experiment_controller.h"

#include "core/async/app_lifecycle.h"
#include "core/feedback/haptics.h"
#include "core/time/clock.h"
#include "features/lab/controllers/lab_frame_ticker.h"
#include "features/lab/controllers/lab_run_recorder.h"
#include "lab3d/engine/light.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <algorithm>
#include <array>

namespace orva::features::lab {

namespace {

using namespace std::chrono_literals;
using experiments::LabEventLevel;

// Kept in the order cycleSpeed steps through; after the last entry it returns to the first.
constexpr std::array<double, 5> kLabSpeeds{0.25, 0.5, 1.0, 2.0, 4.0};
constexpr int kLabEventLogSize = 10;
constexpr auto kLabAnnounceGap = 2000ms;
constexpr double kLabSlowFrameMs = 10;
constexpr int kLabSlowFramesToDrop = 60;
constexpr double kLabIdleAutoRotateSeconds = 3;

} // namespace

ExperimentController::ExperimentController(models::ExperimentDetail detail,
                                           std::unique_ptr<experiments::LabExperiment> experiment,
                                           std::shared_ptr<const LabRunRecorder> recorder,
                                           core::TimerSource& timers)
    : m_detail(std::move(detail))
    , m_recorder(std::move(recorder))
    , m_experiment(std::move(experiment))
    , m_scene(std::make_unique<lab3d::Scene3D>())
    , m_announceTimer(std::make_unique<core::Timer>(timers)) {
    // Parameters go in before the reset, and both before the scene is built and the camera preset
    // is read, so that these reflect the effective defaults.
    m_experiment->applyParams(effectiveDefaults(*m_experiment, m_detail.defaultParams));
    m_experiment->reset();
    rebuildScene();
    m_camera = std::make_unique<lab3d::OrbitCamera>(m_experiment->cameraPreset());
    // Recorded before the first afterDiscreteChange, so that the opening step is not announced as
    // a change.
    m_lastStep = m_experiment->currentStep();
    startRun();
    afterDiscreteChange();
}

ExperimentController::~ExperimentController() {
    if (!m_disposed)
        dispose();
}

// Goes through the experiment's own parameters, so keys it does not declare are left out. A
// declared key that is absent, or whose value cannot be coerced, takes the parameter's default,
// and the result holds a value for each declared key.
orva::Json ExperimentController::effectiveDefaults(const experiments::LabExperiment& experiment,
                                                   const orva::Json& detailParams) {
    orva::Json out = orva::Json::object();
    for (const auto& param : experiment.params()) {
        const std::string key = param.key.toStdString();
        std::optional<experiments::LabValue> value;
        if (detailParams.is_object() && detailParams.contains(key))
            value = param.coerce(detailParams.at(key));
        out[key] = experiments::labValueToJson(value.value_or(param.defaultValue));
    }
    return out;
}

// --- Hosting -------------------------------------------------------------------------------

void ExperimentController::bindVsync(QObject* owner) {
    if (m_disposed || !owner || m_vsyncOwner == owner)
        return;
    // A different owner takes over from the one before: its ticker and destroyed connection must
    // go first, or the old screen's end would drop the new ticker.
    dropTicker();
    m_vsyncOwner = owner;
    // A screen that goes without unbinding takes its ticker with it.
    m_ownerGone = connect(owner, &QObject::destroyed, this, [this] { dropTicker(); });
    m_ticker = std::make_unique<LabFrameTicker>([this](Micros elapsed) { onTick(elapsed); });
    m_lastElapsed.reset();
    if (needsTicking())
        m_ticker->start();
}

// Only the present owner can unbind. When a new screen binds before the old one lets go, the old
// one's late call changes nothing.
void ExperimentController::unbindVsync(QObject* owner) {
    if (owner && owner == m_vsyncOwner)
        dropTicker();
}

void ExperimentController::dropTicker() {
    QObject::disconnect(m_ownerGone);
    m_ticker.reset();
    m_vsyncOwner = nullptr;
}

bool ExperimentController::isTicking() const {
    return m_ticker && m_ticker->isRunning();
}

void ExperimentController::setBrightness(lab3d::Brightness brightness) {
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    experiments::LabKit::applyBrightness(*m_scene, brightness);
    // Asks for a redraw explicitly, since the ticker may be stopped.
    frameTick.bump();
}

void ExperimentController::wake() {
    // Auto-rotation has to wait out the full idle time again after this.
    m_idleSeconds = 0;
    ensureTicking();
}

core::Subscription ExperimentController::pauseWhenHidden(core::AppLifecycle& lifecycle) {
    return lifecycle.listen(m_lifetime.bind([this](core::AppLifecycleState state) {
        if (state == core::AppLifecycleState::hidden)
            onAppHidden();
    }));
}

void ExperimentController::dispose() {
    if (m_disposed)
        return;
    // Has to precede the disposed flag and the teardown, as the last run may still be due for
    // upload and is read from the live experiment.
    abandonRun();
    m_disposed = true;
    m_announceTimer->cancel();
    dropTicker();
}

// --- Playback ------------------------------------------------------------------------------

void ExperimentController::play() {
    if (m_playing || m_disposed || m_experiment->isRunComplete())
        return;
    m_playing = true;
    // Does nothing without a bound ticker; bindVsync then starts one itself, because m_playing
    // makes needsTicking true.
    ensureTicking();
    uiTick.bump();
    Q_EMIT changed();
}

void ExperimentController::pause() {
    if (!m_playing)
        return;
    // The ticker is not stopped here: the next onTick draws the settling frame and stops it if the
    // camera needs no more frames.
    m_playing = false;
    uiTick.bump();
    Q_EMIT changed();
}

void ExperimentController::togglePlay() {
    if (m_experiment->isRunComplete()) {
        // replay leaves the new run paused, so play has to follow. A run that is complete would be
        // refused by play.
        replay();
        play();
    } else if (m_playing) {
        pause();
    } else {
        play();
    }
}

void ExperimentController::stepOnce() {
    if (m_playing || m_experiment->isRunComplete())
        return;
    m_clock.stepOnce(*m_experiment);
    // The simulation has moved one step; the 0.1 is only the time handed to updateScene.
    afterDiscreteChange(0.1);
}

void ExperimentController::cycleSpeed() {
    const auto it = std::find(kLabSpeeds.begin(), kLabSpeeds.end(), m_clock.speed);
    // A speed not in the table falls back to the first entry, as does the step after 4.0.
    m_clock.speed =
        (it == kLabSpeeds.end() || it + 1 == kLabSpeeds.end()) ? kLabSpeeds.front() : *(it + 1);
    uiTick.bump();
    Q_EMIT changed();
}

// Starts the run over with the present parameters, speed and camera; resetAll also puts those
// three back.
void ExperimentController::replay() {
    abandonRun();
    m_playing = false;
    m_experiment->reset();
    if (m_experiment->needsRebuild())
        rebuildScene();
    m_clock.reset();
    startRun();
    afterDiscreteChange();
}

void ExperimentController::resetAll() {
    abandonRun();
    m_playing = false;
    m_experiment->applyParams(effectiveDefaults(*m_experiment, m_detail.defaultParams));
    m_experiment->reset();
    if (m_experiment->needsRebuild())
        rebuildScene();
    m_clock.reset();
    m_clock.speed = 1.0;
    m_camera->retarget(m_experiment->cameraPreset(), false);
    startRun();
    ensureTicking();
    afterDiscreteChange();
}

void ExperimentController::setParam(const QString& key, const orva::Json& value) {
    // A parameter that is not live may restart the run, and by then applyParams has changed the
    // experiment. The upload is therefore prepared first, so that it describes the run as it was
    // played.
    std::optional<models::LabRunUpload> prepared;
    if (abandonUploadDue() && !isLive(key))
        prepared = LabRunRecorder::uploadOf(*m_experiment, playedDuration());
    orva::Json one = orva::Json::object();
    one[key.toStdString()] = value;
    // Nothing was applied, so the run goes on and the prepared upload is thrown away.
    if (m_experiment->applyParams(one).isEmpty())
        return;
    // A restart leaves the new run paused at its beginning. Without one, the run continues under
    // the changed parameter.
    if (m_experiment->needsRestart()) {
        abandonRun(std::move(prepared));
        m_playing = false;
        m_experiment->reset();
        m_clock.reset();
        startRun();
        m_camera->retarget(m_experiment->cameraPreset(), true);
        ensureTicking();
    }
    if (m_experiment->needsRebuild())
        rebuildScene();
    afterDiscreteChange();
}

void ExperimentController::performAction(const QString& id) {
    m_experiment->performAction(id);
    afterDiscreteChange();
}

void ExperimentController::scrubTo(double value) {
    m_playing = false;
    m_experiment->scrubTo(value);
    afterDiscreteChange();
}

ExperimentController::Micros ExperimentController::playedDuration() const {
    // Seconds to microseconds, rounded: 1.5 s becomes 1,500,000.
    return Micros(std::llround(m_playedSeconds * 1'000'000));
}

// --- Runs ----------------------------------------------------------------------------------

void ExperimentController::startRun() {
    // A save still under way for the run before carries the old id, so its result cannot alter the
    // new run's saveState.
    ++m_runId;
    m_uploaded = false;
    m_finished = false;
    m_playedSeconds = 0;
    m_events.clear();
    lastEvent.set(std::nullopt);
    saveState.set(LabSaveState::idle);
}

void ExperimentController::rebuildScene() {
    m_scene->clear();
    m_scene->stage = m_experiment->stage();
    m_scene->lights = lab3d::LightRig::studio();
    m_experiment->buildScene(*m_scene, m_quality);
    // The lights and objects were just replaced, so the current brightness has to be applied
    // again, after buildScene.
    experiments::LabKit::applyBrightness(*m_scene, m_brightness);
    m_experiment->updateScene(0);
}

// The common end of every discrete command. The scene is updated first so that listeners woken by
// the ticks see the new state, and the finish is checked before events are drained. The ticks are
// bumped unconditionally, without onTick's rate limits.
void ExperimentController::afterDiscreteChange(double cosmeticDt) {
    if (m_disposed)
        return;
    m_experiment->updateScene(cosmeticDt);
    checkFinished();
    drainEvents();
    frameTick.bump();
    uiTick.bump();
    secondTick.bump();
    checkStep();
    Q_EMIT changed();
}

// Returns true once per run, at the moment the finish is first seen; m_finished blocks repeats
// until startRun clears it.
bool ExperimentController::checkFinished() {
    if (m_finished || !m_experiment->isFinished())
        return false;
    m_finished = true;
    core::Haptics::medium();
    announce({.kind = LabAnnouncementKind::finished});
    upload(true);
    return true;
}

void ExperimentController::checkStep() {
    const int step = m_experiment->currentStep();
    if (step == m_lastStep)
        return;
    m_lastStep = step;
    announce({.step = step, .kind = LabAnnouncementKind::step});
}

void ExperimentController::drainEvents() {
    for (auto& event : m_experiment->drainEvents()) {
        // The newest event stands first, and the oldest is dropped beyond ten.
        m_events.prepend(event);
        if (m_events.size() > kLabEventLogSize)
            m_events.removeLast();
        lastEvent.set(event, true);
        if (event.level == LabEventLevel::success)
            core::Haptics::light();
        // Info events stay in the log without being announced, and the "finished" event is skipped
        // because checkFinished makes that announcement.
        if (event.level == LabEventLevel::info || event.id == QLatin1String("finished"))
            continue;
        announce({.event = event, .kind = LabAnnouncementKind::event});
    }
}

// Keeps announcements at least two seconds apart. The first goes out at once; later ones share a
// single slot where the newest wins. With calls at 0, 0.5 and 1.2 s, the first is published at 0,
// the third at about 2 s and the second not at all.
void ExperimentController::announce(LabAnnouncement a) {
    if (m_announceTimer->isActive()) {
        m_pendingAnnouncement = std::move(a);
        return;
    }
    announcement.set(std::move(a), true);
    m_announceTimer->start(kLabAnnounceGap, [this] { flushAnnouncement(); });
}

void ExperimentController::flushAnnouncement() {
    auto next = std::exchange(m_pendingAnnouncement, std::nullopt);
    // With nothing waiting the timer is not started again, so the next announce goes out
    // immediately.
    if (!next || m_disposed)
        return;
    announcement.set(std::move(*next), true);
    m_announceTimer->start(kLabAnnounceGap, [this] { flushAnnouncement(); });
}

void ExperimentController::upload(bool finished, std::optional<models::LabRunUpload> played) {
    if (m_uploaded)
        return;
    // A finished run is uploaded whatever its length; an abandoned one only after enough played
    // time. Returning before the flag is set leaves a short run free to be uploaded later.
    if (!finished && !LabRunRecorder::worthUploading(playedDuration()))
        return;
    m_uploaded = true;
    const int runId = m_runId;
    models::LabRunUpload body =
        played ? std::move(*played) : LabRunRecorder::uploadOf(*m_experiment, playedDuration());
    if (finished)
        saveState.set(LabSaveState::saving);
    m_lifetime.track(m_recorder->save(m_detail.slug, std::move(body)),
                     [this, finished, runId](LabRunSaveStatus status) {
                         // An abandoned run is saved without feedback. For a finished one the
                         // status counts only while that run is still the current one.
                         if (!finished || m_disposed || runId != m_runId)
                             return;
                         saveState.set(status == LabRunSaveStatus::saved ? LabSaveState::saved
                                       : status == LabRunSaveStatus::queued
                                           ? LabSaveState::queued
                                           : LabSaveState::dropped);
                     });
}

void ExperimentController::abandonRun(std::optional<models::LabRunUpload> played) {
    if (!m_finished)
        upload(false, std::move(played));
}

// Repeats the conditions of upload for an abandoned run, so that setParam prepares a body only
// when it could be used.
bool ExperimentController::abandonUploadDue() const {
    return !m_finished && !m_uploaded && LabRunRecorder::worthUploading(playedDuration());
}

bool ExperimentController::isLive(const QString& key) const {
    for (const auto& param : m_experiment->params())
        if (param.key == key)
            return param.live;
    return true;
}

// --- Frames --------------------------------------------------------------------------------

bool ExperimentController::needsTicking() const {
    if (m_playing || m_camera->hasTween() || m_camera->yawVelocity() != 0 ||
        m_camera->pitchVelocity() != 0)
        return true;
    // An auto-rotating preset needs frames even before the user is idle, because the idle time
    // itself is counted in onTick.
    return m_camera->preset().autoRotateDegPerSec > 0 && !m_reduceMotion;
}

void ExperimentController::ensureTicking() {
    if (!m_ticker || m_ticker->isRunning() || !needsTicking())
        return;
    // Forgets the last frame, so the time spent stopped is not taken as one long frame.
    m_lastElapsed.reset();
    m_ticker->start();
}

void ExperimentController::watchRenderCost() {
    if (m_qualityDropped || m_stats.triangles == 0)
        return;
    const double cost = m_stats.buildMs + m_stats.sortMs;
    // A running average in which a new frame weighs a tenth; the first cost seeds it. From 8 ms, a
    // frame of 30 ms gives 7.2 + 3 = 10.2, which counts as slow.
    m_avgRenderMs = m_avgRenderMs == 0 ? cost : m_avgRenderMs * 0.9 + cost * 0.1;
    // One average at or below the limit starts the count over, so it takes 60 slow frames in a row
    // to drop.
    m_slowFrames = m_avgRenderMs > kLabSlowFrameMs ? m_slowFrames + 1 : 0;
    if (m_slowFrames < kLabSlowFramesToDrop)
        return;
    // The drop happens once and is not undone, and the scene is rebuilt because mesh quality is
    // fixed when it is built.
    m_qualityDropped = true;
    m_quality = lab3d::MeshQuality::low;
    m_renderSettings = m_renderSettings.copyWith({.quality = lab3d::MeshQuality::low});
    rebuildScene();
    Q_EMIT changed();
}

void ExperimentController::onTick(Micros elapsed) {
    if (m_disposed)
        return;
    const auto previous = std::exchange(m_lastElapsed, elapsed);
    // The first tick after a start has no earlier frame to measure from; it only sets the marks.
    if (!previous) {
        m_uiMark = elapsed;
        m_secondMark = elapsed;
        return;
    }
    // The cap makes a stalled frame slow the experiment down instead of making it jump ahead.
    const double dt =
        std::min(double((elapsed - *previous).count()) / 1e6, lab3d::LabClock::maxFrameSeconds);
    if (!(dt > 0))
        return;
    m_idleSeconds += dt;
    watchRenderCost();
    int steps = 0;
    if (m_playing) {
        m_playedSeconds += dt;
        steps = m_clock.advance(*m_experiment, dt);
        if (m_experiment->isRunComplete())
            m_playing = false;
        if (checkFinished() || m_experiment->isRunComplete())
            Q_EMIT changed();
    }
    const bool cameraMoved =
        m_camera->tick(m_reduceMotion, m_idleSeconds >= kLabIdleAutoRotateSeconds, dt);
    // If the run completes in this very frame m_playing is already false, but the steps taken
    // still have to be shown as motion.
    const bool animating = m_playing || steps > 0;
    m_experiment->updateScene(animating ? dt : 0);
    drainEvents();
    // A frame that moves nothing is not drawn: an auto-rotating scene ticks while it waits for
    // the user to go idle. The frame after the run stops is still drawn, as it settles the scene.
    if (animating || cameraMoved || m_sceneAnimated)
        frameTick.bump();
    m_sceneAnimated = animating;
    const bool idle = !needsTicking();
    // Limits uiTick to about ten a second and secondTick to about one. When the ticker is about to
    // stop, both are bumped regardless, so that the readouts do not stay on an older value.
    if (idle || elapsed - m_uiMark >= 100ms) {
        m_uiMark = elapsed;
        uiTick.bump();
        if (idle || elapsed - m_secondMark >= 1s) {
            m_secondMark = elapsed;
            secondTick.bump();
        }
        checkStep();
    }
    if (idle && m_ticker)
        m_ticker->stop();
}

} // namespace orva::features::lab
