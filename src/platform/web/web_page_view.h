#pragma once
// The embedded web view: one served page per view on a persistent profile, named script
// handlers the page calls through a web channel, scripts run with completion, and main-frame
// load failures. The view keeps its main frame on its served page: another address is not
// loaded, and an http or https link the pupil follows (a click, or Enter on a focused link)
// goes to `onExternal` instead, once for each; what the page's scripts start goes nowhere.

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace orva::platform {

// Runs a script in the loaded page; completes once it has run. A failed run, or a page that has
// gone, completes too.
using ScriptEvaluator = std::function<QCoro::Task<void>(QString script)>;

// The profile every web view shares: cookies, caches and storage persist in `folder`.
class WebViewEnvironment {
public:
    explicit WebViewEnvironment(const QString& folder);
    ~WebViewEnvironment();
    WebViewEnvironment(const WebViewEnvironment&) = delete;
    WebViewEnvironment& operator=(const WebViewEnvironment&) = delete;

    QString folder() const { return m_folder; }
    QWebEngineProfile* profile() const { return m_profile.get(); }

private:
    QString m_folder;
    std::unique_ptr<QWebEngineProfile> m_profile;
};

using WebHandler = std::function<void(const QVariantList& arguments)>;

struct WebPageOptions {
    QUrl address;
    std::shared_ptr<WebViewEnvironment> environment; // none: a profile that keeps nothing
    // Each finished load of the served page, with its evaluator.
    std::function<void(ScriptEvaluator)> onLoaded;
    // A load of the main frame failed.
    std::function<void()> onFailed;
    // Functions the page calls by name with an argument list ("zqMarks", …).
    QHash<QString, WebHandler> handlers;
    // An http or https address the pupil asked the page to leave for.
    std::function<void(QUrl)> onExternal;
};

class WebPageView : public QWidget {
public:
    explicit WebPageView(WebPageOptions options, QWidget* parent = nullptr);
    ~WebPageView() override;

    QUrl address() const { return m_options.address; }
    QWebEngineView* view() const { return m_view; }

    // Whether `url` is the served page itself (same origin and path; a fragment or query may
    // differ).
    static bool isServedPage(const QUrl& url, const QUrl& address);
    // The web channel's script and the shim that defines `names` as page functions.
    static QString bridgeScript(const QStringList& names);

private:
    void dispatch(const QString& name, const QVariantList& arguments);

    WebPageOptions m_options;
    QWebEngineView* m_view;
    friend class WebBridge;
};

} // namespace orva::platform
