// The lesson video card over a recording page server and web view: the poster's states and
// labels, what may play, the reports of watched time through the progress overlay, failures
// with retry and the way out to the video site, and the still stand-in of the catalogue.
#include "features/lesson/video/lesson_video_player.h"
#include "features/lesson/video/video_poster.h"

#include "../shell/study_graph.h"
#include "core/storage/atomic_file.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/network_status_notifier.h"
#include "ui/kit/kit_button.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/web/web_video_view.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::lesson {
namespace {

using std::chrono::milliseconds;

// Tests LessonVideoPlayer with no browser or network behind it. The overrides route page serving,
// page building and outside links into one shared record, and the tests then play the web page's
// part by calling the callbacks stored there. A sample sent that way passes through the card's
// recorder and shows up as a saveLessonProgress call in the fake API's list. Time moves only when
// a test advances the clock, and queued work runs in settle(), so a check is valid only after
// settling. The last tests cover address selection, a failed preparation and the placeholder
// media.
struct VideoPagesRecord : ui::LessonPageServer {
    struct Built {
        ui::LessonPageLoad load;
        platform::VideoPageCallbacks callbacks;
    };
    QStringList pages;
    QList<QUrl> served, released;
    std::vector<Built> built;
    QList<QUrl> opened; // handed to the external opener

    QCoro::Task<QUrl> serve(QString html) override {
        pages << html;
        // Numbered before the address is appended, so the first page is /v/1.html and the second
        // /v/2.html. Distinct addresses let a test tell which page was released.
        const QUrl address(QStringLiteral("http://127.0.0.1:9/v/%1.html").arg(served.size() + 1));
        served << address;
        co_return address;
    }
    void release(const QUrl& address) override { released << address; }
};

// A free coroutine with by-value parameters: its frame then owns the record and the address, even
// when the lambda that called it is gone.
QCoro::Task<bool> recordOpened(std::shared_ptr<VideoPagesRecord> record, QUrl url) {
    record->opened << url;
    co_return true;
}

models::LessonVideo
fileVideo(const QString& address = QStringLiteral("https://cdn.example.org/ohm.mp4")) {
    models::LessonVideo video;
    video.provider = models::VideoProvider::url;
    video.videoUrl = address;
    return video;
}

// Port 9 on the local host keeps the thumbnail request on this machine. The 60 seconds agree with
// the default duration of sampleOf.
models::LessonVideo serviceVideo() {
    models::LessonVideo video;
    video.provider = models::VideoProvider::youtube;
    video.youtubeId = QStringLiteral("dQw4w9WgXcQ");
    video.durationSeconds = 60;
    video.thumbnailUrl = QStringLiteral("http://127.0.0.1:9/thumb.jpg"); // nothing fetched outside
    return video;
}

// The position comes first here, while VideoSample takes the duration first. Both are
// milliseconds, so a swap would compile and quietly give wrong percentages.
platform::VideoSample sampleOf(qint64 positionMs, qint64 durationMs = 60000) {
    return {milliseconds(durationMs), milliseconds(positionMs)};
}

// Yields a null environment, which is enough here because the overridden page builder makes a bare
// widget instead of a web view.
QCoro::Task<std::shared_ptr<platform::WebViewEnvironment>> noEnvironment(state::Ref&) {
    co_return std::shared_ptr<platform::WebViewEnvironment>();
}

QCoro::Task<std::shared_ptr<platform::WebViewEnvironment>> brokenEnvironment(state::Ref&) {
    throw core::FileSystemException(QStringLiteral("No application support directory"), QString());
    // Not reached, but it makes the function a coroutine: the exception is then stored in the task
    // and surfaces at the await, not at the call.
    co_return std::shared_ptr<platform::WebViewEnvironment>();
}

// The flag fake switches to placeholder media, and environmentFails swaps in the coroutine that
// throws. The lambdas hold the record by shared pointer, so it lives as long as the overrides do.
QList<state::Override> videoOverrides(const std::shared_ptr<VideoPagesRecord>& record, bool fake,
                                      bool environmentFails = false) {
    return {
        ui::videoPageServerProvider.overrideWithValue(
            std::shared_ptr<ui::LessonPageServer>(record)),
        ui::videoPageBuilderProvider.overrideWithValue(ui::VideoPageBuilder(
            [record](const ui::LessonPageLoad& load, platform::VideoPageCallbacks callbacks) {
                // Keeps the callbacks of each page built, in order, so that a test can speak for
                // the first player after a second one has been made.
                record->built.push_back({load, std::move(callbacks)});
                return new QWidget;
            })),
        ui::lessonWebViewEnvironmentProvider.overrideWith(environmentFails ? brokenEnvironment
                                                                           : noEnvironment),
        ui::externalUrlOpenerProvider.overrideWithValue(ui::ExternalUrlOpener(
            [record](QUrl url) { return recordOpened(record, std::move(url)); })),
        providers::fakeMediaProvider.overrideWithValue(fake),
    };
}

class LessonVideoCardTest : public ::testing::Test {
protected:
    LessonVideoCardTest()
        : graph(test::study::studyPupil(1), models::AppConfigData{}, videoOverrides(pages, false)) {
    }

