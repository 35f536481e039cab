// The summary PDF: how the sheet is cut into A4 pages, what the written PDF holds (checked
// with poppler's tools), the file names, and the service images fetched before the drawing.
#include "features/summary/summary_actions.h"
#include "features/summary/summary_pdf_exporter.h"

#include "core/async/post_frame.h"
#include "core/media/bounded_byte_cache.h"
#include "core/network/media_fetcher.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "support/http_test_server.h"
#include "ui/pictures/app_network_image.h"
#include "ui/screen/screen_context.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orva::features::summary {
namespace {

// The last page takes what the full ones leave: 4000 rows at 2246 a page give 2 pages, the second
// with 4000 - 2246 = 1754 rows. An empty image still makes one page, with 0 rows. rowsOf() counts
// pages from 0, hence `pages - 1`.
TEST(SummarySlices, CutsTheImageIntoA4ShapedPages) {
    struct Case {
        int w, h, pageHeight, pages, lastRows;
    } cases[] = {
        {1588, 4000, 2246, 2, 1754}, // a 2000-unit sheet at ratio 2
        {1191, 1000, 1685, 1, 1000}, // 1684.5 rounds up
        {1588, 2246, 2246, 1, 2246}, // exactly one page
        {1588, 2247, 2246, 2, 1},    // one pixel more
        {1588, 0, 2246, 1, 0},
    };
    for (const Case& c : cases) {
        const SummarySlices plan = planSummarySlices(c.w, c.h);
        EXPECT_EQ(plan.pageHeight, c.pageHeight) << c.w << "x" << c.h;
        EXPECT_EQ(plan.pages, c.pages) << c.w << "x" << c.h;
        EXPECT_EQ(plan.rowsOf(plan.pages - 1, c.h), c.lastRows) << c.w << "x" << c.h;
    }
    // The bound is inclusive: 30000 keeps ratio 2, and one more drops to 1.5.
    EXPECT_EQ(summaryPixelRatio(30000), 2.0);
    EXPECT_EQ(summaryPixelRatio(30001), 1.5);
}

TEST(SummaryPdfFileName, DropsPathAndControlCharacters) {
    // The slash turns into a space, so "R/I" stays two words, and the colon leaves no double space
    // behind.
    EXPECT_EQ(pdfFileName("Ohm's law: U = R/I"), QString("Ohm's law U = R I.pdf"));
    // Nothing usable remains of this title, so the fallback name steps in.
    EXPECT_EQ(pdfFileName(" /\\:*?\"<>|\t\n "), QString("document.pdf"));
    EXPECT_EQ(pdfFileName("  a   b  "), QString("a b.pdf"));
}

// Poppler's view of a PDF.
struct Poppler {
    // Declared before `file`, whose path is built from it. The directory and all that the tools
    // write into it go when this object does.
    QTemporaryDir dir;
    QString file;
    explicit Poppler(const QByteArray& pdf)
        : file(dir.filePath("out.pdf")) {
        // The local QFile closes at the end of the constructor, which flushes the bytes before a
        // tool opens the file.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
    }
    // Needs poppler's programs on the path. If one cannot start, the result is empty and the
    // caller's checks on the text fail. Error output is not returned.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString info() const { return run("pdfinfo", {file}); }
    QString meta() const { return run("pdfinfo", {"-meta", file}); }
    // Page `page` (1-based) at 50 dots per inch.
    QImage page(int page) const {
        const QString prefix = dir.filePath("p");
        // The same number for -f and -l limits the run to one page, and -singlefile keeps the page
        // number out of the name, so the result is always "p.png". A later call overwrites it, but
        // the image returned earlier is already loaded.
        run("pdftoppm", {"-r", "50", "-png", "-f", QString::number(page), "-l",
                         QString::number(page), "-singlefile", file, prefix});
        return QImage(prefix + ".png");
    }
};

// A surface of the export's width, red over its first `redHeight` units.
class Painted : public QWidget {
public:
    // In widget units, not in pixels of the written page.
    int redHeight = 0;

protected:
    // Blue marks the sheet and red its top, so a pixel of the PDF tells which part of the surface
    // it came from, and white means that no sheet was drawn there.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 255));
        p.fillRect(0, 0, width(), redHeight, QColor(255, 0, 0));
    }
};

