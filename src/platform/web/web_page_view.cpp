#include "platform/web/web_page_view.h"

#include "platform/web/web_bridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/async/shared_future.h"

namespace orva::platform {

namespace {

bool isWebAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// A window the page asked for (target=_blank, window.open): never shown; the address it would
// open goes out like any other link.
class PopupCatcher : public QWebEnginePage {
public:
    PopupCatcher(QWebEngineProfile* profile, std::function<void(QUrl)> onExternal, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_onExternal(std::move(onExternal)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (isWebAddress(url) && m_onExternal)
            m_onExternal(url);
        deleteLater();
        return false;
    }

private:
    std::function<void(QUrl)> m_onExternal;
};

class ServedPage : public QWebEnginePage {
public:
    ServedPage(QWebEngineProfile* profile, QUrl address, std::function<void(QUrl)> onExternal,
               QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_address(std::move(address))
        , m_onExternal(std::move(onExternal)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || WebPageView::isServedPage(url, m_address))
            return true;
        if (isWebAddress(url) && m_onExternal)
            m_onExternal(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override {
        return new PopupCatcher(profile(), m_onExternal, this);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    QUrl m_address;
    std::function<void(QUrl)> m_onExternal;
};

QString channelScript() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

WebViewEnvironment::WebViewEnvironment(const QString& folder)
    : m_folder(folder)
    , m_profile(std::make_unique<QWebEngineProfile>(QStringLiteral("orva"))) {
    m_profile->setPersistentStoragePath(folder);
    m_profile->setCachePath(folder + QStringLiteral("/cache"));
}

WebViewEnvironment::~WebViewEnvironment() = default;

bool WebPageView::isServedPage(const QUrl& url, const QUrl& address) {
    return url.scheme() == address.scheme() && url.host() == address.host() &&
           url.port() == address.port() && url.path() == address.path();
}

QString WebPageView::bridgeScript(const QStringList& names) {
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
    return channelScript() + QStringLiteral(R"(
(function () {
    var bridge = null, queue = [];
    function send(name, args) {
        if (bridge) bridge.call(name, args); else queue.push([name, args]);
    }
    %1.forEach(function (name) {
        window[name] = function () { send(name, Array.prototype.slice.call(arguments)); };
    });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.zqBridge;
        queue.forEach(function (call) { bridge.call(call[0], call[1]); });
        queue = [];
    });
})();
)")
                                 .arg(list);
}

WebPageView::WebPageView(WebPageOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_view(new QWebEngineView(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);

    QWebEngineProfile* profile = m_options.environment ? m_options.environment->profile()
                                                       : QWebEngineProfile::defaultProfile();
    auto* page = new ServedPage(profile, m_options.address, m_options.onExternal, m_view);
    page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    if (!m_options.handlers.isEmpty()) {
        auto* channel = new QWebChannel(page);
        channel->registerObject(
            QStringLiteral("zqBridge"),
            new WebBridge([this](const QString& name,
                                 const QVariantList& arguments) { dispatch(name, arguments); },
                          channel));
        page->setWebChannel(channel);
        QWebEngineScript shim;
        shim.setName(QStringLiteral("zq-bridge"));
        shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
        shim.setWorldId(QWebEngineScript::MainWorld);
        shim.setRunsOnSubFrames(false);
        shim.setSourceCode(bridgeScript(m_options.handlers.keys()));
        page->scripts().insert(shim);
    }

    QPointer<QWebEnginePage> guarded(page);
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, guarded](const QWebEngineLoadingInfo& info) {
                // Reports the main frame only: sub-frame failures never reach here.
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                    if (m_options.onFailed)
                        m_options.onFailed();
                    return;
                }
                if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus ||
                    !isServedPage(info.url(), m_options.address) || !m_options.onLoaded)
                    return;
                const QUrl address = m_options.address;
                m_options.onLoaded([guarded, address](QString script) -> QCoro::Task<void> {
                    if (!guarded || !isServedPage(guarded->url(), address))
                        co_return;
                    core::SharedPromise<void> done;
                    guarded->runJavaScript(script,
                                           [done](const QVariant&) mutable { done.setValue(); });
                    const auto finished = done.future();
                    co_await finished;
                });
            });
    m_view->setPage(page);
    m_view->setUrl(m_options.address);
}

WebPageView::~WebPageView() {
    // The page goes before the profile it was made on can.
    delete m_view->page();
}

void WebPageView::dispatch(const QString& name, const QVariantList& arguments) {
    // Only the served page may call in.
    if (!isServedPage(m_view->page()->url(), m_options.address))
        return;
    const auto handler = m_options.handlers.constFind(name);
    if (handler != m_options.handlers.cend() && *handler)
        (*handler)(arguments);
}

} // namespace orva::platform
