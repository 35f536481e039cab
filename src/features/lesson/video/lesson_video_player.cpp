/*
 * Shows a lesson's video as one card whose parts are swapped by a single function, render(), from
 * the source, network, started and error state. Play puts the web player in the poster's place,
 * and a failure lays a cover over the player until a retry. Each player belongs to a generation
 * number, and callbacks of an older generation are dropped. The first sample of a player creates a
 * recorder, which reads the latest sample and hands its reports to the progress overlay. detach()
 * has to run before a player is given up, so that its last position is still reported.
 */
#include "features/lesson/video/lesson_video_player.h"

#include "core/format/numbers.h"
#include "features/lesson/video/video_poster.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/progress_overlay.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/web/web_video_view.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace orva::features::lesson {

namespace {

using OverlayHandle = state::NotifierHandle<providers::ProgressOverlayNotifier>;

constexpr qreal coverAlpha = 0.85;
constexpr qreal errorIconSize = 40;

// Capture-less: the handle keeps the overlay alive until the save is over, also after the
// card has closed.
QCoro::Task<void> sendProgress(std::shared_ptr<OverlayHandle> overlay, qint64 lessonId,
                               models::LessonProgressUpdate update) {
    co_await (*overlay)->save(lessonId, std::move(update));
}

// Opener and address are taken by value: the coroutine keeps its own copies while it waits, even
// if the card has gone.
QCoro::Task<void> openOutside(ui::ExternalUrlOpener opener, QUrl url) {
    co_await opener(std::move(url));
}

// Takes a shown part away. It may be the sender of the event being handled: it goes once
// the event is over.
template <class W> void retire(W*& widget) {
    // The pointer is taken by reference and cleared at once. place() then skips the part and
    // render() may build its successor while the old widget still waits for deletion.
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

// QUrl keeps schemes in lower case, so an address typed with HTTPS in capitals passes too.
bool isWebAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// The cover of a failed player: what happened, a retry, and for a video of the service the
// way to watch it outside the application.
class VideoErrorView : public QWidget {
public:
    // An empty onOutside leaves the second button out, and outsideButton() then stays null.
    VideoErrorView(std::function<void()> onRetry, std::function<void()> onOutside, QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("video-error"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
        column->setSpacing(ui::AppSpacing::md);
        // This stretch and the one at the end share the spare height, which keeps the content in
        // the middle.
        column->addStretch(1);
        column->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("error_outline")},
                                           errorIconSize,
                                           [](const ui::AppTheme& t) { return t.tokens->onBrand; }),
                          0, Qt::AlignHCenter);
        m_text = new ui::KitText(ui::LiveText("lesson.video.error"), [](const ui::AppTheme& t) {
            return t.text.bodyLarge.withColor(t.tokens->onBrand).withWeight(600);
        });
        m_text->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_text);
        auto* buttons = new QWidget;
        auto* row = new ui::WrapLayout(buttons, ui::AppSpacing::sm);
        row->setCentredRows(true);
        m_retry = button(ui::LiveText("common.retry"), true, std::move(onRetry));
        row->addWidget(m_retry);
        if (onOutside) {
            m_outside = button(ui::LiveText("lesson.video.youtube"), false, std::move(onOutside));
            row->addWidget(m_outside);
        }
        column->addWidget(buttons, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }

    ui::KitButton* retryButton() const { return m_retry; }
    ui::KitButton* outsideButton() const { return m_outside; }

protected:
    // The colour is asked from the theme at each paint, so a theme change needs no stored copy to
    // be renewed. At 0.85 the failed player still shows faintly through.
    void paintEvent(QPaintEvent*) override {
        QColor cover = ui::themeOf(this).scheme.primary;
        cover.setAlphaF(coverAlpha);
        QPainter(this).fillRect(rect(), cover);
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // A widget is shown again whenever its page comes back, but the failure is read out once
        // per cover. A failure after a retry builds a new cover and is announced again.
        if (m_announced)
            return;
        m_announced = true;
        ui::announce(this, l10n::Tr::tr(u"lesson.video.error"), layoutDirection());
    }

private:
    // Both kinds are recoloured to stand on the brand-coloured cover: the filled one is onBrand
    // with primary text, the outlined one has onBrand text and border and no background. The look
    // is a function of the theme, so the colours can be worked out again for another theme.
    static ui::KitButton* button(ui::LiveText label, bool filled, std::function<void()> onPress) {
        auto* b = new ui::KitButton(filled ? ui::ButtonKind::filled : ui::ButtonKind::outlined);
        b->setLook([filled](const ui::AppTheme& t) {
            ui::ButtonLook look =
                ui::buttonLookOf(filled ? ui::ButtonKind::filled : ui::ButtonKind::outlined, t);
            const QColor ink = t.tokens->onBrand;
            if (filled) {
                look.background = ink;
                look.foreground = t.scheme.primary;
                look.border.reset();
            } else {
                look.background.reset();
                look.foreground = ink;
                look.border = ui::BorderSide{ink, 1.5};
            }
            // Has to follow the branches above: they set the foreground that the text takes over.
            look.text = look.text.withColor(*look.foreground);
            return look;
        });
        b->setLabel(std::move(label));
        ui::useFocusKeys(b);
        QObject::connect(b, &QAbstractButton::clicked, b, [onPress = std::move(onPress)] {
            // The press replaces this cover: keep the call alive on a copy.
            const std::function<void()> run = onPress;
            run();
        });
        return b;
    }