TEST(SummaryPdfWriter, WritesA4PagesWithTitleAuthorAndTheSheetOnWhite) {
    Painted surface;
    // Lets show() go through without a window appearing on the screen.
    surface.setAttribute(Qt::WA_DontShowOnScreen);
    surface.resize(SummaryPdfExporter::sheetWidth, 2000);
    surface.redHeight = 100;
    surface.show();
    // The curved apostrophe lies outside Latin-1, so the title check also covers its encoding.
    const Poppler pdf(SummaryPdfExporter::writePages(surface, "Ohm’s law", "Orva"));
    const QString info = pdf.info();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+2\n)"))) << qPrintable(info);
    EXPECT_TRUE(info.contains("(A4)")) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QString::fromUtf8(R"(Title:\s+Ohm’s law\n)"))))
        << qPrintable(info);
    EXPECT_TRUE(pdf.meta().contains("<rdf:li>Orva</rdf:li>")) << qPrintable(pdf.meta());

    const QImage first = pdf.page(1);
    ASSERT_FALSE(first.isNull());
    // At 50 dots per inch an A4 page is about 585 pixels high and holds some 1123 units of the
    // sheet. The 100 red units thus reach down to about pixel 52, and row 5 lies well inside them.
    // The limits are loose because scaling may shift the colours a little.
    EXPECT_GT(first.pixelColor(first.width() / 2, 5).red(), 240);
    EXPECT_LT(first.pixelColor(first.width() / 2, 5).blue(), 60);
    EXPECT_GT(first.pixelColor(first.width() / 2, first.height() / 2).blue(), 200);
    const QImage second = pdf.page(2);
    // 1754 of 2246 rows hold the sheet; the rest is white.
    EXPECT_GT(second.pixelColor(second.width() / 2, int(second.height() * 0.7)).blue(), 200);
    // 1754 / 2246 is about 0.78, so 0.7 of the height still falls on the sheet and 0.9 below it.
    const QColor below = second.pixelColor(second.width() / 2, int(second.height() * 0.9));
    // The smallest channel decides: blue from the sheet would fail with its red near 0, and only
    // near-white passes.
    EXPECT_GT(std::min({below.red(), below.green(), below.blue()}), 245);
}

TEST(SummaryPdfWriter, ThePlaceholderIsOneBlankTitledPage) {
    const Poppler pdf(SummaryPdfExporter::placeholder("Waves"));
    const QString info = pdf.info();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+1\n)"))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Title:\s+Waves\n)"))) << qPrintable(info);
    EXPECT_TRUE(info.contains("(A4)"));
}

TEST(SummaryPdfExporter, ListsImagesOfExamplesToo) {
    QList<models::ContentBlock> blocks{
        models::ImageBlock{"/media/a.png", {}, {}}, models::ParagraphBlock{},
        models::ExampleBlock{"E", {models::ImageBlock{"b.png", {}, {}}}}};
    // The image inside the example comes in document order after the outer one, the paragraph adds
    // nothing, and the addresses stay as written.
    EXPECT_EQ(SummaryPdfExporter::imageUrlsOf(blocks), QStringList({"/media/a.png", "b.png"}));
}

class SummaryPrefetchTest : public ::testing::Test {
protected:
    // The image cache is shared by the whole process and outlives the fixture, so each test uses
    // image names of its own.
    SummaryPrefetchTest() {
        ui::AppNetworkImage::cache().put("/media/cached.png", QByteArray("png"));
    }
    models::SummaryDetail summaryWith(QStringList images) {
        models::SummaryDetail s;
        s.id = 5;
        s.title = "Waves";
        for (const QString& i : images)
            s.blocks << models::ImageBlock{i, {}, {}};
        return s;
    }
    // Several rounds, because a resumed step may queue a timer and a timer may resume another
    // step.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            clock.flush();
        }
    }

    // The server, the container and the media fetcher all refer to this clock, so it is declared
    // first and destroyed last.
    core::ManualClock clock;
    test::HttpTestServer server{clock};
    core::MemorySecureKeyValue secrets;
    std::shared_ptr<core::SecureStore> secure =
        std::make_shared<core::SecureStore>(secrets, nullptr);
    // The service address and the fetcher both point at the local test server, so a relative path
    // such as "/media/new.png" is requested there under "/api/v1".
    state::ProviderContainer container{
        {providers::serviceBaseUrlProvider.overrideWithValue(server.url("/api/v1").toString()),
         providers::secureStoreProvider.overrideWithValue(secure),
         providers::localStoreProvider.overrideWithValue(std::make_shared<core::PrefsLocalStore>()),
         providers::clockProvider.overrideWithValue(&clock),
         providers::mediaFetcherProvider.overrideWith([this](state::Ref&) {
             return std::make_shared<core::MediaFetcher>([] { return std::nullopt; },
                                                         server.url("/api/v1").toString(), clock);
         })},
        &clock};
    core::ManualPostFrameScheduler frames;
    ui::ScreenContext context{container, frames};
    QWidget caller;
};

