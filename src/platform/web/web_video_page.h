#pragma once
// A served video page in the embedded web view: media may start without a gesture, the page is
// drawn on black, and the page reports its position and end through "zqVideo" (position in
// seconds, duration in seconds, ended) and its failures through "zqVideoError" (a code).

#include "platform/web/web_page_view.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace orva::platform {

// What the page reports of its player.
struct VideoSample {
    std::chrono::milliseconds duration{0}; // 0: not known (yet)
    std::chrono::milliseconds position{0};
    bool operator==(const VideoSample&) const = default;
};

struct VideoPageCallbacks {
    std::function<void(VideoSample)> onSample;
    std::function<void()> onEnded;
    std::function<void()> onError; // a page error or a failed load of the page
};

// The longest time a sample keeps, in milliseconds.
inline constexpr qint64 maxVideoMillis = 2147483648LL;

// Seconds sent by the page as whole milliseconds, halves away from zero, within
// 0..maxVideoMillis; anything but a finite number counts as 0.
std::chrono::milliseconds videoMillis(const QVariant& seconds);

// The page's two handlers. "zqVideo" with fewer than three arguments is ignored; a third
// argument that is exactly true ends the video after its sample.
QHash<QString, WebHandler> videoHandlers(VideoPageCallbacks callbacks);

class WebVideoPage : public QWidget {
public:
    // `onExternal`: an http or https address the page tried to open.
    WebVideoPage(QUrl address, std::shared_ptr<WebViewEnvironment> environment,
                 VideoPageCallbacks callbacks, std::function<void(QUrl)> onExternal,
                 QWidget* parent = nullptr);

    WebPageView* pageView() const { return m_page; }

private:
    WebPageView* m_page;
};

} // namespace orva::platform
