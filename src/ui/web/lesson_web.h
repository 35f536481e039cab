#pragma once
// What the web-view screens share: the served page of a lesson, the web view environment and
// builder, the book assets and marks, and the scripts run in the page.

#include "platform/web/web_page_view.h"
#include "state/future_provider.h"
#include "state/provider.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace orva::core {
class LocalStore;
}

namespace orva::ui {

// A page ready for the web view. A new record per load: a new record gives a new view.
struct LessonPageLoad {
    QUrl address;
    std::shared_ptr<platform::WebViewEnvironment> environment;
};

class LessonPageServer {
public:
    virtual ~LessonPageServer() = default;
    virtual QCoro::Task<QUrl> serve(QString html) = 0;
    virtual void release(const QUrl& address) = 0;
};

// Pages of kind "p" on the process's loopback server.
class LoopbackLessonPageServer final : public LessonPageServer {
public:
    QCoro::Task<QUrl> serve(QString html) override;
    void release(const QUrl& address) override;
};

struct LessonWebCallbacks {
    std::function<void(platform::ScriptEvaluator)> onLoaded;
    std::function<void()> onFailed;
    std::function<void(QString)> onMarks; // none: the page gets no "zqMarks"
};

// Builds the view of one load: a text first argument of "zqMarks" reaches `onMarks`; links
// away from the page go to the external opener.
using LessonWebViewBuilder =
    std::function<QWidget*(const LessonPageLoad& load, LessonWebCallbacks callbacks)>;

inline const QString fakeWebViewName = QStringLiteral("lesson-web-view");

extern const state::FutureProviderFamily<LessonPageLoad, qint64> lessonPageProvider;
extern const state::FutureProvider<std::shared_ptr<platform::WebViewEnvironment>>
    lessonWebViewEnvironmentProvider;
extern const state::Provider<std::shared_ptr<LessonPageServer>> lessonPageServerProvider;
extern const state::Provider<LessonWebViewBuilder> lessonWebViewBuilderProvider;

// The sounds as audio data URIs.
struct BookSounds {
    QStringList flip; // three
    QString open, close;
};

struct BookAssets {
    QString script;
    BookSounds sounds;
};
extern const state::FutureProvider<BookAssets> bookAssetsProvider;

// "data:audio/mpeg;base64,…"
QString audioDataUri(const QByteArray& bytes);

class BookMarks {
public:
    static constexpr int maxText = 262144; // UTF-16 code units

    BookMarks(std::shared_ptr<core::LocalStore> store, std::optional<qint64> userId)
        : m_store(std::move(store))
        , m_userId(userId) {}

    QJsonArray read(const QString& documentKey) const;
    QCoro::Task<void> write(QString documentKey, QString text) const;

private:
    std::shared_ptr<core::LocalStore> m_store;
    std::optional<qint64> m_userId;
};
extern const state::Provider<BookMarks> bookMarksProvider;

struct BookTocEntry {
    QString text;
    int page = 0;
    int level = 0;
};

struct LessonPageBook {
    static QString setup(const BookAssets& assets, const QJsonArray& marks,
                         const std::optional<QList<BookTocEntry>>& toc = std::nullopt);
    static QString toggle(bool on);
};

struct LessonPageZoom {
    static QString script(double zoom);
};

} // namespace orva::ui
