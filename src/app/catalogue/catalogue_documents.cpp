/*
 * Builds sample windows for the PDF views, the exam paper screen and the summary screen, using
 * small PDFs drawn in memory. The document states come from provider overrides: a loader answers
 * at once, stops at 40 % or fails, and the exam cases replace the record, the source and the saved
 * downloads together. addDocumentsScreens makes a base setup, copies it for its variants and hands
 * it to the viewer and exam helpers. Helpers that change a screen after opening it settle events
 * before and after the change.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/documents/exam_pdf_screen.h"
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/pdf_viewer_screen.h"
#include "features/documents/pdf_zoom.h"
#include "features/summary/summary_screen.h"
#include "providers/backend_providers.h"
#include "providers/document_sources.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/lesson_providers.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/screen/screen_context.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

namespace orva::app {

namespace {

// A small document of our own: each page names itself.
QByteArray cataloguePdf(int pages) {
    // The buffer writes straight into bytes, and the painter draws through the writer into the
    // buffer. These locals must be declared in this order, so that they are destroyed in reverse
    // and nothing writes to an object already gone.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("catalogue"));
    QPainter painter(&writer);
    QFont font = painter.font();
    // Sizes are in the writer's device pixels, not screen pixels. At QPdfWriter's default of 1200
    // dots per inch, 400 pixels are a third of an inch, or 24 points.
    font.setPixelSize(400);
    painter.setFont(font);
    for (int i = 0; i < pages; ++i) {
        // The painter starts on a first page of its own, so three pages need two calls. A call at
        // i = 0 would leave a blank page in front.
        if (i > 0)
            writer.newPage();
        // The frame starts at 300 and is 600 narrower than the page, which leaves 300 on both
        // sides. It spans 300 to 1500 in height, so the text baseline at 1100 lies inside it.
        painter.drawRect(QRect(QPoint(300, 300), QSize(writer.width() - 600, 1200)));
        painter.drawText(600, 1100, QStringLiteral("Page %1").arg(i + 1));
    }
    // Ending the painter finishes the PDF, including its closing tables. It has to come before the
    // return, or the bytes could be copied while the document is still incomplete.
    painter.end();
    return bytes;
}

// A page view over the source, with its zoom buttons above it.
QWidget* pdfPage(CatalogueGraph& g, core::PdfSource source) {
    // The buttons and the page view are given the same zoom controller, which is how a press
    // reaches the pages. The controller is parented to the page, so it is freed with the page and
    // needs no other owner.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* zoom = new features::documents::PdfZoomController;
    zoom->setParent(page);
    column->addWidget(new features::documents::PdfZoomActions(*zoom), 0, Qt::AlignRight);
    // The stretch of 1 gives the spare height to the document, while the button row above keeps
    // its own.
    column->addWidget(
        new features::documents::PdfSourceView(g.container(), std::move(source), *zoom), 1);
    return page;
}

// A load that stops where the catalogue wants it: at 40 %, or failed.
QCoro::Task<QByteArray> stuckLoad(bool fails, providers::PdfProgress progress) {
    // The callback may be empty, and calling an empty function would throw. Progress is reported
    // before the failure test, so a failing load also passes through 40 % first.
    if (progress)
        progress(0.4);
    if (fails)
        throw core::ApiException(core::ApiErrorCode::network);
    // The promise lives in the coroutine's frame and nothing completes it, so the await does not
    // return and the load stays at its last reported progress.
    const core::SharedPromise<QByteArray> never;
    co_return co_await never.future();
}

// There are two layers: the outer lambda gives the provider its value, a loader, and the inner one
// is that loader, run for a requested source. The flag is captured by value in both, since they
// run after this function has returned.
state::Override stuckLoader(bool fails) {
    return providers::pdfBytesProvider.overrideWith(
        [fails](state::Ref&) -> providers::PdfBytesLoader {
            return [fails](core::PdfSource, providers::PdfProgress progress) {
                return stuckLoad(fails, std::move(progress));
            };
        });
}

// A coroutine with a by-value parameter, so the bytes belong to its frame and do not depend on the
// lambda that passed them in.
QCoro::Task<QByteArray> givenBytes(QByteArray bytes) {
    co_return bytes;
}

// Every source gives these bytes at once.
state::Override presentLoader(QByteArray bytes) {
    return providers::pdfBytesProvider.overrideWith(
        [bytes](state::Ref&) -> providers::PdfBytesLoader {
            return [bytes](core::PdfSource, providers::PdfProgress) { return givenBytes(bytes); };
        });
}

// The book's pages never come: it stays on its preparing view.
QCoro::Task<features::documents::PdfBookPages> stuckBook() {
    const core::SharedPromise<features::documents::PdfBookPages> never;
    co_return co_await never.future();
}

// The title mixes Arabic with a formula between dollar signs, so the viewer's header is tried with
// both at once.
const QString viewerTitle = QStringLiteral("قانون أوم $U = R \\cdot I$");
const QUrl lessonDocument(QStringLiteral("https://example.invalid/api/v1/lesson-documents/5/file"));

// Returns the screen once events have settled, so a caller can go on to change its state, as the
// book sample does. The date is fixed, which keeps the picture the same from run to run.
features::documents::PdfViewerScreen* pdfViewer(CatalogueGraph& g, QWidget& w,
                                                core::PdfSource source) {
    auto* screen = new features::documents::PdfViewerScreen(
        g.context(), source, viewerTitle, true, QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    fillWindow(w, screen);
    settleEvents();
    return screen;
}

// The viewer in its states: loading and failed with the save button, shown wide with the book
// toggle, a saved copy with its mark, and the book being prepared.
void addPdfViewerScreens(QList<CatalogueScreen>& out, const CatalogueSetup& setup) {
    const QString sheet = QStringLiteral("documents");
    CatalogueSetup loading = setup;
    loading.extra = [] { return QList<state::Override>{stuckLoader(false)}; };
    out << CatalogueScreen{sheet, QStringLiteral("PdfViewerScreen · loading"), QSize(440, 700),
                           loading, [](CatalogueGraph& g, QWidget& w) {
                               pdfViewer(g, w, core::NetworkPdfSource{lessonDocument, {}});
                           }};

    // This setup also serves the saved copy below. Its loader ignores the source it is asked for,
    // so it answers for the saved path without opening a file there.
    CatalogueSetup shown = setup;
    shown.extra = [] { return QList<state::Override>{presentLoader(cataloguePdf(3))}; };
    out << CatalogueScreen{sheet, QStringLiteral("PdfViewerScreen · shown"), QSize(900, 700), shown,
                           [](CatalogueGraph& g, QWidget& w) {
                               pdfViewer(g, w, core::MemoryPdfSource{cataloguePdf(3), "ohm.pdf"});
                           }};
    out << CatalogueScreen{
        sheet, QStringLiteral("PdfViewerScreen · saved copy"), QSize(440, 860), shown,
        [](CatalogueGraph& g, QWidget& w) {
            pdfViewer(g, w, core::SavedPdfSource{QStringLiteral("/saved/ohm.pdf"), "ohm.pdf"});
        }};

    CatalogueSetup failing = setup;
    failing.extra = [] { return QList<state::Override>{stuckLoader(true)}; };
    out << CatalogueScreen{sheet, QStringLiteral("PdfViewerScreen · failed"), QSize(440, 700),
                           failing, [](CatalogueGraph& g, QWidget& w) {
                               pdfViewer(g, w, core::NetworkPdfSource{lessonDocument, {}});
                           }};

    CatalogueSetup book = setup;
    // The document itself is answered at once and just the book renderer is held. The ordinary
    // view can therefore be shown first, and the switch to the book then stays on its preparing
    // view.
    book.extra = [] {
        return QList<state::Override>{
            presentLoader(cataloguePdf(3)),
            providers::fakeMediaProvider.overrideWithValue(true),
            features::documents::pdfBookRendererProvider.overrideWithValue(
                features::documents::PdfBookRenderer([](core::PdfSource) { return stuckBook(); })),
        };
    };
    out << CatalogueScreen{
        sheet, QStringLiteral("PdfViewerScreen · book being prepared"), QSize(900, 700), book,
        [](CatalogueGraph& g, QWidget& w) {
            // The book is turned on after pdfViewer has settled the screen. The second settling
            // lets the change take effect before the window is used.
            pdfViewer(g, w, core::MemoryPdfSource{cataloguePdf(3), "ohm.pdf"})->setBook(true);
            settleEvents();
        }};
}

// ---- the exam paper and its solution

const QDateTime examPdfUpdated(QDate(2026, 2, 10), QTime(8, 0), Qt::UTC);

// Sources and records that never come.
core::SharedPromise<void>& heldExamPdf() {
    // A function-local static, made on first use and shared by the loading cases for both the
    // record and the source. Completing it would release them all together, so it must stay open.
    static core::SharedPromise<void> held;
    return held;
}

// Describes how the source answers. Loading holds back the record as well, while failed leaves the
// record intact, so that the error comes from the PDF alone.
enum class ExamPdfReply { shown, loading, failed };

// Kept an aggregate with defaults so that a sample names just what differs: {.paperSaving = 0.4}
// is a shown paper with a solution and a save under way. Designated initialisers must follow the
// order of the fields, so reordering these can break the callers.
struct ExamPdfCase {
    ExamPdfReply reply = ExamPdfReply::shown;
    // What the exam record says. The screen is also told about a solution when it is opened, and
    // that is a separate argument.
    bool recordHasSolution = true;
    bool paperSaved = false;
    std::optional<double> paperSaving; // in flight at this fraction
};

// The id 41 and the date must match those used for the download key in ExamPdfDownloads, or the
// saved mark would belong to another document.
models::Exam examPdfRecord(bool hasSolution) {
    models::Exam e;
    e.id = 41;
    e.title = QStringLiteral("بكالوريا 2024 — الموضوع الأول");
    e.hasSolution = hasSolution;
    e.isDownloadable = true;
    e.updatedAt = examPdfUpdated;
    return e;
}

QCoro::Task<models::Exam> examPdfRecordOf(ExamPdfCase c) {
    if (c.reply == ExamPdfReply::loading)
        co_await heldExamPdf().future();
    co_return examPdfRecord(c.recordHasSolution);
}

// The paper has three pages and the solution two, so the pictures show which one was loaded. The
// PDF is drawn anew on each request.
QCoro::Task<core::PdfSource> examPdfSourceOf(ExamPdfCase c, bool solution) {
    if (c.reply == ExamPdfReply::loading)
        co_await heldExamPdf().future();
    if (c.reply == ExamPdfReply::failed)
        throw core::ApiException(core::ApiErrorCode::network);
    co_return core::MemoryPdfSource{cataloguePdf(solution ? 2 : 3),
                                    solution ? "solution.pdf" : "paper.pdf"};
}

// The saved documents as the case has them; nothing is fetched.
class ExamPdfDownloads : public providers::DownloadsNotifier {
public:
    explicit ExamPdfDownloads(ExamPdfCase c)
        : m_case(c) {}

protected:
    QCoro::Task<models::DownloadsState> build(state::Ref&) override {
        models::DownloadsState state;
        // The same key serves the saved file and the running save. It is built from kind, id and
        // update time, so a different date would make the paper count as another version.
        const QString paper =
            models::DownloadRequest::keyFor(models::DownloadKind::exam, 41, examPdfUpdated);
        if (m_case.paperSaved) {
            models::DownloadedFile file;
            file.key = paper;
            file.kind = models::DownloadKind::exam;
            file.title = QStringLiteral("paper");
            file.relativePath = QStringLiteral("downloads/exam-41.pdf");
            state.files << file;
        }
        // The map holds progress as a fraction: 0.4 is a save that is 40 % done. Without a value
        // there is no entry, which means no save is running.
        if (m_case.paperSaving)
            state.inFlight.insert(paper, *m_case.paperSaving);
        co_return state;
    }

private:
    ExamPdfCase m_case;
};

// Works on a copy of the base and replaces its extra function outright, so overrides set there
// earlier would be lost. The case is captured by value because the overrides are built later, when
// the setup is used.
CatalogueSetup examPdfSetup(const CatalogueSetup& base, ExamPdfCase c) {
    CatalogueSetup s = base;
    s.extra = [c] {
        return QList<state::Override>{
            providers::examProvider.overrideWith(
                [c](state::Ref&, const qint64&) { return examPdfRecordOf(c); }),
            providers::examPdfSourceProvider.overrideWith(
                [c](state::Ref&, const providers::ExamSourceKey& key) {
                    // Of the key just the solution flag is read; whichever exam is asked for, the
                    // answer is the same sample.
                    return examPdfSourceOf(c, key.solution);
                }),
            providers::downloadsProvider.overrideWith(
                [c] { return std::make_unique<ExamPdfDownloads>(c); }),
        };
    };
    return s;
}

// Opens exam 41, the id of the sample record. hasSolution is what the opener claims and is
// independent of the record, so a sample without a solution has to say so in both places.
features::documents::ExamPdfScreen* examPdf(CatalogueGraph& g, QWidget& w, bool hasSolution,
                                            ui::ExamPdfTab tab = ui::ExamPdfTab::paper) {
    auto* screen =
        new features::documents::ExamPdfScreen(g.context(), 41, QString(), hasSolution, tab);
    fillWindow(w, screen);
    settleEvents();
    return screen;
}

// The exam screen: the saved paper, the solution to save, a tab without a solution, loading,
// failed, a save under way, full screen, and a wide window with the book toggle.
void addExamPdfScreens(QList<CatalogueScreen>& out, const CatalogueSetup& setup) {
    using features::documents::ExamPdfScreen;
    const QString sheet = QStringLiteral("documents");
    const QSize phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · saved paper"), phone,
                           examPdfSetup(setup, {.paperSaved = true}),
                           [](CatalogueGraph& g, QWidget& w) { examPdf(g, w, true); }};
    // Just the paper is in the saved list, so on the solution tab there is still something to
    // save.
    out << CatalogueScreen{
        sheet, QStringLiteral("ExamPdfScreen · solution to save"), phone,
        examPdfSetup(setup, {.paperSaved = true}),
        [](CatalogueGraph& g, QWidget& w) { examPdf(g, w, true, ui::ExamPdfTab::solution); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · no solution"), phone,
                           examPdfSetup(setup, {.recordHasSolution = false}),
                           [](CatalogueGraph& g, QWidget& w) {
                               // The screen opens on the paper, then is moved to the solution tab,
                               // and events are settled again so that the move is carried out.
                               examPdf(g, w, false)->tabs()->animateTo(ExamPdfScreen::solutionTab);
                               settleEvents();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · loading"), phone,
                           examPdfSetup(setup, {.reply = ExamPdfReply::loading}),
                           [](CatalogueGraph& g, QWidget& w) { examPdf(g, w, true); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · source failed"), phone,
                           examPdfSetup(setup, {.reply = ExamPdfReply::failed}),
                           [](CatalogueGraph& g, QWidget& w) { examPdf(g, w, true); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · saving the paper"), phone,
                           examPdfSetup(setup, {.paperSaving = 0.4}),
                           [](CatalogueGraph& g, QWidget& w) { examPdf(g, w, true); }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · full screen"), phone,
                           examPdfSetup(setup, {}), [](CatalogueGraph& g, QWidget& w) {
                               // Full screen is entered from a settled screen, as a reader would
                               // do it after the paper has appeared.
                               examPdf(g, w, true)->fullscreen()->setFullscreen(true);
                               settleEvents();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("ExamPdfScreen · wide with the book toggle"),
                           QSize(900, 700), examPdfSetup(setup, {}),
                           [](CatalogueGraph& g, QWidget& w) { examPdf(g, w, true); }};
}

// Gives both forms of a summary: two headings, each with its paragraph, for the sheet, and the PDF
// flags for the bar.
models::SummaryDetail catalogueSummary() {
    models::SummaryDetail s;
    s.id = 12;
    s.title = QStringLiteral("قانون أوم");
    s.hasPdf = true;
    s.isDownloadable = true;
    s.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    s.blocks << models::HeadingBlock{QStringLiteral("التوتر والشدة")}
             << models::ParagraphBlock{QStringLiteral(
                    "يتناسب التوتر بين طرفي ناقل أومي طرداً مع شدة التيار المار فيه.")}
             << models::HeadingBlock{QStringLiteral("المقاومة")}
             << models::ParagraphBlock{QStringLiteral("تقاس المقاومة بالأوم، ويرمز لها بالحرف R.")};
    return s;
}

} // namespace

void addDocumentsScreens(QList<CatalogueScreen>& out) {
    // The shared base has no overrides of its own. The variants copy it and set extra, so one
    // sample's replies do not leak into another.
    CatalogueSetup setup;
    setup.user = cataloguePupil(3, 31);
    setup.subjects = catalogueSubjects();

    out << CatalogueScreen{
        QStringLiteral("documents"), QStringLiteral("PdfSourceView · three pages"), QSize(440, 860),
        setup, [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, pdfPage(g, core::MemoryPdfSource{cataloguePdf(3), "three.pdf"}));
        }};

    CatalogueSetup loading = setup;
    loading.extra = [] { return QList<state::Override>{stuckLoader(false)}; };
    out << CatalogueScreen{
        QStringLiteral("documents"), QStringLiteral("PdfSourceView · loading at 40 %"),
        QSize(440, 500), loading, [](CatalogueGraph& g, QWidget& w) {
            fillWindow(
                w, pdfPage(g, core::NetworkPdfSource{QUrl("https://example.invalid/a.pdf"), {}}));
        }};

    CatalogueSetup failing = setup;
    failing.extra = [] { return QList<state::Override>{stuckLoader(true)}; };
    out << CatalogueScreen{
        QStringLiteral("documents"), QStringLiteral("PdfSourceView · error"), QSize(440, 500),
        failing, [](CatalogueGraph& g, QWidget& w) {
            fillWindow(
                w, pdfPage(g, core::NetworkPdfSource{QUrl("https://example.invalid/a.pdf"), {}}));
        }};

    CatalogueSetup summary = setup;
    // The lambda below is itself a coroutine, which is fine because it captures nothing. With
    // captures it could outlive the object that holds them.
    summary.extra = [] {
        return QList<state::Override>{providers::summaryProvider.overrideWith(
            [](state::Ref&, const qint64&) -> QCoro::Task<models::SummaryDetail> {
                co_return catalogueSummary();
            })};
    };
    out << CatalogueScreen{
        QStringLiteral("documents"), QStringLiteral("SummaryScreen · sheet and PDF bar"),
        QSize(440, 860), summary, [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::summary::SummaryScreen(g.context(), ui::SummaryById{12}));
        }};

    // This screen is opened by lesson and not by summary id, so the lesson's provider is the one
    // overridden.
    CatalogueSetup none = setup;
    none.extra = [] {
        return QList<state::Override>{providers::lessonSummaryProvider.overrideWith(
            [](state::Ref&, const qint64&) -> QCoro::Task<models::SummaryDetail> {
                throw core::ApiException(core::ApiErrorCode::notFound);
                // Not reached, yet needed: it makes the lambda a coroutine, so the error arrives
                // through the task as a failed request would.
                co_return models::SummaryDetail();
            })};
    };
    out << CatalogueScreen{
        QStringLiteral("documents"), QStringLiteral("SummaryScreen · lesson without a summary"),
        QSize(440, 700), none, [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w,
                       new features::summary::SummaryScreen(g.context(), ui::SummaryByLesson{4}));
        }};

    addPdfViewerScreens(out, setup);
    addExamPdfScreens(out, setup);
}

} // namespace orva::app
