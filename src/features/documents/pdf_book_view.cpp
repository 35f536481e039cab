/*
 * Turns a PDF into a web page of pictures and shows it as a book. A loader brings the bytes,
 * renderPdfBook draws the pages one per event loop turn and joins them into one HTML text, and
 * pdfBookProvider serves that text and hands out its address. PdfBookView follows the provider,
 * builds a web view for a new address and runs the setup script once the page has loaded. Load
 * errors go to the view's body, while a web view or script failure puts an error view in its
 * place; both lead to retry().
 */
#include "features/documents/pdf_book_view.h"

#include "core/async/cancel_scope.h"
#include "core/storage/atomic_file.h"
#include "features/documents/pdf_outline.h"
#include "features/documents/pdf_source_view.h"
#include "l10n/tr.h"
#include "providers/document_sources.h"
#include "state/follow.h"
#include "state/key_hash.h"
#include "state/provider_container.h"
#include "ui/blocks/document_pieces.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/theme_lookup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <coroutine>
#include <stdexcept>

namespace orva::features::documents {

namespace {

// The body stays hidden until the html element has the zq-book class. Each section is a box of one
// fixed size, and object-fit: contain scales an image into it whole, so pages of other shapes get
// white bars instead of being cut or stretched.
const QString kHead = QStringLiteral(
    "<!doctype html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\"><meta "
    "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>html,body{margin:0;"
    "background:#eef4e8}body{padding:10px 0}html:not(.zq-book) body{visibility:hidden}"
    "section.page{width:793.7px;height:1122.5px;margin:0 auto 10px;background:#fff;position:"
    "relative;overflow:hidden}section.page>img{width:100%;height:100%;object-fit:contain;display:"
    "block}</style></head><body>");
// The Base64 text goes between this and kPageClose without escaping: its alphabet has no quote
// that could end the attribute.
const QString kPageOpen =
    QStringLiteral("<section class=\"page\"><img alt=\"\" src=\"data:image/png;base64,");
const QString kPageClose = QStringLiteral("\"></section>");
const QString kTail = QStringLiteral("</body></html>");

class PdfBookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Closes the document however the rendering ends.
struct DocumentCloser {
    QPdfDocument& document;
    ~DocumentCloser() { document.close(); }
};

// One page on white at the book's width; null when the page gives no image.
QImage renderPage(QPdfDocument& document, int page) {
    // An unusable page size and a failed render both end in a null image, which renderPdfBook
    // skips, so such a page costs its section and not the whole book.
    const QSize size = PdfBook::imageSize(document.pagePointSize(page));
    if (size.isEmpty())
        return {};
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QImage drawn = document.render(page, size, options);
    if (drawn.isNull())
        return {};
    // The renderer leaves the paper transparent.
    QImage sheet(drawn.size(), QImage::Format_RGB32);
    sheet.fill(ui::paperWhite());
    QPainter painter(&sheet);
    painter.drawImage(0, 0, drawn);
    painter.end();
    return sheet;
}

QString pngBase64(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw PdfBookError("a page could not be encoded");
    return QString::fromLatin1(png.toBase64());
}

QCoro::Task<PdfBookPages> renderSource(providers::PdfBytesLoader load, core::PdfSource source) {
    // The book's scope, whatever the loader resumes in: closing the book ends the rendering.
    const core::CancelScope scope = core::CancelScope::current();
    auto loading = load(source, providers::PdfProgress());
    const QByteArray bytes = co_await std::move(loading);
    QString name = providers::pdfNameOf(source);
    // NextTurn reads the current scope, so the rendering has to start inside this one.
    auto rendering = scope.run([&] { return renderPdfBook(bytes, std::move(name)); });
    co_return co_await std::move(rendering);
}

// Resumes on a later turn of the event loop: between pages the window repaints and takes input.
// Fails with CancelledError once the scope it was awaited in has ended (the book was closed),
// so that nobody's pages are rendered.
struct NextTurn {
    // The scope current at the suspension. It is entered again around the resume, so the next
    // page's NextTurn finds the same one.
    core::CancelScope scope;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        scope = core::CancelScope::current();
        // The lambda holds its own copies of the handle and the scope, because the resumed
        // coroutine destroys this awaiter while the lambda is still running.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiting, scope = scope] {
                const core::CancelScope::Enter in(scope);
                waiting.resume();
            },
            Qt::QueuedConnection);
    }
    void await_resume() const {
        // Throwing here unwinds renderPdfBook from its co_await, so the closer still closes the
        // document.
        if (scope && scope.isCancelled())
            throw core::CancelledError();
    }
};

