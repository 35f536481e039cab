// What the video page's two handlers make of the calls a page sends: seconds as whole
// milliseconds, the sample before the end, and calls that are ignored.
#include "platform/web/web_video_page.h"

#include <gtest/gtest.h>

#include <limits>

namespace orva::platform {
namespace {

TEST(VideoMillis, RoundsSecondsToMillisecondsWithinRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        QVariant seconds;
        qint64 millis;
    } cases[] = {
        {12.3456, 12346},
        {0.0005, 1}, // a half rounds away from zero
        {7, 7000},
        {qint64(3), 3000},
        {-4.2, 0},
        {QStringLiteral("12"), 0},
        {true, 0},
        {QVariant(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, maxVideoMillis},
        {1e12, maxVideoMillis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(videoMillis(c.seconds).count(), c.millis) << c.seconds.toString().toStdString();
}

TEST(VideoHandlers, DeliverTheSampleBeforeTheEndAndIgnoreShortCalls) {
    QStringList heard;
    VideoPageCallbacks callbacks;
    callbacks.onSample = [&heard](VideoSample s) {
        heard << QStringLiteral("sample %1/%2").arg(s.position.count()).arg(s.duration.count());
    };
    callbacks.onEnded = [&heard] { heard << QStringLiteral("ended"); };
    callbacks.onError = [&heard] { heard << QStringLiteral("error"); };
    const auto handlers = videoHandlers(callbacks);
    const WebHandler video = handlers.value(QStringLiteral("zqVideo"));
    const WebHandler error = handlers.value(QStringLiteral("zqVideoError"));
    ASSERT_TRUE(video && error);

    video({60.0, 60.0, true});
    video({12.5, QStringLiteral("long"), false});
    video({1.0, 2.0, QStringLiteral("true")}); // only a real true ends
    video({1.0, 2.0});
    video({});
    error({150});
    error({});
    EXPECT_EQ(heard, (QStringList{"sample 60000/60000", "ended", "sample 12500/0",
                                  "sample 1000/2000", "error", "error"}));
}

} // namespace
} // namespace orva::platform