    ui::KitText* m_text;
    ui::KitButton* m_retry = nullptr;
    ui::KitButton* m_outside = nullptr;
    bool m_announced = false;
};

} // namespace

// Works out the address without touching the card. For a video of the service, an id " ab1 " and a
// watch page with the query "v=old&hl=en" give "hl=en&v=ab1": the id is trimmed, the old v dropped
// and the rest of the query kept.
std::optional<QUrl> LessonVideoPlayer::sourceUri(const models::LessonVideo& video,
                                                 const ui::VideoServiceSettings& settings) {
    if (video.provider == models::VideoProvider::none ||
        video.provider == models::VideoProvider::unknown)
        return std::nullopt;
    const QString id = video.youtubeId.value_or(QString()).trimmed();
    // A blank id does not end the search: the video's own address below is tried instead.
    if (video.provider == models::VideoProvider::youtube && !id.isEmpty()) {
        QUrl watch(settings.watchPage);
        QUrlQuery query(watch);
        query.removeAllQueryItems(QStringLiteral("v"));
        // Encoded first, so that a sign such as & inside an id stays part of the value: "a&b" goes
        // in as "a%26b" and cannot begin another parameter.
        query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
        watch.setQuery(query);
        return watch;
    }
    // Strict parsing turns a malformed address into an invalid one instead of mending it. An
    // absent or blank address is invalid as well, so the check below covers both.
    const QUrl url(video.videoUrl.value_or(QString()).trimmed(), QUrl::StrictMode);
    // Only web addresses play: a file, script or custom address is not the lesson's to open.
    if (!url.isValid() || url.scheme().isEmpty() || !isWebAddress(url) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

LessonVideoPlayer::LessonVideoPlayer(ui::ScreenContext& context, qint64 lessonId,
                                     models::LessonVideo video, int resumeSeconds, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_lessonId(lessonId)
    , m_video(std::move(video))
    , m_resume(resumeSeconds) {
    setObjectName(QStringLiteral("lesson-video"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto& container = m_context.container;
    m_fake = container.read(providers::fakeMediaProvider);
    m_source = sourceUri(m_video, container.read(ui::videoServiceSettingsProvider));
    // Below one second there is nothing to resume or to state, so the text stays unset and its
    // chip is left out. A resume of 95 seconds stands for one minute 35, a duration of 754 for 12
    // minutes 34.
    if (m_resume >= 1)
        m_resumeTime = core::formatClock(std::chrono::seconds(m_resume));
    if (m_video.durationSeconds && *m_video.durationSeconds >= 1)
        m_durationText = core::formatClock(std::chrono::seconds(*m_video.durationSeconds));
    m_overlay = std::make_shared<OverlayHandle>(
        container.notifierHandle(providers::progressOverlayProvider));
    state::follow(m_lifetime, container, providers::networkStatusProvider,
                  [this](const providers::NetworkState& network) {
                      // Only a change of the online flag redraws the card; other news in the
                      // network state is ignored.
                      if (network.online == m_online)
                          return;
                      m_online = network.online;
                      render();
                  });
    // The follow above may already have rendered, if it reported an offline network at once.
    // Otherwise the flag kept its starting value and the first face is built here.
    if (!m_poster && !m_player)
        render();
}

LessonVideoPlayer::~LessonVideoPlayer() {
    // The last position goes out before anything else ends.
    detach();
    // The web player is a child and is deleted later, in QWidget's destructor, when the members of
    // this class are gone. Its bound callbacks have to be cut off before that.
    m_lifetime.end();
}

// Decides whether the video can be shown, and why not. A missing source comes before the network,
// since going online would not help it. An empty answer means that the poster can be played or
// that the player may be on screen.
std::optional<ui::LiveText> LessonVideoPlayer::message() const {
    if (!m_source)
        return ui::LiveText("lesson.video.unsupported");
    if (m_online || m_started)
        return std::nullopt;
    // Offline only keeps a video from starting; one that plays goes on.
    return ui::LiveText("lesson.video.offline");
}

// Builds the spoken label from the inside out: the time goes into the resume phrase, that into the
// play phrase, and the result into the phrase with the duration. Without a resume time or a
// duration that step is left out.
QString LessonVideoPlayer::posterLabel() const {
    QString label;
    if (m_resumeTime)
        label = l10n::Tr::tr(
            u"lesson.video.play_resume",
            {{QStringLiteral("resume"),
              l10n::Tr::tr(u"lesson.video.resume", {{QStringLiteral("time"), *m_resumeTime}})}});
    else
        label = l10n::Tr::tr(u"lesson.video.play");
    if (m_durationText)
        label = l10n::Tr::tr(
            u"lesson.video.with_duration",
            {{QStringLiteral("label"), label}, {QStringLiteral("duration"), *m_durationText}});
    return label;
}

// The started flag is not taken back, not even by a retry. Without a source it changes nothing on
// screen, as message() keeps the poster up.
void LessonVideoPlayer::play() {
    if (m_started)
        return;
    m_started = true;
    render();
}

// The order matters: the old recorder reports first, and the error is cleared before render(),
// which would otherwise cover the new player at once. Going from generation 0 to 1 makes render()
// replace the player, and a late sample tagged 0 no longer counts.
void LessonVideoPlayer::retry() {
    detach();
    m_error = false;
    ++m_generation;
    render();
}

// The recorder reads m_latest through its callback, so it is disposed of before the sample is
// cleared. Clearing it keeps the next player's recorder from starting at the old position. A
// second call finds no recorder and sends nothing.
void LessonVideoPlayer::detach() {
    if (m_recorder) {
        m_recorder->dispose(); // the last report
        m_recorder.reset();
    }
    m_latest.reset();
}

// Samples are stored here and the recorder fetches them, so each new sample simply replaces the
// last. As the recorder is created by the first sample, a player that never speaks records no
// progress.
void LessonVideoPlayer::onWebSample(int generation, platform::VideoSample sample) {
    // A player being replaced may still speak; only the current one counts.
    if (generation != m_generation)
        return;
    m_latest = sample;
    if (m_recorder)
        return;
    // The callbacks may hold a bare pointer to the card, because the card owns the recorder.
    // m_latest is already set, so the recorder finds a position from the start.
    m_recorder = std::make_unique<VideoProgressRecorder>(
        [this] { return m_latest; },
        [this](models::LessonProgressUpdate update) { saveProgress(std::move(update)); },
        *m_context.container.read(providers::clockProvider));
    m_recorder->start();
}

// An end without any earlier sample has no recorder, and nothing is completed.
void LessonVideoPlayer::onEnded(int generation) {
    if (generation == m_generation && m_recorder)
        m_recorder->complete();
}

// Further errors of the same player are dropped: the cover is up already, and only a retry clears
// the flag.
void LessonVideoPlayer::onError(int generation) {
    if (generation != m_generation || m_error)
        return;
    m_error = true;
    render();
}

// The coroutine gets its own share of the overlay handle, so it needs nothing of the card
// afterwards. A failed save ends in the empty handler and leaves the video alone.
void LessonVideoPlayer::saveProgress(models::LessonProgressUpdate update) {
    // Not waited for, and not ended with the card: a last report is sent as it closes.
    m_context.appLifetime.track(
        [&] { return sendProgress(m_overlay, m_lessonId, std::move(update)); }, [] {},
        [](std::exception_ptr) {});
}

// Called by render() only when there is a source, which is why m_source is dereferenced unchecked.
// The fake player is a bare widget without callbacks, so it gives no samples, no recorder and no
// errors.
QWidget* LessonVideoPlayer::buildPlayer() {
    if (m_fake) {
        auto* still = new QWidget(this);
        still->setObjectName(QStringLiteral("video-player"));
        return still;
    }
    // Copied into each callback: reading m_generation when the callback runs would give the
    // current number, and an old player would pass for the new one.
    const int generation = m_generation;
    platform::VideoPageCallbacks callbacks;
    callbacks.onSample = m_lifetime.bind(
        [this, generation](platform::VideoSample sample) { onWebSample(generation, sample); });
    callbacks.onEnded = m_lifetime.bind([this, generation] { onEnded(generation); });
    callbacks.onError = m_lifetime.bind([this, generation] { onError(generation); });
    return new ui::WebVideoView(m_context, m_video, *m_source, m_resume, std::move(callbacks),
                                this);
}

// Can be called after any change of state. It compares what is on screen with what should be and
// builds only the parts that differ, so a repeated call leaves a running video alone.
void LessonVideoPlayer::render() {
    const std::optional<ui::LiveText> shownMessage = message();
    const bool showPlayer = m_started && !shownMessage && m_source;
    if (showPlayer) {
        retire(m_poster);
        m_posterMessage.reset();
        // A player of the current generation is kept. When the network drops during play, render()
        // runs again and must not load the video anew.
        if (!m_player || m_playerGeneration != m_generation) {
            retire(m_player);
            retire(m_errorView);
            m_player = buildPlayer();
            m_playerGeneration = m_generation;
            // A child added to a parent that is already visible stays hidden until it is shown.
            m_player->show();
        }
        // The cover is built once per failure. A render() for another reason, such as a network
        // change, finds it in place and keeps it.
        if (m_error && !m_errorView) {
            std::function<void()> outside;
            // The provider decides, not the address: a video of the service without an id still
            // gets this button, and it then opens the video's own web address.
            if (m_video.provider == models::VideoProvider::youtube) {
                outside = m_lifetime.bind([this] {
                    const ui::ExternalUrlOpener opener =
                        m_context.container.read(ui::externalUrlOpenerProvider);
                    const QUrl address = *m_source;
                    m_lifetime.track([&] { return openOutside(opener, address); }, [] {},
                                     [](std::exception_ptr) {});
                });
            }
            auto* cover =
                new VideoErrorView(m_lifetime.bind([this] { retry(); }), std::move(outside), this);
            m_errorView = cover;
            m_errorView->show();
            m_errorView->raise();
        } else if (!m_error) {
            retire(m_errorView);
        }
    } else {
        retire(m_player);
        retire(m_errorView);
        // Generations start at 0 and only grow, so -1 matches none of them.
        m_playerGeneration = -1;
        const std::optional<QString> key =
            shownMessage ? std::optional<QString>(shownMessage->key) : std::nullopt;
        // The poster is rebuilt only when its message changes. Going offline turns the key from
        // none to "lesson.video.offline" and makes a new poster; coming back online makes another.
        // The key is compared rather than the text, so a change of language does not count as a
        // new message.
        if (!m_poster || m_posterMessage != key) {
            retire(m_poster);
            VideoPosterInput in;
            // Given as a function, so that the poster can ask for the label again in another
            // language.
            in.label = [this] { return posterLabel(); };
            in.posterUrl = m_video.posterUrl();
            in.tag = QStringLiteral("lesson-thumb-") + QString::number(m_lessonId);
            if (m_resumeTime)
                in.resumeText =
                    ui::LiveText("lesson.video.resume", {{QStringLiteral("time"), *m_resumeTime}});
            in.durationText = m_durationText;
            in.message = shownMessage;
            // With a source the only possible message is the offline one, without a source the
            // unsupported one, so the source alone picks the icon.
            in.messageIcon = ui::MaterialIcon{m_source ? QStringLiteral("wifi_off")
                                                       : QStringLiteral("system_update")};
            in.onPlay = m_lifetime.bind([this] { play(); });
            m_poster = new VideoPoster(m_context, std::move(in), this);
            m_posterMessage = key;
            m_poster->show();
        }
    }
    // No layout manages the parts, so a new one has no useful size until it is placed here.
    place();
}

// The parts lie on top of each other, each over the whole card; those not on screen are null and
// skipped.
void LessonVideoPlayer::place() {
    for (QWidget* part : {static_cast<QWidget*>(m_poster), m_player, m_errorView})
        if (part)
            part->setGeometry(rect());
}

// Keeps the card at 16 to 9: a width of 640 gives a height of 360.
int LessonVideoPlayer::heightForWidth(int width) const {
    return qRound(width * 9 / 16.0);
}

QSize LessonVideoPlayer::sizeHint() const {
    return {640, heightForWidth(640)};
}

// The ground under the parts, seen wherever the part above paints nothing, as with the bare fake
// player.
void LessonVideoPlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::themeOf(this).scheme.primary);
    painter.drawRoundedRect(QRectF(rect()), ui::AppRadius::lg, ui::AppRadius::lg);
}

void LessonVideoPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The player's web view paints square corners of its own: the card cuts them.
    // (A window's mask is the platform's business: only a card inside a page cuts.)
    if (!isWindow()) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), ui::AppRadius::lg, ui::AppRadius::lg);
        // A mask is made of whole pixels for one size, so it is cut anew at each resize.
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
    place();
}

// Each card reaches its state through the ordinary rules: the first has neither resume nor
// duration and shows no chips, the second shows both, and the third has a file address, which
// sourceUri() refuses.
QList<LessonVideoSample> lessonVideoSamples() {
    models::LessonVideo file;
    file.provider = models::VideoProvider::url;
    file.videoUrl = QStringLiteral("https://media.example.org/lessons/ohm.mp4");
    models::LessonVideo timed = file;
    timed.durationSeconds = 754;
    models::LessonVideo elsewhere;
    elsewhere.provider = models::VideoProvider::url;
    elsewhere.videoUrl = QStringLiteral("file:///lessons/ohm.mp4");
    return {{QStringLiteral("play"), 11, file, 0},
            {QStringLiteral("resume"), 12, timed, 95},
            {QStringLiteral("unsupported"), 13, elsewhere, 0}};
}

} // namespace orva::features::lesson
