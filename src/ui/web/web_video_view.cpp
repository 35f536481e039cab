/*
 * Shows a lesson's video as a web page inside a widget. The first show event starts prepare(),
 * which writes the HTML and runs servePage(); that waits for the environment, serves the page and
 * ends in onReady(), which inserts the page widget, or in onFailed(). The phase decides whether
 * the spinner is painted. The view and the coroutine share a ServedVideoPage, so the address is
 * released whichever of them finishes last, and m_lifetime keeps late results from reaching a
 * destroyed view.
 */
#include "ui/web/web_video_view.h"

#include "core/async/cancel_scope.h"
#include "core/async/post_frame.h"
#include "core/web/loopback_pages.h"
#include "platform/web/web_engine.h"
#include "state/provider_container.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace orva::ui {

namespace {

constexpr qreal spinnerSide = 36;
constexpr qreal spinnerStroke = 3.5;

// Nobody awaits this task, so a failure to open the link ends here.
QCoro::Task<void> openVideoLinkOutside(ExternalUrlOpener opener, QUrl url) {
    try {
        co_await opener(std::move(url));
    } catch (...) {
    }
}

} // namespace

// The page one view served: given back when the view closes, also when serving ends after.
struct ServedVideoPage {
    // Held here and not only by the view, so the coroutine can still release the page after the
    // view has gone.
    std::shared_ptr<LessonPageServer> server;
    bool alive = true;
    std::optional<QUrl> address;
};

namespace {

// Capture-less: what it needs comes as parameters, kept by the coroutine frame.
template <class EnvironmentFuture>
QCoro::Task<LessonPageLoad> servePage(EnvironmentFuture environment,
                                      std::shared_ptr<ServedVideoPage> served, QString html) {
    // Awaited before serving, so a failed environment leaves no page behind to release.
    std::shared_ptr<platform::WebViewEnvironment> made = co_await environment;
    const QUrl address = co_await served->server->serve(std::move(html));
    // The view closed during a wait, and its destructor found no address to release. The exception
    // keeps the load from counting as ready.
    if (!served->alive) {
        served->server->release(address);
        throw core::CancelledError();
    }
    served->address = address;
    co_return LessonPageLoad{address, std::move(made)};
}

} // namespace

QCoro::Task<QUrl> LoopbackVideoPageServer::serve(QString html) {
    co_return co_await core::LoopbackPages::instance().serve(std::move(html), QStringLiteral("v"));
}

void LoopbackVideoPageServer::release(const QUrl& address) {
    core::LoopbackPages::instance().release(address);
}

const state::Provider<std::shared_ptr<LessonPageServer>>
    videoPageServerProvider([](state::Ref&) -> std::shared_ptr<LessonPageServer> {
        return std::make_shared<LoopbackVideoPageServer>();
    });

const state::Provider<VideoPageBuilder> videoPageBuilderProvider([](state::Ref& ref) {
    const ExternalUrlOpener opener = ref.watch(externalUrlOpenerProvider);
    return VideoPageBuilder(
        [opener](const LessonPageLoad& load, platform::VideoPageCallbacks callbacks) -> QWidget* {
            const platform::WebEngineApi* engine = platform::webEngine();
            if (!engine) {
                // Without an engine the video cannot play: its owner hears of a failure.
                auto* area = new QWidget;
                // Posted, so the owner is called after this function has returned, and not at all
                // if the area is deleted first.
                if (callbacks.onError)
                    QTimer::singleShot(0, area, std::move(callbacks.onError));
                return area;
            }
            return engine->makeVideoPage(
                load.address, load.environment, std::move(callbacks),
                [opener](QUrl url) { openVideoLinkOutside(opener, std::move(url)); }, nullptr);
        });
});

// A negative start counts as 0. An id is looked for only when the provider is youtube; other
// videos go to the file page whatever their address looks like.
QString videoPageFor(const models::LessonVideo& video, const QUrl& source, int start,
                     const VideoServiceSettings& settings) {
    const int from = std::max(0, start);
    std::optional<QString> id;
    if (video.provider == models::VideoProvider::youtube)
        id = WebVideoPlayer::youtubeIdOf(video, settings);
    // A video of the service whose id cannot be found is tried as a file on its address.
    return id ? WebVideoPlayer::youtubePage(*id, from, settings)
              : WebVideoPlayer::filePage(source, from);
}

