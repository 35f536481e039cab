// The PDF book: pages rendered to PNG at the book's width, the outline read as a table of
// contents, the served page and its release when the book closes, and the view over a
// recording web view: the setup a loaded page gets, failures and retry.
#include "features/documents/pdf_book_view.h"

#include "../shell/study_graph.h"
#include "../web_fakes.h"
#include "core/async/cancel_scope.h"
#include "core/async/shared_future.h"
#include "core/run_task.h"
#include "core/storage/atomic_file.h"
#include "features/documents/pdf_source_view.h"
#include "l10n/tr.h"
#include "pdf_outline_pdf.h"
#include "providers/document_sources.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/status_views.h"

#include <QImage>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace orva::features::documents {
namespace {

using test::documents::makeOutlinedPdf;
using test::documents::OutlineNode;

// A4 in points, not rounded: 1100 pixels across gives 1100 * 841.89 / 595.28 = 1555.7 down, so the
// expected height of 1555 shows that the fraction is dropped, not rounded.
const QSizeF kA4(595.28, 841.89);

// Decodes the embedded images in the order they stand in the HTML. Data that is no PNG still adds
// an entry, a null image of size 0 by 0, so the count alone does not prove that the pages decoded;
// the size checks do.
QList<QImage> pageImages(const QString& html) {
    static const QRegularExpression image(QStringLiteral("base64,([A-Za-z0-9+/=]+)\""));
    QList<QImage> out;
    for (auto it = image.globalMatch(html); it.hasNext();)
        out << QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()), "PNG");
    return out;
}

// Flattens the contents to "text@page/level", with pages counted from 0, so one string comparison
// covers titles, targets, nesting and order together.
QString tocText(const QList<ui::BookTocEntry>& toc) {
    QStringList out;
    for (const auto& e : toc)
        out << QStringLiteral("%1@%2/%3").arg(e.text).arg(e.page).arg(e.level);
    return out.join(QLatin1Char(' '));
}

TEST(PdfBookRender, PagesComeAtTheBookWidthOnWhiteInOrder) {
    const PdfBookPages pages =
        test::runTask(renderPdfBook(makeOutlinedPdf({kA4, QSizeF(842, 595)}), "two.pdf"));
    const QList<QImage> images = pageImages(pages.html);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].size(), QSize(1100, 1555)) << "A4 portrait, height cut to a pixel";
    EXPECT_EQ(images[1].size(), QSize(1100, 777)) << "842 by 595 points";
    EXPECT_EQ(images[0].pixelColor(4, 4), QColor(Qt::white)) << "paper, not transparency";
    // PDF heights count from the bottom, so the band at height - 60 and 40 tall lies 20 to 60
    // points below the top edge. At 1100 / 595.28 = 1.85 pixels a point that is about rows 37 to
    // 111, which holds row 70, while pixel (4, 4) above is outside it.
    EXPECT_LT(images[0].pixelColor(550, 70).lightness(), 60) << "the band drawn near the top";
    EXPECT_TRUE(pages.toc.isEmpty()) << "no outline, no contents";
}

TEST(PdfBookRender, TheOutlineWalksDepthFirstAndBlankOrUnplacedNodesStillLeadToChildren) {
    const QList<OutlineNode> outline{
        {"  Intro  ", 0, {}},
        {"   ", 1, {{"Child", 1, {{"Grand", 2, {{"Great", 2, {}}}}}}}},
        {"No destination", -1, {{"Under", 2, {}}}},
    };
    const PdfBookPages pages =
        test::runTask(renderPdfBook(makeOutlinedPdf({kA4, kA4, kA4}, outline), "toc.pdf"));
    // Titles come out trimmed, and the blank and the unplaced node give no entry of their own, yet
    // their children keep the level of their true depth: "Child" and "Under" are at 1. "Great" is
    // three levels down but reads 2, the deepest level a book entry gets.
    EXPECT_EQ(tocText(pages.toc), "Intro@0/0 Child@1/1 Grand@2/2 Great@2/2 Under@2/1");
    EXPECT_EQ(pageImages(pages.html).size(), 3);
}

TEST(PdfBookRender, BytesThatAreNoPdfFail) {
    EXPECT_ANY_THROW(test::runTask(renderPdfBook(QByteArray("not a pdf"), "x.pdf")));
}

