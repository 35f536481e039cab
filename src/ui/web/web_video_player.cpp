/*
 * Finds the service id of a lesson's video and writes the HTML documents that play it. youtubeIdOf
 * tries the id field and then the parts of the address; youtubePage embeds the service's player
 * for an id, and filePage plays an address in a video element. Both pages share one head and
 * report position, duration and an ended flag in the same form, so the host can treat them alike.
 * The functions keep no state between calls.
 */
#include "ui/web/web_video_player.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

namespace orva::ui {

namespace {

// A JSON string that is safe inside a script element: no "</script>", no line separators that
// older engines read as line ends.
QString scriptString(const QString& text) {
    // The array only serves to get the text through QJsonDocument; its brackets are cut off and
    // the quotes stay, so the page templates put none around the value.
    const QByteArray wrapped =
        QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact); // ["…"]
    QString json = QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
    json.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    json.replace(QLatin1Char('>'), QStringLiteral("\\u003e"));
    json.replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

// Leaves the document open after the head; the caller appends the body and the closing tags.
QString pageHead(const QString& playerRule) {
    return QStringLiteral(
               "<!DOCTYPE html>\n"
               "<html lang=\"ar\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
               "<style>\n"
               "html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }\n") +
           playerRule + QStringLiteral("</style>\n</head>\n");
}

// The player element fills the page.
QString coverRule(const QString& selector, const QString& extra = {}) {
    return selector +
           QStringLiteral(" { position: absolute; top: 0; right: 0; bottom: 0; left: 0; "
                          "width: 100%; height: 100%;") +
           extra + QStringLiteral(" }\n");
}

// The leading slash is removed first, or the first segment would be empty: "/embed/x" gives
// "embed" and "x". An empty path or "/" gives no segments, where split() would give one empty
// string.
QStringList pathSegments(const QUrl& url) {
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty())
        return {};
    return path.split(QLatin1Char('/'));
}

} // namespace

bool WebVideoPlayer::isYoutubeId(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return pattern.match(text).hasMatch();
}

std::optional<QString> WebVideoPlayer::youtubeIdOf(const models::LessonVideo& video,
                                                   const VideoServiceSettings& settings) {
    // An id field that is missing or has another form is not an error; the address is tried next.
    const QString own = video.youtubeId.value_or(QString()).trimmed();
    if (isYoutubeId(own))
        return own;
    // Strict mode rejects a malformed address instead of repairing it. An empty address is invalid
    // too, so a video with neither field ends here.
    const QUrl url(video.videoUrl.value_or(QString()).trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QStringList candidates;
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("v")))
        candidates << query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
    const QStringList segments = pathSegments(url);
    if (!settings.shortLinkHost.isEmpty() && url.host().contains(settings.shortLinkHost) &&
        !segments.isEmpty())
        candidates << segments.front();
    static const QStringList before{QStringLiteral("embed"), QStringLiteral("shorts"),
                                    QStringLiteral("live"), QStringLiteral("v")};
    if (segments.size() >= 2 && before.contains(segments.front()))
        candidates << segments.at(1);
    const auto found = std::find_if(candidates.cbegin(), candidates.cend(), isYoutubeId);
    if (found == candidates.cend())
        return std::nullopt;
    return *found;
}

// The seek waits for the metadata, and a start of 0 skips it. Time updates are sent at most once a
// second: with events at 0, 250, 500, 750 and 1000 ms, the first and last go out. Pause and end
// bypass that limit, so the final position is not lost. A duration that is unknown or infinite is
// sent as 0. One arg() call inserts both values without rescanning them, so an escape such as %20
// in the address is not taken for a place marker.
QString WebVideoPlayer::filePage(const QUrl& source, int start) {
    return pageHead(coverRule(QStringLiteral("#v"))) +
           QStringLiteral(
               "<body>\n"
               "<video id=\"v\" controls autoplay playsinline></video>\n"
               "<script>\n"
               "var v = document.getElementById('v');\n"
               "var start = %1;\n"
               "var last = 0;\n"
               "v.src = %2;\n"
               "function send(ended) {\n"
               "  var position = v.currentTime || 0;\n"
               "  var duration = isFinite(v.duration) ? v.duration : 0;\n"
               "  try { window.zqVideo(position, duration, !!ended); } catch (e) {}\n"
               "}\n"
               "v.addEventListener('loadedmetadata', function () {\n"
               "  if (start > 0) v.currentTime = start;\n"
               "});\n"
               "v.addEventListener('timeupdate', function () {\n"
               "  var now = Date.now();\n"
               "  if (now - last < 1000) return;\n"
               "  last = now;\n"
               "  send(false);\n"
               "});\n"
               "v.addEventListener('pause', function () { send(false); });\n"
               "v.addEventListener('ended', function () { send(true); });\n"
               "v.addEventListener('error', function () {\n"
               "  try { window.zqVideoError(v.error ? v.error.code : 0); } catch (e) {}\n"
               "});\n"
               "</script>\n"
               "</body>\n</html>\n")
               .arg(QString::number(start), scriptString(source.toString(QUrl::FullyEncoded)));
}

// The inline script must stand before the API script, which calls onYouTubeIframeAPIReady once it
// has loaded. The API replaces the div with an iframe of the same id, so the "#p" rule sizes the
// player and removes its border. A timer reports once a second while the player state is 1,
// playing; pause and end are reported from the state event. The try blocks cover calls made before
// the player is ready or without a host function. The id is escaped for a script, the script
// address for an HTML attribute.
QString WebVideoPlayer::youtubePage(const QString& id, int start,
                                    const VideoServiceSettings& settings) {
    return pageHead(coverRule(QStringLiteral("#p"), QStringLiteral(" border: 0;"))) +
           QStringLiteral(
               "<body>\n"
               "<div id=\"p\"></div>\n"
               "<script>\n"
               "var player = null;\n"
               "var start = %1;\n"
               "function send(ended) {\n"
               "  var position = 0, duration = 0;\n"
               "  try { position = player.getCurrentTime() || 0; } catch (e) {}\n"
               "  try { duration = player.getDuration() || 0; } catch (e) {}\n"
               "  try { window.zqVideo(position, duration, !!ended); } catch (e) {}\n"
               "}\n"
               "function onYouTubeIframeAPIReady() {\n"
               "  player = new YT.Player('p', {\n"
               "    videoId: %2,\n"
               "    playerVars: { autoplay: 1, start: start, rel: 0, modestbranding: 1,\n"
               "      playsinline: 1, iv_load_policy: 3, fs: 1, hl: 'ar',\n"
               "      origin: window.location.origin },\n"
               "    events: {\n"
               "      onReady: function (e) { e.target.playVideo(); },\n"
               "      onStateChange: function (e) {\n"
               "        if (e.data === YT.PlayerState.ENDED) send(true);\n"
               "        else if (e.data === YT.PlayerState.PAUSED) send(false);\n"
               "      },\n"
               "      onError: function (e) {\n"
               "        try { window.zqVideoError(e.data); } catch (x) {}\n"
               "      }\n"
               "    }\n"
               "  });\n"
               "  setInterval(function () {\n"
               "    try {\n"
               "      if (player && player.getPlayerState && player.getPlayerState() === 1)\n"
               "        send(false);\n"
               "    } catch (e) {}\n"
               "  }, 1000);\n"
               "}\n"
               "</script>\n"
               "<script src=\"%3\"></script>\n"
               "</body>\n</html>\n")
               .arg(QString::number(start), scriptString(id),
                    settings.playerScript.toHtmlEscaped());
}

} // namespace orva::ui