// Shared by pdfBookProvider's coroutine and its dispose callback. The address is set only once the
// page is served to a book still alive; from then on the callback releases it.
struct BookLife {
    bool alive = true;
    std::optional<QUrl> address;
};

} // namespace

QString PdfBook::html(const QStringList& images) {
    // The exact length is summed first, so a text of possibly millions of characters is allocated
    // once and not copied as it grows.
    qsizetype size = kHead.size() + kTail.size();
    for (const QString& image : images)
        size += kPageOpen.size() + image.size() + kPageClose.size();
    QString out;
    out.reserve(size);
    out += kHead;
    for (const QString& image : images) {
        out += kPageOpen;
        out += image;
        out += kPageClose;
    }
    out += kTail;
    return out;
}

QSize PdfBook::imageSize(QSizeF points) {
    // The negated tests also turn away NaN, which a plain <= 0 would let through.
    if (!(points.width() > 0) || !(points.height() > 0))
        return {};
    // 595 x 842 points give 1100 * 842 / 595 = 1556.6, so the image is 1100 x 1556. A page 10000
    // wide and 1 high gives 0.11, less than a pixel, and gets no image.
    const double height = pageWidth * points.height() / points.width();
    if (height < 1)
        return {};
    if (height <= maxPageHeight)
        return QSize(pageWidth, int(height)); // cut to a whole pixel
    // A very tall page keeps its shape inside the budget (the book fits it in its box anyway).
    return QSize(std::max(1, int(pageWidth * maxPageHeight / height)), maxPageHeight);
}

// The key decides which stored marks belong to a document, so changing its form would cut off
// marks already written. For a network source only the path counts: another host, query or header
// gives the same key.
QString PdfBook::documentKey(const core::PdfSource& source) {
    if (const auto* memory = std::get_if<core::MemoryPdfSource>(&source))
        return QStringLiteral("memory:") + memory->name;
    if (const auto* saved = std::get_if<core::SavedPdfSource>(&source))
        return QStringLiteral("file:") + saved->name;
    return QStringLiteral("pdf:") + std::get<core::NetworkPdfSource>(source).uri.path();
}

QCoro::Task<PdfBookPages> renderPdfBook(QByteArray bytes, QString name) {
    // The buffer reads from bytes, and both live in the coroutine's frame, so the document can go
    // on reading between pages.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.setObjectName(QStringLiteral("book:%1#%2")
                             .arg(name)
                             .arg(quintptr(bytes.constData()), 0, 16)); // names it in logs
    QPdfDocument document;
    // Declared after the buffer and the document, so destroyed before them: the document is closed
    // while the buffer under it still exists.
    const DocumentCloser closer{document};
    document.load(&buffer);
    // A buffer that holds the whole file opens at once.
    if (document.status() != QPdfDocument::Status::Ready)
        throw PdfBookError("the PDF could not be opened");

    const int pages = document.pageCount();
    // Checked before any page is drawn: 300 pages pass, 301 fail.
    if (pages > PdfBook::maxPages)
        throw PdfBookError("the document has too many pages for a book");
    QStringList images;
    images.reserve(pages);
    qsizetype held = 0;
    for (int page = 0; page < pages; ++page) {
        {
            const QImage sheet = renderPage(document, page);
            if (!sheet.isNull()) {
                images.append(pngBase64(sheet));
                held += images.constLast().size();
            }
        } // the pixels go before the next page
        // Tested after each page and not at the end, so an oversized document stops with the page
        // that crosses the limit.
        if (held > PdfBook::maxImageChars)
            throw PdfBookError("the pages are too large for a book");
        NextTurn turn; // a named awaiter: GCC 12 may destroy a temporary one twice
        // Waits after the last page too, so a book of one page can still be cancelled. A document
        // of no pages never waits and gives a book without sections.
        co_await turn;
    }
    PdfBookPages out;
    out.toc = readPdfOutline(bytes);
    out.html = PdfBook::html(images);
    co_return out;
}

const state::Provider<PdfBookRenderer> pdfBookRendererProvider([](state::Ref& ref) {
    const providers::PdfBytesLoader load = ref.watch(providers::pdfBytesProvider);
    // The lambda is no coroutine, and renderSource takes its arguments by value, so a running task
    // does not depend on the lambda that started it.
    return PdfBookRenderer(
        [load](core::PdfSource source) { return renderSource(load, std::move(source)); });
});

