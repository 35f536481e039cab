#pragma once
// A PDF as a book in the lesson web view: every page rendered to a PNG, the images laid out in
// one page served from the loopback server, and the book script set up with its sounds, the
// pupil's marks for the document and the table of contents from the PDF's outline.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "state/future_provider.h"
#include "state/provider.h"
#include "ui/web/lesson_web.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace orva::ui {
struct ScreenContext;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::documents {

class PdfLoadingView;

struct PdfBookPages {
    QString html;
    QList<ui::BookTocEntry> toc; // in outline order
};

struct PdfBookLoad {
    ui::LessonPageLoad page;
    QList<ui::BookTocEntry> toc;
};

struct PdfBook {
    // Pixel width of every rendered page.
    static constexpr int pageWidth = 1100;
    // Bounds that keep a long or odd document from holding the app: a page is at most twice
    // as tall as wide in pixels (taller pages are scaled down whole), a book has at most this
    // many pages, and its PNG texts together at most this many characters.
    static constexpr int maxPageHeight = 2 * pageWidth;
    static constexpr int maxPages = 300;
    static constexpr qsizetype maxImageChars = qsizetype(64) << 20;
    // The pixel size of a page of `points`: 1100 wide, its height cut to a whole pixel, within
    // the bounds above; empty when the page gives no image.
    static QSize imageSize(QSizeF points);
    // The book page over Base64 PNG texts, one section per page in order.
    static QString html(const QStringList& images);
    // Names the document's marks: "memory:", "file:" + name, "pdf:" + the address's path.
    static QString documentKey(const core::PdfSource& source);
};

// Every page as a Base64 PNG on white, 1100 pixels wide; the outline as a table of contents.
// Fails when the bytes are no PDF it can open or the document is beyond the book's bounds, and
// with CancelledError between pages once the scope it runs in is cancelled.
QCoro::Task<PdfBookPages> renderPdfBook(QByteArray bytes, QString name);

using PdfBookRenderer = std::function<QCoro::Task<PdfBookPages>(core::PdfSource)>;
// Loads the source's bytes (no progress) and renders them.
extern const state::Provider<PdfBookRenderer> pdfBookRendererProvider;

// A family key: the source, hashed.
struct PdfBookKey {
    core::PdfSource source;
    bool operator==(const PdfBookKey&) const = default;
};
size_t qHash(const PdfBookKey& key, size_t seed = 0);

// The served book of one source; disposing it releases the served page.
extern const state::FutureProviderFamily<PdfBookLoad, PdfBookKey> pdfBookProvider;

// Centred indeterminate bar and "preparing the book"; told to screen readers when it appears.
class PdfBookPreparing : public QWidget {
    Q_OBJECT
public:
    explicit PdfBookPreparing(QWidget* parent = nullptr);
    PdfLoadingView* bar() const { return m_bar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PdfLoadingView* m_bar;
    bool m_announced = false;
};

class PdfBookView : public QWidget {
    Q_OBJECT
public:
    PdfBookView(ui::ScreenContext& context, core::PdfSource source, QWidget* parent = nullptr);
    ~PdfBookView() override;

    bool failed() const { return m_failed; }
    QString documentKey() const { return PdfBook::documentKey(m_source); }
    // The view of the load, the error or the preparing view.
    ui::AsyncValueView<PdfBookLoad>* body() const { return m_body; }
    QWidget* failedView() const { return m_failedView; }
    void retry();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void render(const state::AsyncValue<PdfBookLoad>& value);
    QWidget* buildView(const PdfBookLoad& load);
    void onLoaded(platform::ScriptEvaluator evaluator, QList<ui::BookTocEntry> toc);
    QCoro::Task<void> setUp(platform::ScriptEvaluator evaluator, QList<ui::BookTocEntry> toc);
    void onFailed();

    ui::ScreenContext& m_context;
    core::PdfSource m_source;
    bool m_failed = false;
    std::optional<QUrl> m_address; // of the view built
    QStackedLayout* m_stack;
    ui::AsyncValueView<PdfBookLoad>* m_body;
    QWidget* m_failedView = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::documents
