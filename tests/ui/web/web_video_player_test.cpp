// The video pages: which id a video of the service has, what each page is given, and which
// page a video gets.
#include "ui/web/web_video_player.h"
#include "ui/web/web_video_view.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

models::LessonVideo serviceVideo(std::optional<QString> id, std::optional<QString> url) {
    models::LessonVideo video;
    video.provider = models::VideoProvider::youtube;
    video.youtubeId = std::move(id);
    video.videoUrl = std::move(url);
    return video;
}

TEST(WebVideoPlayerId, TakesTheIdFieldElseTheFirstIdInTheAddress) {
    const struct {
        std::optional<QString> id, url, expected;
    } cases[] = {
        // The id field, trimmed, before any address.
        {"dQw4w9WgXcQ ", "https://www.youtube.com/watch?v=aaaaaaaaaaa", "dQw4w9WgXcQ"},
        {"", "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=10", "dQw4w9WgXcQ"},
        {std::nullopt, "https://www.youtube.com/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {std::nullopt, "https://www.youtube.com/shorts/a_b-c_d-e_f", "a_b-c_d-e_f"},
        {std::nullopt, " https://youtu.be/dQw4w9WgXcQ?si=x ", "dQw4w9WgXcQ"},
        // "v" comes first, even when the path also holds an id.
        {std::nullopt, "https://www.youtube.com/live/aaaaaaaaaaa?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        // A bad "v" lets the path speak.
        {std::nullopt, "https://www.youtube.com/embed/dQw4w9WgXcQ?v=short", "dQw4w9WgXcQ"},
        // One segment off the short-link host is no id.
        {std::nullopt, "https://www.example.org/dQw4w9WgXcQ", std::nullopt},
        {std::nullopt, "https://www.youtube.com/watch?v=dQw4w9WgXc", std::nullopt},   // 10
        {std::nullopt, "https://www.youtube.com/watch?v=dQw4w9WgXcQQ", std::nullopt}, // 12
        {std::nullopt, "https://www.youtube.com/watch?v=dQw4w9WgX.Q", std::nullopt},
        {"dQw4w9WgX Q", std::nullopt, std::nullopt},
        {std::nullopt, "http://[::1", std::nullopt}, // does not parse
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebVideoPlayer::youtubeIdOf(serviceVideo(c.id, c.url)), c.expected)
            << c.url.value_or("-").toStdString();

    VideoServiceSettings other;
    other.shortLinkHost = QStringLiteral("short.example.org");
    EXPECT_EQ(WebVideoPlayer::youtubeIdOf(
                  serviceVideo(std::nullopt, "https://short.example.org/dQw4w9WgXcQ"), other),
              QStringLiteral("dQw4w9WgXcQ"));
}

TEST(WebVideoPlayerPages, WriteTheirValuesAsJsonAndIntegersThatCannotLeaveTheScript) {
    const QString file = WebVideoPlayer::filePage(
        QUrl("https://cdn.example.org/a.mp4?name=</script><script>alert(1)"), 42);
    EXPECT_TRUE(file.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(file.contains(QStringLiteral("<html lang=\"ar\">")));
    EXPECT_TRUE(file.contains(QStringLiteral("var start = 42;")));
    EXPECT_EQ(file.count(QStringLiteral("</script>")), 1);
    EXPECT_TRUE(file.contains(QStringLiteral("<video id=\"v\" controls autoplay playsinline>")));

    // The page's own two script ends only, whatever the id holds.
    EXPECT_EQ(WebVideoPlayer::youtubePage(QStringLiteral("</script><b>"), 0)
                  .count(QStringLiteral("</script>")),
              2);
    const QString player = WebVideoPlayer::youtubePage(QStringLiteral("dQw4w9WgXcQ"), 0);
    EXPECT_TRUE(player.contains(QStringLiteral("videoId: \"dQw4w9WgXcQ\"")));
    EXPECT_TRUE(player.contains(QStringLiteral("var start = 0;")));
    EXPECT_TRUE(
        player.contains(QStringLiteral("<script src=\"https://www.youtube.com/iframe_api\">")));
}

TEST(WebVideoPlayerPages, AVideoOfTheServiceWithoutAnIdIsTriedAsAFile) {
    const VideoServiceSettings settings;
    const QUrl source("https://cdn.example.org/a.mp4");
    const QString withId =
        videoPageFor(serviceVideo("dQw4w9WgXcQ", std::nullopt), source, -5, settings);
    EXPECT_TRUE(withId.contains(QStringLiteral("YT.Player")));
    EXPECT_TRUE(withId.contains(QStringLiteral("var start = 0;")));
    const QString without = videoPageFor(serviceVideo("bad", std::nullopt), source, 7, settings);
    EXPECT_TRUE(without.contains(QStringLiteral("\"https://cdn.example.org/a.mp4\"")));
    models::LessonVideo file = serviceVideo("dQw4w9WgXcQ", std::nullopt);
    file.provider = models::VideoProvider::url; // an id counts only for the service's videos
    EXPECT_FALSE(videoPageFor(file, source, 0, settings).contains(QStringLiteral("YT.Player")));
}

} // namespace
} // namespace orva::ui
