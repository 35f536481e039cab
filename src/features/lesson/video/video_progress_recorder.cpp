/*
 * Reads the video's position on a repeating timer and passes it on when it has moved. The timer
 * ticks, outside calls and the disposal share one path, flush(), which drops repeats by comparing
 * with the last reported second. complete() writes that same memory, so a closing flush within the
 * same second adds no second report.
 */
#include "features/lesson/video/video_progress_recorder.h"

#include <algorithm>
#include <cmath>

namespace orva::features::lesson {

VideoProgressRecorder::VideoProgressRecorder(Read read, Save save, core::TimerSource& timers,
                                             core::Millis interval)
    : m_read(std::move(read))
    , m_save(std::move(save))
    , m_interval(interval)
    , m_timer(timers) {}

void VideoProgressRecorder::start() {
    if (m_disposed || m_timer.isActive())
        return;
    m_timer.start(m_interval, [this] { tick(); });
}

void VideoProgressRecorder::tick() {
    // Periodic: the next tick is due before this one reports.
    m_timer.start(m_interval, [this] { tick(); });
    flush();
}

void VideoProgressRecorder::flush() {
    const std::optional<platform::VideoSample> sample = m_read();
    if (!sample)
        return;
    // Whole seconds, cut off: 59,999 ms counts as 59, and a position under 1,000 ms is not
    // reported.
    const qint64 seconds = sample->position.count() / 1000;
    if (seconds <= 0 || seconds == m_lastSeconds)
        return;
    m_lastSeconds = seconds;
    const std::optional<qint64> percent = percentOf(*sample);
    // With an unknown duration there is no percentage, so a flush cannot complete the lesson and
    // that is left to complete().
    const bool completed = percent && *percent >= completedPercent;
    if (completed)
        m_completed = true;
    m_save(models::LessonProgressUpdate{seconds, percent, completed});
}

void VideoProgressRecorder::complete() {
    if (m_completed)
        return;
    m_completed = true;
    // The end is reported even without a sample; the seconds are then none.
    const std::optional<platform::VideoSample> sample = m_read();
    std::optional<qint64> seconds;
    if (sample)
        seconds = sample->position.count() / 1000;
    m_lastSeconds = seconds;
    m_save(models::LessonProgressUpdate{seconds, 100, true});
}

void VideoProgressRecorder::dispose() {
    if (m_disposed)
        return;
    m_timer.cancel();
    flush();
    m_disposed = true;
}

std::optional<qint64> VideoProgressRecorder::percentOf(const platform::VideoSample& sample) {
    const qint64 total = sample.duration.count();
    if (total <= 0)
        return std::nullopt;
    // 537,000 of 600,000 ms is 89.5, which rounds to 90 and so counts as completed. The clamp
    // keeps a position past the end at 100.
    const double share = double(sample.position.count()) * 100.0 / double(total);
    return std::clamp<qint64>(std::llround(share), 0, 100);
}

} // namespace orva::features::lesson
