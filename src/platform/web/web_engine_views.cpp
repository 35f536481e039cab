// The engine's side of the table: built with the views, into the engine's library and into the
// programs that link the views themselves.
#include "platform/web/web_engine.h"

namespace orva::platform {

namespace {

std::shared_ptr<WebViewEnvironment> makeEnvironment(const QString& folder) {
    return std::make_shared<WebViewEnvironment>(folder);
}

WebPageView* makePageView(WebPageOptions options, QWidget* parent) {
    return new WebPageView(std::move(options), parent);
}

WebVideoPage* makeVideoPage(QUrl address, std::shared_ptr<WebViewEnvironment> environment,
                            VideoPageCallbacks callbacks, std::function<void(QUrl)> onExternal,
                            QWidget* parent) {
    return new WebVideoPage(std::move(address), std::move(environment), std::move(callbacks),
                            std::move(onExternal), parent);
}

} // namespace

const WebEngineApi& linkedWebEngine() {
    static const WebEngineApi api{webEngineApiVersion, &makeEnvironment, &makePageView,
                                  &makeVideoPage};
    return api;
}

} // namespace orva::platform
