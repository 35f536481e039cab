// The file player page in the real web view: it seeks to the start only above 0, reports at
// most once a second while playing, and reports its end after the sample that goes with it.
#include "platform/web/web_video_page.h"

#include "core/web/loopback_pages.h"
#include "ui/web/web_video_player.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace orva::platform::videotest {
namespace {

// Gives up after 30 seconds and returns the condition's final state, so callers can assert on the
// result.
bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

QUrl servePage(core::LoopbackPages& pages, const QString& html) {
    QUrl address;
    bool ready = false;
    // The references point to locals of this function, which therefore waits below until the flag
    // is set.
    [](core::LoopbackPages& p, QString h, QUrl& out, bool& flag) -> QCoro::Task<void> {
        out = co_await p.serve(std::move(h), QStringLiteral("v"));
        flag = true;
    }(pages, html, address, ready);
    waitUntil([&] { return ready; });
    return address;
}

// Blocks on the script's answer while the event loop runs, so samples can be heard during this
// call.
QVariant run(WebVideoPage& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.pageView()->view()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; });
    return result;
}

// Stands in for a loaded video: a fixed position and length, and seeks written down.
const QString fakeMedia =
    QStringLiteral("window.seeks = [];"
                   "Object.defineProperty(v, 'currentTime', { configurable: true,"
                   "  get: function () { return 7.25; }, set: function (x) { seeks.push(x); } });"
                   "Object.defineProperty(v, 'duration', { configurable: true,"
                   "  get: function () { return 60; } });");

// Start 0 must cause no seek and start 31 exactly one; the reports are the same for both.
TEST(WebVideoFilePage, SeeksOnlyAboveZeroAndEndsAfterItsSample) {
    core::LoopbackPages pages;
    for (const int start : {0, 31}) {
        QStringList heard;
        VideoPageCallbacks callbacks;
        callbacks.onSample = [&heard](VideoSample s) {
            // Written in milliseconds: the faked 7.25 s of 60 s reads "7250/60000".
            heard << QStringLiteral("%1/%2").arg(s.position.count()).arg(s.duration.count());
        };
        callbacks.onEnded = [&heard] { heard << QStringLiteral("ended"); };
        const QUrl address = servePage(
            pages, ui::WebVideoPlayer::filePage(QUrl("http://127.0.0.1:1/none.mp4"), start));
        WebVideoPage view(address, {}, callbacks, [](QUrl) {});
        view.resize(320, 180);
        view.show();
        // The file page starts its video by itself, which the engine would hold back if playback
        // needed a gesture.
        EXPECT_FALSE(view.pageView()->view()->page()->settings()->testAttribute(
            QWebEngineSettings::PlaybackRequiresUserGesture));
        // The page's script has run once its send function exists; typeof gives an answer even
        // while the name is undefined, where a plain use would throw.
        ASSERT_TRUE(waitUntil(
            [&] { return run(view, QStringLiteral("typeof send === 'function'")).toBool(); }));
        // No real video loads from this address, so the events are dispatched by hand. Fake and
        // events go in one script, which keeps the two updates well within the same second.
        run(view, fakeMedia + QStringLiteral("v.dispatchEvent(new Event('loadedmetadata'));"
                                             "v.dispatchEvent(new Event('timeupdate'));"
                                             "v.dispatchEvent(new Event('timeupdate'));"
                                             "v.dispatchEvent(new Event('ended'));"));
        ASSERT_TRUE(waitUntil([&] { return heard.contains(QStringLiteral("ended")); }));
        // The fake's setter records a seek instead of moving, so the position in the reports stays
        // 7.25 s whatever the start.
        EXPECT_EQ(run(view, QStringLiteral("JSON.stringify(seeks)")).toString(),
                  start > 0 ? QStringLiteral("[31]") : QStringLiteral("[]"));
        // The first update is reported and the second dropped by the limit of one a second. The
        // end sends its own sample regardless of that limit, then "ended".
        EXPECT_EQ(heard, (QStringList{"7250/60000", "7250/60000", "ended"}))
            << "one report for two updates within a second, then the end with its sample";
    }
}

} // namespace
} // namespace orva::platform::videotest
