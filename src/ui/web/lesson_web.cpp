/*
 * Takes a lesson from HTML text to a widget that shows it, and builds the scripts and stored marks
 * for the page's book. lessonPageProvider waits for the HTML and the web view environment, serves
 * the text and yields a LessonPageLoad, which the function from lessonWebViewBuilderProvider turns
 * into a widget. The served address belongs to the provider entry and is released when that entry
 * is disposed. Marks travel as a JSON array: BookMarks keeps it per user and document, and
 * LessonPageBook::setup writes it into the page's script.
 */
#include "ui/web/lesson_web.h"

#include "core/storage/app_dirs.h"
#include "core/storage/asset_bundle.h"
#include "core/storage/atomic_file.h"
#include "core/storage/local_store.h"
#include "core/web/loopback_pages.h"
#include "platform/web/web_engine.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/lesson_providers.h"
#include "providers/session_providers.h"
#include "ui/navigation/external_url_opener.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <stdexcept>

namespace orva::ui {

namespace {

// One JSON value as compact text.
QString jsonText(const QJsonValue& value) {
    // QJsonDocument holds only an array or object at its top, so the value is wrapped in an array
    // and the brackets are cut off again: ["a"] becomes "a", quotes included.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString jsonText(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Shared by one page's coroutine and its dispose callback, so that whichever finishes last
// releases the address.
struct PageLife {
    bool alive = true;
    std::optional<QUrl> address;
};

// Started without being awaited, so an exception has nowhere to go and is dropped here. The
// parameters are values because the coroutine can outlive the call that started it.
QCoro::Task<void> openOutside(ExternalUrlOpener opener, QUrl url) {
    try {
        co_await opener(std::move(url));
    } catch (...) {
    }
}

} // namespace

QCoro::Task<QUrl> LoopbackLessonPageServer::serve(QString html) {
    co_return co_await core::LoopbackPages::instance().serve(std::move(html), QStringLiteral("p"));
}

void LoopbackLessonPageServer::release(const QUrl& address) {
    core::LoopbackPages::instance().release(address);
}

const state::Provider<std::shared_ptr<LessonPageServer>>
    lessonPageServerProvider([](state::Ref&) -> std::shared_ptr<LessonPageServer> {
        return std::make_shared<LoopbackLessonPageServer>();
    });

const state::FutureProvider<std::shared_ptr<platform::WebViewEnvironment>>
    lessonWebViewEnvironmentProvider(
        [](state::Ref& ref) -> QCoro::Task<std::shared_ptr<platform::WebViewEnvironment>> {
            // The placeholders need no engine: none is started.
            if (ref.watch(providers::fakeMediaProvider))
                co_return std::shared_ptr<platform::WebViewEnvironment>();
            const auto dirs = ref.watch(providers::appDirsProvider);
            const std::optional<QString> support = co_await dirs->support();
            if (!support)
                throw core::FileSystemException(QStringLiteral("No application support directory"),
                                                QString());
            // The engine is loaded here, by the first page that needs it.
            const platform::WebEngineApi* engine = platform::webEngine();
            if (!engine)
                throw std::runtime_error("The web engine could not be loaded");
            co_return engine->makeEnvironment(*support + QStringLiteral("/webview2"));
        });

const state::FutureProviderFamily<LessonPageLoad, qint64> lessonPageProvider(
    state::autoDispose, [](state::Ref& ref, qint64 lessonId) -> QCoro::Task<LessonPageLoad> {
        // All watches come before the first co_await, since the entry may be disposed during a
        // wait.
        auto html = ref.watch(providers::lessonHtmlProvider(lessonId).future());
        auto environment = ref.watch(lessonWebViewEnvironmentProvider.future());
        const auto server = ref.watch(lessonPageServerProvider);
        const auto life = std::make_shared<PageLife>();
        // Registered before the first wait, so a disposal during any of them is noticed. With no
        // address yet, it only clears `alive` and leaves the rest to the checks below.
        ref.onDispose([life, server] {
            life->alive = false;
            if (life->address)
                server->release(*life->address);
        });
        const QString text = co_await html;
        const auto made = co_await environment;
        const auto closed = [] {
            return core::FileSystemException(QStringLiteral("The lesson page was closed"),
                                             QString());
        };
        // Closed while the HTML or environment was loading: nothing is served yet, so nothing
        // needs releasing.
        if (!life->alive)
            throw closed();
        const QUrl address = co_await server->serve(text);
        // Closed while serving: the dispose callback found no address, so without this release the
        // page would stay on the server.
        if (!life->alive) {
            server->release(address);
            throw closed();
        }
        life->address = address;
        co_return LessonPageLoad{address, made};
    });

const state::Provider<LessonWebViewBuilder> lessonWebViewBuilderProvider([](state::Ref& ref) {
    const bool fake = ref.watch(providers::fakeMediaProvider);
    const ExternalUrlOpener opener = ref.watch(externalUrlOpenerProvider);
    return LessonWebViewBuilder([fake, opener](const LessonPageLoad& load,
                                               LessonWebCallbacks callbacks) -> QWidget* {
        // Both the fake mode and a missing engine lead to a plain named widget, but only the
        // missing engine reports a failure.
        const platform::WebEngineApi* engine = fake ? nullptr : platform::webEngine();
        if (!engine) {
            auto* area = new QWidget;
            area->setObjectName(fakeWebViewName);
            area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // Without an engine the page cannot load: the screen offers its retry.
            if (!fake && callbacks.onFailed)
                QTimer::singleShot(0, area, std::move(callbacks.onFailed));
            return area;
        }
        platform::WebPageOptions options;
        options.address = load.address;
        options.environment = load.environment;
        options.onLoaded = std::move(callbacks.onLoaded);
        options.onFailed = std::move(callbacks.onFailed);
        if (callbacks.onMarks)
            options.handlers.insert(QStringLiteral("zqMarks"), [onMarks =
                                                                    std::move(callbacks.onMarks)](
                                                                   const QVariantList& arguments) {
                // Only a real string is passed on; an empty list or another type is ignored, not
                // converted.
                if (!arguments.isEmpty() && arguments.front().metaType().id() == QMetaType::QString)
                    onMarks(arguments.front().toString());
            });
        options.onExternal = [opener](QUrl url) { openOutside(opener, std::move(url)); };
        return engine->makePageView(std::move(options), nullptr);
    });
});

QString audioDataUri(const QByteArray& bytes) {
    return QStringLiteral("data:audio/mpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

const state::FutureProvider<BookAssets>
    bookAssetsProvider([](state::Ref& ref) -> QCoro::Task<BookAssets> {
        // Nothing is awaited: the coroutine form serves the FutureProvider and turns an exception
        // from a load into a failed future.
        const auto bundle = ref.watch(providers::assetBundleProvider);
        BookAssets assets;
        assets.script =
            QString::fromUtf8(bundle->load(QStringLiteral("assets/lesson_book/book.js")));
        for (int i = 1; i <= 3; ++i)
            assets.sounds.flip.append(audioDataUri(
                bundle->load(QStringLiteral("assets/lesson_book/page_flip_%1.mp3").arg(i))));
        assets.sounds.open =
            audioDataUri(bundle->load(QStringLiteral("assets/lesson_book/book_open.mp3")));
        assets.sounds.close =
            audioDataUri(bundle->load(QStringLiteral("assets/lesson_book/book_close.mp3")));
        co_return assets;
    });

// Every obstacle reads as no marks: no user, no store, nothing stored, or text that is not a JSON
// array. Text that fails to parse gives a null document, for which isArray() is false.
QJsonArray BookMarks::read(const QString& documentKey) const {
    if (!m_userId || !m_store)
        return {};
    const auto text = m_store->getString(core::StoreKeys::bookMarks(*m_userId, documentKey));
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

// Text that is too long, malformed or not an array is dropped silently, and the stored marks stay
// as they were. Exactly maxText code units still pass.
QCoro::Task<void> BookMarks::write(QString documentKey, QString text) const {
    if (!m_userId || !m_store || text.size() > maxText)
        co_return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        co_return;
    const QString key = core::StoreKeys::bookMarks(*m_userId, documentKey);
    // An empty array is kept as no entry at all, which read() also returns as an empty array.
    if (document.array().isEmpty())
        co_await m_store->remove(key);
    else
        co_await m_store->setString(key, std::move(text));
}

const state::Provider<BookMarks> bookMarksProvider([](state::Ref& ref) {
    return BookMarks(ref.watch(providers::localStoreProvider),
                     ref.watch(providers::sessionUserIdProvider));
});

// The argument object is joined by hand, with jsonText quoting and escaping each text. An entry
// "A" on page 3 at level 1 becomes {"text":"A","page":3,"level":1}.
QString LessonPageBook::setup(const BookAssets& assets, const QJsonArray& marks,
                              const std::optional<QList<BookTocEntry>>& toc) {
    QStringList flips;
    for (const QString& flip : assets.sounds.flip)
        flips.append(jsonText(QJsonValue(flip)));
    QString setup = QStringLiteral("{\"sounds\":{\"flip\":[") + flips.join(QLatin1Char(',')) +
                    QStringLiteral("],\"open\":") + jsonText(QJsonValue(assets.sounds.open)) +
                    QStringLiteral(",\"close\":") + jsonText(QJsonValue(assets.sounds.close)) +
                    QStringLiteral("},\"marks\":") + jsonText(marks);
    // Without a table of contents the key is left out, while an empty one still writes "toc":[].
    if (toc) {
        QStringList entries;
        for (const BookTocEntry& entry : *toc)
            entries.append(QStringLiteral("{\"text\":") + jsonText(QJsonValue(entry.text)) +
                           QStringLiteral(",\"page\":") + QString::number(entry.page) +
                           QStringLiteral(",\"level\":") + QString::number(entry.level) +
                           QLatin1Char('}'));
        setup += QStringLiteral(",\"toc\":[") + entries.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    setup += QLatin1Char('}');
    // The newline keeps a line comment at the end of the asset script from swallowing the call.
    return assets.script + QLatin1Char('\n') + QStringLiteral("window.zqBookSetup(") + setup +
           QStringLiteral(");");
}

// While the page has no window.zqBook, the state waits in window.__zqBookPending, where a later
// toggle overwrites it.
QString LessonPageBook::toggle(bool on) {
    const QString value = on ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("if (window.zqBook) window.zqBook(") + value +
           QStringLiteral("); else window.__zqBookPending = ") + value + QLatin1Char(';');
}

QString LessonPageZoom::script(double zoom) {
    // Whole numbers get ".0", so 1 becomes "1.0"; 1.25 stays as it is, and so does "1e-07", which
    // has an exponent.
    QString number = QString::number(zoom, 'g', 15);
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QStringLiteral(".0");
    return QStringLiteral("window.__userZoom=") + number +
           QStringLiteral("; if (window.fit) window.fit();");
}

} // namespace orva::ui