WebVideoView::WebVideoView(ScreenContext& context, models::LessonVideo video, QUrl source,
                           int start, platform::VideoPageCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_video(std::move(video))
    , m_source(std::move(source))
    , m_start(start)
    , m_spinner(new SpinnerClock(this)) {
    // Nothing the page reports reaches the owner once this view has gone.
    m_callbacks.onSample =
        m_lifetime.bind([onSample = std::move(callbacks.onSample)](platform::VideoSample sample) {
            // The owner may leave a callback empty, so each wrapper tests it at the time of the
            // call.
            if (onSample)
                onSample(sample);
        });
    m_callbacks.onEnded = m_lifetime.bind([onEnded = std::move(callbacks.onEnded)] {
        if (onEnded)
            onEnded();
    });
    m_callbacks.onError = m_lifetime.bind([onError = std::move(callbacks.onError)] {
        if (onError)
            onError();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

WebVideoView::~WebVideoView() {
    // Ended first, so no bound callback runs during destruction. Then the page is released if its
    // address is known; otherwise `alive` tells servePage() to do it. A view that was never shown
    // has no m_served.
    m_lifetime.end();
    if (m_served) {
        m_served->alive = false;
        if (m_served->address)
            m_served->server->release(*m_served->address);
    }
}

// Empty before the first show, while the page is being prepared, and after a failure to serve it.
std::optional<QUrl> WebVideoView::address() const {
    return m_served ? m_served->address : std::nullopt;
}

void WebVideoView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears, but the page must be served only once.
    if (!m_started) {
        m_started = true;
        prepare();
    }
}

void WebVideoView::prepare() {
    auto& container = m_context.container;
    m_served = std::make_shared<ServedVideoPage>();
    // Kept with the page, so the server that served the address is also the one that releases it.
    m_served->server = container.read(videoPageServerProvider);
    const QString html =
        videoPageFor(m_video, m_source, m_start, container.read(videoServiceSettingsProvider));
    m_spinner->setRunning(true);
    auto environment = container.future(lessonWebViewEnvironmentProvider);
    // The first lambda refers to locals of this method, so it has to run before prepare() returns.
    // servePage() takes its arguments by value and does not depend on them afterwards.
    m_lifetime.track([&] { return servePage(std::move(environment), m_served, html); },
                     [this](const LessonPageLoad& load) { onReady(load); },
                     [this](std::exception_ptr) { onFailed(); });
}

void WebVideoView::onReady(const LessonPageLoad& load) {
    m_spinner->setRunning(false);
    m_phase = Phase::ready;
    const VideoPageBuilder build = m_context.container.read(videoPageBuilderProvider);
    // The callbacks are copied, as onFailed() uses the member too. The explicit show() is needed
    // because the parent is already visible.
    m_page = build(load, m_callbacks);
    layout()->addWidget(m_page);
    m_page->show();
    update();
}

// The exception itself is not passed on; the owner learns only that playing failed.
void WebVideoView::onFailed() {
    m_spinner->setRunning(false);
    m_phase = Phase::failed;
    update();
    // The empty area is drawn first; then the owner hears of it.
    m_context.frames.addPostFrameCallback(m_lifetime.bind([this] {
        if (m_callbacks.onError)
            m_callbacks.onError();
    }));
}

void WebVideoView::paintEvent(QPaintEvent*) {
    if (m_phase != Phase::preparing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the spinner: in a view of 400 by 300 the box starts at 182, 132.
    const QRectF box(QPointF(width() / 2.0 - spinnerSide / 2, height() / 2.0 - spinnerSide / 2),
                     QSizeF(spinnerSide, spinnerSide));
    paintSpinner(painter, box, themeOf(this).tokens->onBrand, spinnerStroke, m_spinner->phase());
}

void WebVideoView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The spinner's colour is looked up at each paint, so a repaint is enough to follow a new
    // theme.
    if (event->type() == QEvent::StyleChange)
        update();
}

} // namespace orva::ui
