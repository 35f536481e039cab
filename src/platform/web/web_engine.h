#pragma once
// The embedded web engine, reached only through this table. The engine's views live in their
// own library ("web.so" beside the application library) that is loaded when the first web page
// is needed: until then neither the browser engine nor a GL driver is in the process.

#include "platform/web/web_page_view.h"
#include "platform/web/web_video_page.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace orva::platform {

struct WebEngineApi {
    int version;
    std::shared_ptr<WebViewEnvironment> (*makeEnvironment)(const QString& folder);
    WebPageView* (*makePageView)(WebPageOptions options, QWidget* parent);
    WebVideoPage* (*makeVideoPage)(QUrl address, std::shared_ptr<WebViewEnvironment> environment,
                                   VideoPageCallbacks callbacks,
                                   std::function<void(QUrl)> onExternal, QWidget* parent);
};

// Raised by the table's version when its layout changes: a library of another build is refused.
inline constexpr int webEngineApiVersion = 1;

// The engine, loaded on the first call (on the UI thread): the shared GL context the engine
// draws through is made first, then the library is loaded from the folder of the code that
// calls. Null when it cannot be loaded; every later call then answers null too.
const WebEngineApi* webEngine();

// A program that links the engine's views itself (the web tests, a benchmark) hands them here,
// and nothing is loaded.
void useLinkedWebEngine(const WebEngineApi* api);

// The table of the views linked into this binary (defined with them, in the engine's library).
const WebEngineApi& linkedWebEngine();

} // namespace orva::platform
