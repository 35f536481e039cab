#pragma once
// A lesson's video on the reader's first page: a poster with a play disc, resume and duration
// chips, or a message when the video cannot start; after play the web player takes its place,
// and while it plays the watched time goes to the progress overlay. A player failure covers
// the player with a retry (and, for a video of the service, a way to watch it outside).

#include "core/async/lifetime.h"
#include "features/lesson/video/video_progress_recorder.h"
#include "models/lesson.h"
#include "platform/web/web_video_page.h"
#include "ui/web/web_video_player.h"
#include "ui/widgets/live_change.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

namespace orva::ui {
struct ScreenContext;
}
namespace orva::providers {
class ProgressOverlayNotifier;
}
namespace orva::state {
template <class N> class NotifierHandle;
}

namespace orva::features::lesson {

class VideoPoster;

class LessonVideoPlayer : public QWidget {
public:
    // `resumeSeconds`: where the pupil left the video (0: from the start).
    LessonVideoPlayer(ui::ScreenContext& context, qint64 lessonId, models::LessonVideo video,
                      int resumeSeconds, QWidget* parent = nullptr);
    ~LessonVideoPlayer() override;

    // The address to play: the watch page for a video of the service with an id, else the
    // video's own http or https address; none for no provider, an unknown one, or any other
    // address.
    static std::optional<QUrl> sourceUri(const models::LessonVideo& video,
                                         const ui::VideoServiceSettings& settings = {});

    std::optional<QUrl> source() const { return m_source; }
    bool isStarted() const { return m_started; }
    bool hasError() const { return m_error; }
    int generation() const { return m_generation; }
    // The poster while it is shown, else null.
    VideoPoster* poster() const { return m_poster; }
    // The player (or its still stand-in) while it is shown, else null.
    QWidget* player() const { return m_player; }
    // The failure cover while it is shown, else null.
    QWidget* errorView() const { return m_errorView; }
    const VideoProgressRecorder* recorder() const { return m_recorder.get(); }

    // Starts the player, unless started already.
    void play();
    // A fresh player after a failure, with a fresh recorder.
    void retry();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    std::optional<ui::LiveText> message() const;
    QString posterLabel() const;
    QWidget* buildPlayer();
    void onWebSample(int generation, platform::VideoSample sample);
    void onEnded(int generation);
    void onError(int generation);
    void saveProgress(models::LessonProgressUpdate update);
    void detach();
    void place();

    ui::ScreenContext& m_context;
    qint64 m_lessonId;
    models::LessonVideo m_video;
    int m_resume;
    std::optional<QUrl> m_source;
    std::optional<QString> m_resumeTime;   // "mm:ss"
    std::optional<QString> m_durationText; // "mm:ss"
    bool m_online = true;
    bool m_fake = false;
    bool m_started = false;
    bool m_error = false;
    int m_generation = 0;
    std::optional<platform::VideoSample> m_latest;
    std::unique_ptr<VideoProgressRecorder> m_recorder;
    // Read once; shared with the saves still running when the card has closed.
    std::shared_ptr<state::NotifierHandle<providers::ProgressOverlayNotifier>> m_overlay;
    std::optional<QString> m_posterMessage; // the message key of the poster shown
    VideoPoster* m_poster = nullptr;
    QWidget* m_player = nullptr;
    int m_playerGeneration = -1;
    QWidget* m_errorView = nullptr;
    core::Lifetime m_lifetime;
};

// Fixed cards for the screen catalogue, by state name: "play", "resume" (with a duration) and
// "unsupported". The offline poster is the "play" card while the network status is offline.
struct LessonVideoSample {
    QString state;
    qint64 lessonId = 0;
    models::LessonVideo video;
    int resumeSeconds = 0;
};
QList<LessonVideoSample> lessonVideoSamples();

} // namespace orva::features::lesson