// The book of a closed view stops between pages instead of rendering the rest for nobody.
TEST(PdfBookRender, StopsBetweenPagesOnceItsScopeIsCancelled) {
    const QByteArray pdf = makeOutlinedPdf(QList<QSizeF>(30, QSizeF(100, 100)));
    const core::CancelScope scope;
    // The rendering has to be started inside the scope to belong to it. The cancel comes before
    // runTask drives the task to its end, so the outcome must be CancelledError and not a finished
    // book of 30 pages.
    auto rendering = scope.run([&] { return renderPdfBook(pdf, "long.pdf"); });
    scope.cancel();
    EXPECT_THROW(test::runTask(std::move(rendering)), core::CancelledError);
}

TEST(PdfBookRender, ADocumentBeyondTheBookBoundsFailsBeforeRenderingIt) {
    // One page over the limit is the smallest document that has to be refused, so a limit test
    // that is off by one shows here.
    const QByteArray pdf = makeOutlinedPdf(QList<QSizeF>(PdfBook::maxPages + 1, QSizeF(10, 10)));
    EXPECT_ANY_THROW(test::runTask(renderPdfBook(pdf, "many.pdf")));
}

TEST(PdfBookRender, EveryPageImageStaysWithinThePixelBudget) {
    // The width is 1100 unless the height would pass maxPageHeight, 2200; then the height is held
    // there and the width shrinks with it. A page of 100 by 1000 would be 11000 high, so it
    // becomes 220 by 2200. A width that shrinks below one pixel is raised to 1, but a height below
    // one pixel gives no image at all.
    const struct {
        QSizeF points;
        QSize pixels;
    } cases[] = {
        {kA4, {1100, 1555}},
        {{842, 595}, {1100, 777}},
        {{100, 200}, {1100, 2200}},                     // exactly the bound
        {{1, 10'000'000}, {1, PdfBook::maxPageHeight}}, // a sliver, not 11 billion pixels
        {{100, 1000}, {220, PdfBook::maxPageHeight}},
        {{10'000'000, 1}, {}}, // under a pixel high: no image
        {{0, 100}, {}},
    };
    for (const auto& c : cases) {
        const QSize size = PdfBook::imageSize(c.points);
        EXPECT_EQ(size, c.pixels) << c.points.width() << "x" << c.points.height();
        // The product is taken in 64 bits, since a wrapped 32-bit value could slip under the
        // bound. The "no image" cases expect a default QSize, which is -1 by -1, so their product
        // is 1 and passes here; the comparison above is what checks them.
        EXPECT_LE(qint64(size.width()) * size.height(),
                  qint64(PdfBook::pageWidth) * PdfBook::maxPageHeight);
    }
    // A tall page is drawn whole, scaled down, not cut.
    const PdfBookPages tall =
        test::runTask(renderPdfBook(makeOutlinedPdf({QSizeF(100, 1000)}), "tall.pdf"));
    ASSERT_EQ(pageImages(tall.html).size(), 1);
    EXPECT_EQ(pageImages(tall.html)[0].size(), QSize(220, PdfBook::maxPageHeight));
}

TEST(PdfBook, TheBookPageAndTheDocumentKeys) {
    // The markup is compared whole, so a change of style or attribute has to be made here too. The
    // body stays hidden until the html element has the class zq-book, and object-fit keeps a
    // landscape page's proportions inside the portrait box.
    EXPECT_EQ(
        PdfBook::html({"QUJD", "REVG"}),
        QStringLiteral(
            R"(<!doctype html><html lang="ar" dir="rtl"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><style>html,body{margin:0;background:#eef4e8}body{padding:10px 0}html:not(.zq-book) body{visibility:hidden}section.page{width:793.7px;height:1122.5px;margin:0 auto 10px;background:#fff;position:relative;overflow:hidden}section.page>img{width:100%;height:100%;object-fit:contain;display:block}</style></head><body>)"
            R"(<section class="page"><img alt="" src="data:image/png;base64,QUJD"></section>)"
            R"(<section class="page"><img alt="" src="data:image/png;base64,REVG"></section>)"
            R"(</body></html>)"));

    // The key must stay the same each time a document is opened, because marks are found again by
    // it. So a saved file goes by its display name and not its storage path, and a network file by
    // its URL path without host or query: "?t=1" leaves no trace.
    EXPECT_EQ(PdfBook::documentKey(core::MemoryPdfSource{"%PDF", "notes.pdf"}), "memory:notes.pdf");
    EXPECT_EQ(PdfBook::documentKey(core::SavedPdfSource{"/s/downloads/a.qvk", "summary-3-9.pdf"}),
              "file:summary-3-9.pdf");
    EXPECT_EQ(PdfBook::documentKey(core::NetworkPdfSource{
                  QUrl("https://api.example/api/v1/summaries/3/pdf?t=1"), {}}),
              "pdf:/api/v1/summaries/3/pdf");
}

