#include "platform/web/web_page_view.h"

#include "platform/web/web_bridge.h"

#include <QChildEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/async/shared_future.h"

#include <chrono>
#include <optional>
#include <utility>

namespace orva::platform {

namespace {

bool isWebAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// How long after the pupil's click or key press the page may still act on it: long enough for
// the engine's round trip, short enough that a script waiting for a later moment misses it.
constexpr std::chrono::milliseconds kGestureWindow{2000};

// The pupil's own input on the view (a left click, or Enter or Space on a focused link). Each
// one lets the page leave the app once, shortly after it.
class UserGestures : public QObject {
public:
    explicit UserGestures(QWidget* view)
        : QObject(view) {
        view->installEventFilter(this);
        for (QObject* child : view->children())
            if (child != this)
                child->installEventFilter(this);
    }

    // True once for a gesture made in the last moment.
    bool take() {
        const bool ok = m_until && !m_until->hasExpired();
        m_until.reset();
        return ok;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // The engine draws and takes input in a child it may replace.
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                arm();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                 key->key() == Qt::Key_Space))
                arm();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void arm() { m_until = QDeadlineTimer(kGestureWindow); }

    std::optional<QDeadlineTimer> m_until;
};

// Where an address the page tries to open goes: out through `onExternal` when it is a web
// address and the pupil's gesture is still unused, else nowhere.
struct Exit {
    UserGestures* gestures = nullptr;
    std::function<void(QUrl)> onExternal;

    void leave(const QUrl& url) const {
        if (isWebAddress(url) && onExternal && gestures && gestures->take())
            onExternal(url);
    }
};

class ServedPage : public QWebEnginePage {
public:
    ServedPage(QWebEngineProfile* profile, QUrl address, Exit exit, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_address(std::move(address))
        , m_exit(std::move(exit)) {
        // A window the page asks for (target=_blank, window.open) is never made: the address
        // it would open leaves like a clicked link when the engine saw the pupil ask for it.
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) {
                    if (request.isUserInitiated())
                        m_exit.leave(request.requestedUrl());
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame || WebPageView::isServedPage(url, m_address))
            return true;
        // Only a link the pupil followed leaves; a script's own navigation goes nowhere.
        if (type == NavigationTypeLinkClicked)
            m_exit.leave(url);
        return false;
    }
    // No window of its own: the request goes to newWindowRequested.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    QUrl m_address;
    Exit m_exit;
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
    auto* page = new ServedPage(profile, m_options.address,
                                Exit{new UserGestures(m_view), m_options.onExternal}, m_view);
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