    // Uses lesson id 4, which is why the checks expect the tag lesson-thumb-4 and saves that begin
    // with 4. The resume position is in seconds.
    void open(const models::LessonVideo& video, int resume = 0) {
        card = std::make_unique<LessonVideoPlayer>(*graph.context, 4, video, resume);
        card->resize(640, 360);
        card->show();
        settle();
    }
    void settle() {
        // Several rounds, because finished work can queue more. Deferred deletions are sent
        // explicitly, since a test without a running event loop would otherwise leave widgets
        // passed to deleteLater alive.
        for (int i = 0; i < 3; ++i) {
            graph.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void setOnline(bool online) {
        graph.container->notifierHandle(providers::networkStatusProvider)->report(online);
        settle();
    }
    // Moves the virtual clock first and settles afterwards, so that what the fired timers set
    // going is finished before a check.
    void advance(milliseconds by) {
        graph.base.clock.advance(by);
        settle();
    }
    // Each entry reads as lesson id, percent, completed; the filter drops the other API calls.
    QStringList saves() const {
        return graph.api->calls.filter(QStringLiteral("saveLessonProgress("));
    }
    // Callbacks of the page built at this index; at() throws if there is none. The reference
    // points into a vector, so fetch it again after another page is built.
    const platform::VideoPageCallbacks& player(int index = 0) const {
        return pages->built.at(std::size_t(index)).callbacks;
    }
    VideoPoster* poster() const { return card->poster(); }

    // Declared before graph, because the constructor hands this pointer to the overrides while
    // graph is being initialised.
    std::shared_ptr<VideoPagesRecord> pages = std::make_shared<VideoPagesRecord>();
    test::study::StudyGraph graph;
    // Declared last, so it is destroyed first, while the graph whose context it was given still
    // exists.
    std::unique_ptr<LessonVideoPlayer> card;
};

TEST_F(LessonVideoCardTest, ThePosterTellsResumeAndLengthAndPlaysOnlyWhatCanPlay) {
    const QString resume31 = l10n::Tr::tr(u"lesson.video.resume", {{"time", "00:31"}});
    models::LessonVideo timed = fileVideo();
    // 754 seconds are 12 minutes and 34 seconds, hence the 12:34 expected below.
    timed.durationSeconds = 754;
    struct Case {
        models::LessonVideo video;
        int resume;
        std::optional<QString> resumeText, durationText, message;
        QString label;
    } cases[] = {
        {fileVideo(), 0, {}, {}, {}, l10n::Tr::tr(u"lesson.video.play")},
        {timed,
         31,
         resume31,
         QStringLiteral("12:34"),
         {},
         l10n::Tr::tr(u"lesson.video.with_duration",
                      {{"label", l10n::Tr::tr(u"lesson.video.play_resume", {{"resume", resume31}})},
                       {"duration", "12:34"}})},
        {fileVideo(QStringLiteral("file:///home/pupil/ohm.mp4")),
         0,
         {},
         {},
         QStringLiteral("lesson.video.unsupported"),
         {}},
    };
    // A case with a message must be plain text to assistive tools, out of the tab order and deaf
    // to clicks. A case without one must be a focusable button that starts the player.
    for (const Case& c : cases) {
        open(c.video, c.resume);
        ASSERT_NE(poster(), nullptr);
        const VideoPosterInput& in = poster()->input();
        EXPECT_EQ(in.resumeText ? std::optional(in.resumeText->resolve()) : std::nullopt,
                  c.resumeText);
        EXPECT_EQ(in.durationText, c.durationText);
        EXPECT_EQ(in.message ? std::optional(in.message->key) : std::nullopt, c.message);
        EXPECT_EQ(in.tag, QStringLiteral("lesson-thumb-4"));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(poster());
        if (c.message) {
            EXPECT_EQ(node->role(), QAccessible::StaticText);
            EXPECT_EQ(poster()->accessibleName(), l10n::Tr::tr(*c.message));
            EXPECT_EQ(poster()->focusPolicy(), Qt::NoFocus);
        } else {
            EXPECT_EQ(node->role(), QAccessible::Button);
            EXPECT_EQ(poster()->accessibleName(), c.label);
            EXPECT_TRUE(poster()->focusPolicy() & Qt::TabFocus);
        }
        QTest::mouseClick(poster(), Qt::LeftButton);
        settle();
        EXPECT_EQ(card->isStarted(), !c.message);
        EXPECT_EQ(card->player() != nullptr, !c.message);
        card.reset();
    }
    // Starting playback sends nothing by itself: no player here delivered a sample.
    EXPECT_TRUE(saves().isEmpty());
}

TEST_F(LessonVideoCardTest, OfflineBlocksStartingUntilTheNetworkReturnsButNotAPlayingVideo) {
    setOnline(false);
    open(fileVideo());
    ASSERT_NE(poster(), nullptr);
    ASSERT_TRUE(poster()->input().message);
    EXPECT_EQ(poster()->input().message->key, QStringLiteral("lesson.video.offline"));
    // Keyboard and mouse are both tried, since either one starts a playable poster.
    QTest::keyClick(poster(), Qt::Key_Space);
    QTest::mouseClick(poster(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(card->isStarted());

    // The same card stays open: its poster must become playable when the network state changes,
    // without being rebuilt by the test.
    setOnline(true);
    ASSERT_NE(poster(), nullptr);
    EXPECT_TRUE(poster()->isPlayable());
    QTest::keyClick(poster(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(card->isStarted());
    EXPECT_EQ(poster(), nullptr);
    ASSERT_EQ(pages->served.size(), 1);
    EXPECT_TRUE(pages->pages[0].contains(QStringLiteral("\"https://cdn.example.org/ohm.mp4\"")));
    ASSERT_EQ(pages->built.size(), 1u);

    // Going offline now must neither remove the player nor build a second page.
    setOnline(false);
    EXPECT_NE(card->player(), nullptr) << "a playing video goes on";
    EXPECT_EQ(pages->built.size(), 1u);
}

TEST_F(LessonVideoCardTest, WatchedTimeGoesOutEveryIntervalAndOnceMoreAtClosing) {
    open(fileVideo(), 31);
    card->play();
    settle();
    ASSERT_EQ(pages->built.size(), 1u);
    EXPECT_TRUE(pages->pages[0].contains(QStringLiteral("var start = 31;")));
    EXPECT_EQ(card->recorder(), nullptr) << "the recorder starts with the first sample";
    // 33 of 60 seconds is exactly 55 percent, reported at the first 15-second tick. The second
    // tick finds the same position and adds no save.
    player().onSample(sampleOf(33000));
    advance(milliseconds(15000));
    advance(milliseconds(15000)); // paused: the same position
    EXPECT_EQ(saves(), QStringList{"saveLessonProgress(4,55,false)"});
    // No tick follows this sample, so closing the card has to report it: 40 of 60 seconds is 66.7,
    // rounded to 67 percent.
    player().onSample(sampleOf(40000));
    card.reset();
    settle();
    // Two more intervals after closing show that no timer of the card goes on reporting.
    advance(milliseconds(30000));
    EXPECT_EQ(saves(),
              (QStringList{"saveLessonProgress(4,55,false)", "saveLessonProgress(4,67,false)"}));
    EXPECT_EQ(pages->released, pages->served) << "the served page goes with the card";
}

TEST_F(LessonVideoCardTest, AnEndBeforeAnyTickStillCompletesTheLesson) {
    open(fileVideo());
    card->play();
    settle();
    // 50 of 60 seconds would be 83 percent and not complete. The end arrives before a tick, so the
    // single save says 100 and true, and closing adds no second one.
    player().onSample(sampleOf(50000));
    player().onEnded();
    settle();
    card.reset();
    settle();
    EXPECT_EQ(saves(), QStringList{"saveLessonProgress(4,100,true)"})
        << "the end position was reported with the end";
}

TEST_F(LessonVideoCardTest, AFailureCoversThePlayerAndRetryBuildsAFreshOne) {
    open(serviceVideo());
    card->play();
    settle();
    ASSERT_EQ(pages->built.size(), 1u);
    EXPECT_TRUE(pages->pages[0].contains(QStringLiteral("videoId: \"dQw4w9WgXcQ\"")));
    player().onSample(sampleOf(20000));
    player().onError();
    // A repeated error must not count twice: one retry later the generation is 1 and just two
    // pages have been built.
    player().onError();
    settle();
    ASSERT_NE(card->errorView(), nullptr);
    EXPECT_TRUE(card->errorView()->isVisible());
    // The order matters below: the first button retries, the second opens the watch page outside.
    const auto buttons = card->errorView()->findChildren<ui::KitButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (ui::KitButton* button : buttons) {
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    QTest::keyClick(buttons[1], Qt::Key_Return);
    settle();
    EXPECT_EQ(pages->opened, QList<QUrl>{QUrl("https://www.youtube.com/watch?v=dQw4w9WgXcQ")});

    QTest::keyClick(buttons[0], Qt::Key_Space);
    settle();
    EXPECT_FALSE(card->hasError());
    EXPECT_EQ(card->generation(), 1);
    // 20 of 60 seconds gives 33 percent. The failed player's position is still saved though no
    // tick passed.
    EXPECT_EQ(saves(), QStringList{"saveLessonProgress(4,33,false)"}) << "the last report";
    ASSERT_EQ(pages->built.size(), 2u);
    EXPECT_EQ(pages->released, QList<QUrl>{pages->served[0]});
    // Callbacks of a replaced player can arrive late. This one must not create a recorder, or the
    // old position would be reported for the new player.
    player(0).onSample(sampleOf(45000)); // the old player, late
    EXPECT_EQ(card->recorder(), nullptr);
    player(1).onSample(sampleOf(21000));
    EXPECT_NE(card->recorder(), nullptr);
}

TEST_F(LessonVideoCardTest, AFileVideoFailureOffersOnlyRetry) {
    open(fileVideo());
    card->play();
    settle();
    player().onError();
    settle();
    ASSERT_NE(card->errorView(), nullptr);
    // The way out is tied to the video service, so a plain file address gets one button where the
    // service video got two.
    EXPECT_EQ(card->errorView()->findChildren<ui::KitButton*>().size(), 1);
}

TEST(LessonVideoSource, KeepsOnlyWebAddressesAndTheWatchPageOfAnId) {
    const auto video = [](models::VideoProvider provider, std::optional<QString> url,
                          std::optional<QString> id = std::nullopt) {
        models::LessonVideo v;
        v.provider = provider;
        v.videoUrl = std::move(url);
        v.youtubeId = std::move(id);
        return v;
    };
    using P = models::VideoProvider;
    // Surrounding blanks are trimmed, and a blank id falls back to the video address. Providers
    // none and unknown give no source even with a good address.
    const struct {
        models::LessonVideo video;
        std::optional<QUrl> source;
    } cases[] = {
        {video(P::none, "https://cdn.example.org/a.mp4"), std::nullopt},
        {video(P::unknown, "https://cdn.example.org/a.mp4"), std::nullopt},
        {video(P::youtube, std::nullopt, " dQw4w9WgXcQ "),
         QUrl("https://www.youtube.com/watch?v=dQw4w9WgXcQ")},
        {video(P::youtube, " https://youtu.be/dQw4w9WgXcQ ", "  "),
         QUrl("https://youtu.be/dQw4w9WgXcQ")},
        {video(P::url, "  https://cdn.example.org/a.mp4\t"), QUrl("https://cdn.example.org/a.mp4")},
        {video(P::url, "file:///etc/passwd"), std::nullopt},
        {video(P::url, "javascript:alert(1)"), std::nullopt},
        {video(P::url, "ftp://cdn.example.org/a.mp4"), std::nullopt},
        {video(P::url, "cdn.example.org/a.mp4"), std::nullopt},
        {video(P::url, std::nullopt), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LessonVideoPlayer::sourceUri(c.video), c.source)
            << c.video.videoUrl.value_or("-").toStdString();
    ui::VideoServiceSettings mirror;
    // The watch page already has a query, so the id must be added to it and lang=ar kept.
    mirror.watchPage = QStringLiteral("https://mirror.example.org/watch?lang=ar");
    EXPECT_EQ(LessonVideoPlayer::sourceUri(video(P::youtube, std::nullopt, "dQw4w9WgXcQ"), mirror),
              QUrl("https://mirror.example.org/watch?lang=ar&v=dQw4w9WgXcQ"));
}

TEST(LessonVideoPreparation, AFailedPreparationShowsTheErrorAfterItsFrame) {
    auto pages = std::make_shared<VideoPagesRecord>();
    test::study::StudyGraph graph(test::study::studyPupil(1), models::AppConfigData{},
                                  videoOverrides(pages, false, true));
    LessonVideoPlayer card(*graph.context, 4, fileVideo(), 0);
    card.resize(480, 270);
    card.show();
    card.play();
    // Settling runs the failed preparation but draws no frame, which lets the test look at the
    // state in between.
    graph.settle();
    auto* view = dynamic_cast<ui::WebVideoView*>(card.player());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->phase(), ui::WebVideoView::Phase::failed);
    EXPECT_FALSE(card.hasError()) << "not before the empty area is drawn";
    // The environment failed before a page was handed to the server, so there is nothing to
    // release.
    EXPECT_TRUE(pages->served.isEmpty());
    graph.frames.drawFrame();
    EXPECT_TRUE(card.hasError());
    ASSERT_NE(card.errorView(), nullptr);
}

TEST(LessonVideoStandIn, PlaceholderMediaShowsAStillAreaAndServesNothing) {
    auto pages = std::make_shared<VideoPagesRecord>();
    test::study::StudyGraph graph(test::study::studyPupil(1), models::AppConfigData{},
                                  videoOverrides(pages, true));
    for (const LessonVideoSample& sample : lessonVideoSamples()) {
        LessonVideoPlayer card(*graph.context, sample.lessonId, sample.video, sample.resumeSeconds);
        card.resize(480, 270);
        card.show();
        graph.settle();
        ASSERT_NE(card.poster(), nullptr) << sample.state.toStdString();
        // Of the samples, just the one in the state unsupported may refuse to play.
        EXPECT_EQ(card.poster()->isPlayable(), sample.state != QStringLiteral("unsupported"));
        card.play();
        graph.settle();
        // A sample that cannot play has no player after play(), so the name is checked only where
        // one exists.
        if (card.player()) {
            EXPECT_EQ(card.player()->objectName(), QStringLiteral("video-player"));
        }
    }
    EXPECT_TRUE(pages->served.isEmpty());
    EXPECT_TRUE(pages->built.empty());
}

} // namespace
} // namespace orva::features::lesson
