#pragma once
// The player of one lesson video: writes its page (the service's player for a video of the
// service, else the browser's video element), serves it on the loopback server, shows it in
// the web view and hands on what the page reports. One view prepares and serves one page, and
// gives it back when it closes.

#include "core/async/lifetime.h"
#include "models/lesson.h"
#include "platform/web/web_video_page.h"
#include "ui/web/lesson_web.h"
#include "ui/web/web_video_player.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orva::ui {

struct ScreenContext;
class SpinnerClock;
struct ServedVideoPage;

// Pages of kind "v" on the process's loopback server.
class LoopbackVideoPageServer final : public LessonPageServer {
public:
    QCoro::Task<QUrl> serve(QString html) override;
    void release(const QUrl& address) override;
};
extern const state::Provider<std::shared_ptr<LessonPageServer>> videoPageServerProvider;

// Builds the web view of a served video page. Links away from the page go to the external
// opener.
using VideoPageBuilder =
    std::function<QWidget*(const LessonPageLoad& load, platform::VideoPageCallbacks callbacks)>;
extern const state::Provider<VideoPageBuilder> videoPageBuilderProvider;

// The page a video gets: the service's player when the video is the service's and an id is
// found, else the video element on `source`. A negative start counts as 0.
QString videoPageFor(const models::LessonVideo& video, const QUrl& source, int start,
                     const VideoServiceSettings& settings);

class WebVideoView : public QWidget {
public:
    enum class Phase { preparing, failed, ready };

    // `callbacks` run only while the view lives.
    WebVideoView(ScreenContext& context, models::LessonVideo video, QUrl source, int start,
                 platform::VideoPageCallbacks callbacks, QWidget* parent = nullptr);
    ~WebVideoView() override;

    Phase phase() const { return m_phase; }
    // The served page's address; none until served.
    std::optional<QUrl> address() const;
    QWidget* pageView() const { return m_page; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void prepare();
    void onReady(const LessonPageLoad& load);
    void onFailed();

    ScreenContext& m_context;
    models::LessonVideo m_video;
    QUrl m_source;
    int m_start;
    platform::VideoPageCallbacks m_callbacks;
    Phase m_phase = Phase::preparing;
    bool m_started = false;
    std::shared_ptr<ServedVideoPage> m_served;
    QWidget* m_page = nullptr;
    SpinnerClock* m_spinner;
    core::Lifetime m_lifetime;
};

} // namespace orva::ui
