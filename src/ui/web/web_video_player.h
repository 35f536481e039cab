#pragma once
// The pages the application writes around a lesson's video: one around the browser's video
// element for a file or stream, one around the video service's embedded player. Both report to
// the host through "zqVideo" and "zqVideoError".

#include "models/lesson.h"
#include "state/provider.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <optional>

namespace orva::ui {

// Where the video service lives. Settings, so that a mirror or a test can replace them.
struct VideoServiceSettings {
    // The embedded player's script, loaded by the player page.
    QString playerScript = QStringLiteral("https://www.youtube.com/iframe_api");
    // The short-link host whose first path segment is a video id.
    QString shortLinkHost = QStringLiteral("youtu.be");
    // The public watch page; the id goes in its query parameter "v".
    QString watchPage = QStringLiteral("https://www.youtube.com/watch");

    bool operator==(const VideoServiceSettings&) const = default;
};

inline const state::Provider<VideoServiceSettings> videoServiceSettingsProvider([](state::Ref&) {
    return VideoServiceSettings{};
});

struct WebVideoPlayer {
    // Eleven letters, digits, "_" or "-".
    static bool isYoutubeId(const QString& text);
    // The video's id field when it is one; else the first id found in its address: the query
    // parameter "v", the first path segment on the short-link host, or the segment after
    // "embed", "shorts", "live" or "v".
    static std::optional<QString> youtubeIdOf(const models::LessonVideo& video,
                                              const VideoServiceSettings& settings = {});

    // Whole HTML documents. `start` in whole seconds.
    static QString filePage(const QUrl& source, int start);
    static QString youtubePage(const QString& id, int start,
                               const VideoServiceSettings& settings = {});
};

} // namespace orva::ui