// Compares only the end of the path, so the prefix of the service address does not matter.
int requestsFor(const test::HttpTestServer& server, const QString& name) {
    int n = 0;
    for (const auto& r : server.requests())
        n += r.path.endsWith(name) ? 1 : 0;
    return n;
}

TEST_F(SummaryPrefetchTest, FetchesOnlyServiceImagesTheCacheLacks) {
    server.on("GET", "/api/v1/media/new.png", {test::HttpTestServer::bytes(200, "png-bytes")});
    const auto run = container.read(summaryPdfExportProvider);
    // launch() starts the export without waiting for it. With no image to fetch, settling is
    // enough to finish it.
    auto done = test::launch(run(context, &caller, summaryWith({})));
    settle();
    ASSERT_TRUE(done->done);
    EXPECT_TRUE(server.requests().isEmpty()) << "a text-only summary fetches nothing";
    EXPECT_TRUE(done->value->startsWith("%PDF"));

    auto images = test::launch(run(
        context, &caller, summaryWith({"/media/cached.png", "/media/new.png", "https://x/y.png"})));
    // Here an answer has to come from the server, so the loop waits for the end of the export
    // instead of a fixed number of rounds.
    test::processUntil([&] { return images->done; });
    EXPECT_EQ(requestsFor(server, "cached.png"), 0);
    EXPECT_EQ(requestsFor(server, "new.png"), 1);
    // The cache key is the address as the block has it, without the server's "/api/v1".
    EXPECT_EQ(ui::AppNetworkImage::cache().get("/media/new.png"), QByteArray("png-bytes"));
}

TEST_F(SummaryPrefetchTest, ClosingTheScreenDuringThePrefetchEndsTheExport) {
    test::HttpTestServer::Answer slow = test::HttpTestServer::bytes(200, "png");
    // Has to be longer than imageWait, so that the answer is still due when the wait ends, but by
    // no more than the 1000 ms the test advances at the end.
    slow.delay = core::Millis(6000);
    server.on("GET", "/api/v1/media/slow.png", {slow});
    // On the heap, because the test itself deletes it halfway through the export.
    auto* screen = new QWidget;
    const auto run = container.read(summaryPdfExportProvider);
    auto done = test::launch(run(context, screen, summaryWith({"/media/slow.png"})));
    // The request must have reached the server first; deleting the screen earlier would not test a
    // closing during the prefetch.
    test::processUntil([&] { return server.count("/api/v1/media/slow.png") == 1; });
    delete screen;
    // Ends the wait for the image while the server still holds its answer. The export then
    // finishes with an error instead of a PDF, as its screen is gone.
    clock.advance(SummaryPdfExporter::imageWait);
    test::processUntil([&] { return done->done; });
    // processUntil() may give up without the export having ended, so this is asserted before the
    // error is read.
    ASSERT_TRUE(done->done);
    const auto error = done->errorAs<std::logic_error>();
    ASSERT_TRUE(error.has_value());
    EXPECT_STREQ(error->what(), "The summary screen was closed");
    // The late fetch still ends (into the cache) before the fixture goes.
    clock.advance(core::Millis(1000));
    EXPECT_TRUE(test::processUntil(
        [] { return ui::AppNetworkImage::cache().get("/media/slow.png").has_value(); }));
}

} // namespace
} // namespace orva::features::summary