// Equal keys must hash alike, so only fields of the source go in. The leading 1, 2 or 3 keeps the
// kinds of source apart when their texts are the same.
size_t qHash(const PdfBookKey& key, size_t seed) {
    return std::visit(
        [seed](const auto& s) -> size_t {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, core::MemoryPdfSource>)
                return state::hashFields(seed, 1, s.bytes, s.name);
            else if constexpr (std::is_same_v<S, core::SavedPdfSource>)
                return state::hashFields(seed, 2, s.path, s.name);
            else
                return state::hashFields(seed, 3, s.uri.toString(), s.headers.keys(),
                                         s.headers.values());
        },
        key.source);
}

const state::FutureProviderFamily<PdfBookLoad, PdfBookKey> pdfBookProvider(
    state::autoDispose, [](state::Ref& ref, PdfBookKey key) -> QCoro::Task<PdfBookLoad> {
        // Everything the load needs from ref is taken before the first co_await; after it the
        // coroutine works on local copies.
        const PdfBookRenderer render = ref.watch(pdfBookRendererProvider);
        auto environment = ref.watch(ui::lessonWebViewEnvironmentProvider.future());
        const auto server = ref.watch(ui::lessonPageServerProvider);
        const auto life = std::make_shared<BookLife>();
        // Registered before the first wait, so that a book closed during the rendering is noticed
        // too.
        ref.onDispose([life, server] {
            life->alive = false;
            if (life->address)
                server->release(*life->address);
        });
        const auto closed = [] {
            return core::FileSystemException(QStringLiteral("The book was closed"), QString());
        };
        auto rendering = render(key.source);
        const PdfBookPages pages = co_await std::move(rendering);
        const auto made = co_await environment;
        // Closed while rendering or waiting for the environment: nothing has been served yet, so
        // there is nothing to release.
        if (!life->alive)
            throw closed();
        const QUrl address = co_await server->serve(pages.html);
        // Closed while serving: the dispose callback ran before an address was stored, so the page
        // has to be released here.
        if (!life->alive) {
            server->release(address);
            throw closed();
        }
        life->address = address;
        co_return PdfBookLoad{ui::LessonPageLoad{address, made}, pages.toc};
    });

// ---- preparing

PdfBookPreparing::PdfBookPreparing(QWidget* parent)
    : QWidget(parent)
    , m_bar(new PdfLoadingView(this, "documents.viewer.book_loading")) {
    setObjectName(QStringLiteral("pdf-book-preparing"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
}

void PdfBookPreparing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag keeps the announcement to the first.
    if (m_announced)
        return;
    m_announced = true;
    ui::announce(this, l10n::Tr::tr(u"documents.viewer.book_loading"), layoutDirection());
}

// ---- the view

PdfBookView::PdfBookView(ui::ScreenContext& context, core::PdfSource source, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_source(std::move(source)) {
    setObjectName(QStringLiteral("pdf-book"));
    m_stack = new QStackedLayout(this);
    m_body = new ui::AsyncValueView<PdfBookLoad>(
        [this](const PdfBookLoad& load) { return buildView(load); });
    m_body->setLoading([] { return new PdfBookPreparing; });
    m_body->setOnRetry([this] { retry(); });
    m_stack->addWidget(m_body);

    // Warmed ahead of the page; the setup waits for it.
    m_lifetime.track([&] { return m_context.container.future(ui::bookAssetsProvider).task(); },
                     [](const ui::BookAssets&) {}, [](std::exception_ptr) {});
    // Followed last, because render() needs m_body in place.
    state::follow(m_lifetime, m_context.container, pdfBookProvider(PdfBookKey{m_source}),
                  [this](const state::AsyncValue<PdfBookLoad>& value) { render(value); });
}

PdfBookView::~PdfBookView() {
    // The guards given to the web callbacks come from this lifetime, so it ends before the members
    // and child widgets go.
    m_lifetime.end();
}

void PdfBookView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::DocumentLook::ground(ui::themeOf(this)));
}

