#pragma once
// Turns a playing video's samples into lesson progress: the watched time and percentage every
// interval while the position moves, completion from 90 %, 100 % at the end unless completion
// went before, and a last report when it is disposed.

#include "core/time/clock.h"
#include "models/lesson.h"
#include "platform/web/web_video_page.h"

#include <functional>
#include <optional>

namespace orva::features::lesson {

class VideoProgressRecorder {
public:
    using Read = std::function<std::optional<platform::VideoSample>()>;
    // Not waited for: what a save does afterwards is the overlay's business.
    using Save = std::function<void(models::LessonProgressUpdate)>;

    static constexpr core::Millis defaultInterval{15000};
    static constexpr qint64 completedPercent = 90;

    VideoProgressRecorder(Read read, Save save, core::TimerSource& timers,
                          core::Millis interval = defaultInterval);
    VideoProgressRecorder(const VideoProgressRecorder&) = delete;
    VideoProgressRecorder& operator=(const VideoProgressRecorder&) = delete;

    // Reports every interval from now on; nothing once disposed or while already running.
    void start();
    // Reports the latest position when it is a whole second past 0 and differs from the last.
    void flush();
    // The video ended: 100 % and completed, unless completion was reported before.
    void complete();
    // Stops the ticks and reports once more; once only.
    void dispose();

    // The position's share of the duration in whole percent (halves up), 0..100; none when
    // the duration is not known.
    static std::optional<qint64> percentOf(const platform::VideoSample& sample);

    bool isRunning() const { return m_timer.isActive(); }
    bool isCompleted() const { return m_completed; }
    bool isDisposed() const { return m_disposed; }

private:
    void tick();

    Read m_read;
    Save m_save;
    core::Millis m_interval;
    core::Timer m_timer;
    std::optional<qint64> m_lastSeconds;
    bool m_completed = false;
    bool m_disposed = false;
};

} // namespace orva::features::lesson