// ---- served book and view

using test::web::RecordingServer;
using test::web::RecordingWeb;

// The renderer's answers, held until the test lets them go.
struct HeldRenderer {
    // Counts renders as they start, so one still held at the gate is included.
    int calls = 0;
    // Without a gate the answer comes at once. With one, the render waits until the test calls
    // setValue or setError on it.
    std::optional<core::SharedPromise<void>> gate;
    PdfBookPages pages{QStringLiteral("<p>book</p>"), {{QStringLiteral("Ohm"), 1, 0}}};
};

QCoro::Task<PdfBookPages> heldRender(std::shared_ptr<HeldRenderer> renderer) {
    ++renderer->calls;
    if (renderer->gate) {
        // The copy lives in the coroutine's frame while it is suspended, so the wait does not
        // depend on the optional, which tests reset between openings.
        const core::SharedPromise<void> gate = *renderer->gate;
        co_await gate.future();
    }
    PdfBookPages pages = renderer->pages; // co_return would move from a member
    co_return pages;
}

const ui::BookAssets kAssets{QStringLiteral("/*book*/"),
                             {{QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")},
                              QStringLiteral("o"),
                              QStringLiteral("c")}};

QCoro::Task<ui::BookAssets> presentAssets() {
    co_return kAssets;
}

QCoro::Task<ui::BookAssets> missingAssets() {
    throw core::FileSystemException(QStringLiteral("missing"), QStringLiteral("book.js"));
    // Never reached, but the co_return makes this function a coroutine: the exception is then
    // stored in the task and met by whoever awaits it, instead of leaving the call itself.
    co_return ui::BookAssets{};
}

// Member order matters here. The constructor builds the graph from overrides(), which reads web,
// server, held and assetsMissing, so these must be declared before graph. The view comes last so
// that it is destroyed first, while the graph whose context it was given still exists.
class PdfBookViewTest : public ::testing::Test {
protected:
    PdfBookViewTest()
        : graph(test::study::studyPupil(1), models::AppConfigData{}, overrides()) {}

    QList<state::Override> overrides() {
        // The closures capture these shared pointers by value rather than the fixture. The assets
        // flag is read through its pointer whenever the provider is built, so a test can flip it
        // between a failure and the retry.
        auto record = web;
        auto renderer = held;
        auto assets = assetsMissing;
        return {
            ui::lessonWebViewBuilderProvider.overrideWithValue(ui::LessonWebViewBuilder(
                [record](const ui::LessonPageLoad& load, ui::LessonWebCallbacks callbacks) {
                    record->views.push_back({load, std::move(callbacks)});
                    return new QWidget;
                })),
            ui::lessonPageServerProvider.overrideWithValue(
                std::shared_ptr<ui::LessonPageServer>(server)),
            ui::bookAssetsProvider.overrideWith(
                [assets](state::Ref&) { return *assets ? missingAssets() : presentAssets(); }),
            ui::lessonWebViewEnvironmentProvider.overrideWith(
                [](state::Ref&) -> QCoro::Task<std::shared_ptr<platform::WebViewEnvironment>> {
                    co_return std::shared_ptr<platform::WebViewEnvironment>();
                }),
            pdfBookRendererProvider.overrideWithValue(
                PdfBookRenderer([renderer](core::PdfSource) { return heldRender(renderer); })),
        };
    }

    // A step finished in one pass can start the next one, as rendering leads to serving and then
    // to the web view, so a single pass might stop halfway.
    void settle() {
        for (int i = 0; i < 3; ++i)
            graph.settle();
    }
    void open() {
        view = std::make_unique<PdfBookView>(*graph.context, source);
        view->resize(800, 700);
        view->show();
        settle();
    }
    // Plays the web view's part by reporting the newest page as loaded, with an evaluator that
    // records the scripts run. The ASSERT leaves only this helper, not the test that called it.
    void load() {
        ASSERT_FALSE(web->views.empty());
        web->views.back().callbacks.onLoaded(web->evaluator());
        settle();
    }
    // Takes the contents from the held renderer's pages, so the expected script follows whatever
    // the fake was set to return.
    QString setupScript(const QJsonArray& marks = {}) const {
        return ui::LessonPageBook::setup(kAssets, marks, held->pages.toc);
    }

    core::PdfSource source = core::MemoryPdfSource{"%PDF", QStringLiteral("notes.pdf")};
    std::shared_ptr<RecordingWeb> web = std::make_shared<RecordingWeb>();
    std::shared_ptr<RecordingServer> server = std::make_shared<RecordingServer>();
    std::shared_ptr<HeldRenderer> held = std::make_shared<HeldRenderer>();
    std::shared_ptr<bool> assetsMissing = std::make_shared<bool>(false);
    test::study::StudyGraph graph;
    std::unique_ptr<PdfBookView> view;
};

TEST_F(PdfBookViewTest, PreparesThenServesTheBookAndSetsItUpWithMarksAndContents) {
    held->gate.emplace();
    open();
    EXPECT_NE(view->findChild<PdfBookPreparing*>(), nullptr);
    // Nothing may reach the server while the pages are still being rendered.
    EXPECT_TRUE(server->pages.isEmpty());
    held->gate->setValue();
    settle();
    EXPECT_EQ(server->pages, QStringList{"<p>book</p>"});
    ASSERT_EQ(web->views.size(), 1u);
    EXPECT_EQ(web->views[0].load.address, server->served.value(0));

    load();
    EXPECT_EQ(web->scripts.join('|').toStdString(),
              (setupScript() + '|' + ui::LessonPageBook::toggle(true)).toStdString());

    // A mark set in the page comes back at the next load, under the document's key.
    web->views[0].callbacks.onMarks(QStringLiteral("[{\"page\":2}]"));
    settle();
    // Cleared so that value(0) below is the setup of the second load and not the first one, which
    // had no marks.
    web->scripts.clear();
    load();
    EXPECT_EQ(web->scripts.value(0).toStdString(),
              setupScript(QJsonArray{QJsonObject{{"page", 2}}}).toStdString());
    EXPECT_EQ(view->documentKey(), "memory:notes.pdf");
}

TEST_F(PdfBookViewTest, ClosingWhileRenderingServesNothingAndClosingLaterReleasesThePage) {
    held->gate.emplace();
    open();
    view.reset(); // while the pages are still being rendered
    settle();
    // The answer arrives after the view has gone, so a render that outlives its view would show up
    // as a served page.
    held->gate->setValue();
    settle();
    EXPECT_TRUE(server->served.isEmpty());

    held->gate.reset();
    open();
    ASSERT_EQ(server->served.size(), 1);
    view.reset();
    settle();
    EXPECT_EQ(server->released, server->served) << "the page goes with the book";
}

TEST_F(PdfBookViewTest, AFailedPageLoadShowsUnknownAndRetryRendersAndServesAgain) {
    open();
    web->views.back().callbacks.onFailed();
    settle();
    ASSERT_TRUE(view->failed());
    auto* error = dynamic_cast<ui::ErrorStateView*>(view->failedView());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->model().message, l10n::Tr::tr(u"errors.unknown"));
    error->button()->click();
    settle();
    EXPECT_FALSE(view->failed());
    EXPECT_EQ(held->calls, 2);
    EXPECT_EQ(server->served.size(), 2);
    EXPECT_EQ(web->views.size(), 2u);
    // Only the first address is released: retry lets go of the page it replaces, while the second
    // is still on display.
    EXPECT_EQ(server->released, QList<QUrl>{server->served.value(0)});
}