void PdfBookView::render(const state::AsyncValue<PdfBookLoad>& value) {
    // An error counts as no load even if an earlier value comes with it, so the error reaches the
    // body.
    const auto* load = value.hasError() ? nullptr : value.valueOrNull();
    if (load) {
        // The same address is the same page: a refresh keeps its view.
        if (m_address == load->page.address)
            return;
        m_address = load->page.address;
    } else {
        // Forgetting the address lets the next load build a view even if its address is the same.
        m_address.reset();
    }
    m_body->setValue(value);
}

QWidget* PdfBookView::buildView(const PdfBookLoad& load) {
    ui::LessonWebCallbacks callbacks;
    const auto guard = m_lifetime.guard();
    callbacks.onLoaded = [this, guard, toc = load.toc](platform::ScriptEvaluator evaluator) {
        if (guard)
            onLoaded(std::move(evaluator), toc);
    };
    callbacks.onFailed = [this, guard] {
        if (guard)
            onFailed();
    };
    callbacks.onMarks = [this, guard](QString text) {
        if (!guard)
            return;
        const ui::BookMarks marks = m_context.container.read(ui::bookMarksProvider);
        // Under the app's lifetime: a mark set just before closing is still kept.
        m_context.appLifetime.track([&] { return marks.write(documentKey(), std::move(text)); },
                                    [] {}, [](std::exception_ptr) {});
    };
    const auto builder = m_context.container.read(ui::lessonWebViewBuilderProvider);
    return builder(load.page, std::move(callbacks));
}

void PdfBookView::onLoaded(platform::ScriptEvaluator evaluator, QList<ui::BookTocEntry> toc) {
    // No error handler is passed, since setUp itself turns failures other than cancellation into
    // onFailed().
    m_lifetime.track([&] { return setUp(std::move(evaluator), std::move(toc)); }, [] {});
}

QCoro::Task<void> PdfBookView::setUp(platform::ScriptEvaluator evaluator,
                                     QList<ui::BookTocEntry> toc) {
    // The view may be closed during any of the waits below, so this guard is tested after each one
    // before the object is used again.
    const auto open = m_lifetime.guard();
    bool broken = false;
    try {
        const auto pending = m_context.container.future(ui::bookAssetsProvider);
        const ui::BookAssets assets = co_await pending;
        if (!open)
            co_return;
        const QJsonArray marks =
            m_context.container.read(ui::bookMarksProvider).read(documentKey());
        const QString setup = ui::LessonPageBook::setup(assets, marks, toc);
        co_await evaluator(setup);
        if (!open)
            co_return;
        // Comes after the setup script has finished, since it switches on the book which that
        // script prepares.
        const QString toggle = ui::LessonPageBook::toggle(true);
        co_await evaluator(toggle);
    } catch (const core::CancelledError&) {
        // Closing the book is not a failure, so cancellation must not bring up the error view.
        throw;
    } catch (...) {
        broken = true;
    }
    // The pages stay hidden until the book script shows them: without it there is no book.
    if (broken && open)
        onFailed();
}

void PdfBookView::onFailed() {
    // The web view and the setup can both report a failure. The first one stands; a second would
    // add another error view and lose the pointer to the first.
    if (m_failed)
        return;
    m_failed = true;
    m_failedView = new ui::ErrorStateView(std::make_exception_ptr(core::FileSystemException(
                                              QStringLiteral("The book did not load"), QString())),
                                          [this] { retry(); });
    m_stack->addWidget(m_failedView);
    m_stack->setCurrentWidget(m_failedView);
}

void PdfBookView::retry() {
    auto& container = m_context.container;
    if (container.read(ui::lessonWebViewEnvironmentProvider).hasError())
        container.invalidate(ui::lessonWebViewEnvironmentProvider);
    // Kept for the app's life: a failed read would fail every later setup too.
    if (container.exists(ui::bookAssetsProvider) &&
        container.read(ui::bookAssetsProvider).hasError())
        container.invalidate(ui::bookAssetsProvider);
    m_lifetime.track([&] { return container.reload(pdfBookProvider(PdfBookKey{m_source})); },
                     [this] {
                         // m_failed is false when the retry came from the body's own load error;
                         // then there is no error view to take away.
                         if (!m_failed)
                             return;
                         m_failed = false;
                         m_stack->removeWidget(m_failedView);
                         // Deferred, because the retry may have started in a callback this view
                         // owns.
                         m_failedView->deleteLater();
                         m_failedView = nullptr;
                         m_stack->setCurrentWidget(m_body);
                     });
}

} // namespace orva::features::documents
