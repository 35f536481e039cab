/*
 * Turns the calls a video page's script makes into typed samples and callbacks, and hosts the page
 * in a widget. The constructor hands the handlers from videoHandlers to a WebPageView, which calls
 * them by name, and videoMillis converts both times of a sample on the way. A failed load and an
 * error sent by the page end in the same onError.
 */
#include "platform/web/web_video_page.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cmath>

namespace orva::platform {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

std::chrono::milliseconds videoMillis(const QVariant& seconds) {
    if (!isNumber(seconds))
        return std::chrono::milliseconds(0);
    const double millis = seconds.toDouble() * 1000.0;
    // Clamped before rounding: an infinite or huge value must not overflow the conversion.
    if (std::isnan(millis) || millis <= 0)
        return std::chrono::milliseconds(0);
    if (millis >= double(maxVideoMillis))
        return std::chrono::milliseconds(maxVideoMillis);
    // 12.3456 s is 12345.6 ms here and becomes 12346.
    return std::chrono::milliseconds(std::llround(millis));
}

QHash<QString, WebHandler> videoHandlers(VideoPageCallbacks callbacks) {
    // Both handlers share this one copy of the callbacks, which lives as long as either handler
    // does.
    auto shared = std::make_shared<VideoPageCallbacks>(std::move(callbacks));
    QHash<QString, WebHandler> handlers;
    handlers.insert(QStringLiteral("zqVideo"), [shared](const QVariantList& arguments) {
        if (arguments.size() < 3)
            return;
        // The page sends position before duration, the reverse of the struct's fields: (12.5, 60,
        // false) gives duration 60000 ms and position 12500 ms.
        const VideoSample sample{videoMillis(arguments.at(1)), videoMillis(arguments.at(0))};
        const bool ended =
            arguments.at(2).metaType().id() == QMetaType::Bool && arguments.at(2).toBool();
        // The sample first: whoever hears of the end reads the final position.
        if (shared->onSample)
            shared->onSample(sample);
        if (ended && shared->onEnded)
            shared->onEnded();
    });
    handlers.insert(QStringLiteral("zqVideoError"), [shared](const QVariantList&) {
        if (shared->onError)
            shared->onError();
    });
    return handlers;
}

WebVideoPage::WebVideoPage(QUrl address, std::shared_ptr<WebViewEnvironment> environment,
                           VideoPageCallbacks callbacks, std::function<void(QUrl)> onExternal,
                           QWidget* parent)
    : QWidget(parent) {
    WebPageOptions options;
    options.address = std::move(address);
    options.environment = std::move(environment);
    // Copied before the next line moves `callbacks` away; after that move its onError could no
    // longer be relied on.
    options.onFailed = callbacks.onError;
    options.handlers = videoHandlers(std::move(callbacks));
    options.onExternal = std::move(onExternal);
    m_page = new WebPageView(std::move(options), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);

    // Set before the first turn of the event loop, when the page starts loading.
    QWebEnginePage* page = m_page->view()->page();
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->setBackgroundColor(Qt::black);
}

} // namespace orva::platform