// The page stays hidden until the book script shows it: without the script there is no book
// to show, so the view says so instead of staying blank.
TEST_F(PdfBookViewTest, MissingBookAssetsShowTheErrorRatherThanAHiddenPage) {
    *assetsMissing = true;
    open();
    load();
    EXPECT_TRUE(web->scripts.isEmpty());
    EXPECT_TRUE(view->failed());

    *assetsMissing = false;
    dynamic_cast<ui::ErrorStateView*>(view->failedView())->button()->click();
    settle();
    load();
    EXPECT_FALSE(view->failed());
    // The list was not cleared after the failure, so it also proves that the first attempt ran no
    // script.
    EXPECT_EQ(web->scripts, (QStringList{setupScript(), ui::LessonPageBook::toggle(true)}));
}

TEST_F(PdfBookViewTest, ARendererFailureIsShownWithRetry) {
    held->gate.emplace();
    open();
    held->gate->setError(std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)));
    settle();
    EXPECT_EQ(view->body()->kind(), ui::AsyncViewKind::error);
    // The gate has to go before the retry, or the second render would await the same failed future
    // and fail again.
    held->gate.reset();
    view->retry();
    settle();
    EXPECT_EQ(view->body()->kind(), ui::AsyncViewKind::data);
    EXPECT_EQ(server->served.size(), 1);
}

} // namespace
} // namespace orva::features::documents
