// The PDF viewer screen opened by its route: which header actions each source gets, book mode
// and the width rule, the back keys in full screen, and saving for offline reading (once per
// press run, refused when the record may not be kept).
#include "features/documents/pdf_viewer_screen.h"

#include "../shell/study_graph.h"
#include "features/documents/document_routes.h"
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/pdf_zoom.h"
#include "features/documents/saved_in_app_mark.h"
#include "l10n/tr.h"
#include "pdf_screen_fixture.h"
#include "pdf_test_pdf.h"
#include "providers/backend_providers.h"
#include "providers/exam_providers.h"
#include "providers/lesson_providers.h"
#include "ui/blocks/document_controls.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/navigation/back_keys.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::documents {
namespace {

using test::HttpTestServer;
using test::documents::waitFor;

// The record that the screen asks for before it saves a summary. It is a coroutine because the
// provider expects a task, and it takes the flag by value so nothing outside has to outlive it.
QCoro::Task<models::SummaryDetail> keptSummary(bool downloadable) {
    models::SummaryDetail s;
    s.id = 3;
    s.title = QStringLiteral("Ohm");
    s.isDownloadable = downloadable;
    s.updatedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    co_return s;
}

// Opens the viewer through its route on a real navigator, with saves going to a loopback server
// and a temporary folder. Members are built in the order they are declared, and `overrides()` runs
// while `graph` is being built, so `saves` and `summaryDownloadable` have to stand before it.
class PdfViewerTest : public ::testing::Test {
protected:
    PdfViewerTest()
        : graph(test::study::studyPupil(1), models::AppConfigData{}, overrides()) {
        installDocumentRoutes(graph.context->routes);
    }

    QList<state::Override> overrides() {
        // The lambda shares the flag and reads it when the provider runs, so a test can change the
        // answer after the graph has been built.
        auto kept = summaryDownloadable;
        return {
            providers::fakeMediaProvider.overrideWithValue(true),
            saves.managerOverride(),
            providers::summaryProvider.overrideWith(
                [kept](state::Ref&, const qint64&) { return keptSummary(*kept); }),
        };
    }

    // Puts a plain document page under the one being tested, so the viewer is at depth 2 and there
    // is a page to go back to. The time given to the route is the version that later goes into the
    // saved file's key.
    void open(core::PdfSource source, bool downloadable = true, int width = 800) {
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, &ui::rootNavigatorKey(),
            ui::Routes::pdf(core::MemoryPdfSource{"%PDF", "under.pdf"}, "Under"));
        navigator->resize(width, 700);
        navigator->show();
        settle();
        navigator->push(ui::Routes::pdf(source, QStringLiteral("Ohm's law"), downloadable,
                                        QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC)));
        settle();
        screen = dynamic_cast<PdfViewerScreen*>(navigator->topPage());
        // Ends only this helper and not the test that called it, so the tests then use `screen` as
        // it was left.
        ASSERT_NE(screen, nullptr);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            graph.settle();
    }
    core::NetworkPdfSource network(const QString& path) const { return saves.network(path); }
    QString snack() const { return test::documents::snackOver(screen); }

    test::documents::LoopbackSaves saves;
    HttpTestServer& server = saves.server;
    QTemporaryDir& temp = saves.temp;
    std::shared_ptr<data::DownloadManager>& manager = saves.manager;
    std::shared_ptr<bool> summaryDownloadable = std::make_shared<bool>(true);
    test::study::StudyGraph graph;
    // Declared after the graph whose context it uses, so it is destroyed first.
    std::unique_ptr<ui::PageNavigator> navigator;
    // Belongs to the navigator. It is set by open() and dangles once the navigator is reset, until
    // the next open().
    PdfViewerScreen* screen = nullptr;
};

TEST_F(PdfViewerTest, TheHeaderOffersSavingOnlyForAServiceDocumentThatMayBeKept) {
    struct Case {
        const char* name;
        core::PdfSource source;
        bool downloadable;
        bool button, mark;
    };
    // The button needs three things together: a network source, an address recognised as a lesson
    // document or a summary, and permission to keep it. A file already saved shows the mark in the
    // button's place, and a document in memory shows neither.
    const Case cases[] = {
        {"memory", core::MemoryPdfSource{"%PDF", "made.pdf"}, true, false, false},
        {"saved", core::SavedPdfSource{temp.filePath("a.pdf"), "a.pdf"}, true, false, true},
        {"unknown address", network("/files/7.pdf"), true, false, false},
        {"not downloadable", network("/lesson-documents/5/file"), false, false, false},
        {"lesson document", network("/lesson-documents/5/file"), true, true, false},
        {"summary", network("/summaries/3/pdf"), true, true, false},
    };
    for (const Case& c : cases) {
        open(c.source, c.downloadable);
        EXPECT_EQ(screen->downloadButton() != nullptr, c.button) << c.name;
        EXPECT_EQ(screen->savedMark() != nullptr, c.mark) << c.name;
        EXPECT_NE(screen->zoomActions(), nullptr) << c.name;
        EXPECT_NE(screen->pageView(), nullptr) << c.name;
        if (screen->savedMark()) {
            EXPECT_EQ(screen->savedMark()->accessibleName(),
                      l10n::Tr::tr(u"documents.viewer.saved"));
            EXPECT_EQ(screen->savedMark()->focusPolicy(), Qt::NoFocus);
        }
        // Removes the old navigator before open() makes the next one; a plain assignment would
        // build the new one first, and for a moment two would use the same root key.
        navigator.reset();
        settle();
    }
}

TEST_F(PdfViewerTest, BookModeReplacesThePagesAndEndsAfterTheFrameBelow600) {
    open(core::MemoryPdfSource{"%PDF", "made.pdf"}, true, 800);
    ASSERT_NE(screen->bookToggle(), nullptr);
    QTest::mouseClick(screen->bookToggle(), Qt::LeftButton);
    EXPECT_TRUE(screen->bookMode());
    EXPECT_NE(screen->bookView(), nullptr);
    EXPECT_EQ(screen->pageView(), nullptr);
    EXPECT_EQ(screen->zoomActions(), nullptr) << "no zoom in book mode";
    EXPECT_NE(screen->header()->findChild<QWidget*>("pdf-fullscreen"), nullptr);
    // Zoom works on the page view, which book mode has removed, so the controller has to let go of
    // it.
    EXPECT_FALSE(screen->zoom().attached());

    navigator->resize(500, 700);
    settle();
    EXPECT_TRUE(screen->bookMode()) << "not before the frame is drawn";
    // The narrow width takes the toggle away at once, but book mode itself ends only when the next
    // frame is drawn, so the page is not rebuilt in the middle of a resize.
    EXPECT_EQ(screen->bookToggle(), nullptr);
    graph.frames.drawFrame();
    EXPECT_FALSE(screen->bookMode());
    EXPECT_NE(screen->pageView(), nullptr);
    EXPECT_NE(screen->zoomActions(), nullptr);

    navigator->resize(800, 700);
    settle();
    ASSERT_NE(screen->bookToggle(), nullptr);
    // Widening again offers the toggle but does not bring book mode back by itself.
    EXPECT_FALSE(screen->bookMode());
}

TEST_F(PdfViewerTest, BackLeavesFullScreenFirstThenThePage) {
    open(core::MemoryPdfSource{"%PDF", "made.pdf"});
    screen->header()->findChild<QAbstractButton*>("pdf-fullscreen")->click();
    settle();
    EXPECT_TRUE(screen->fullscreen()->isOn());
    EXPECT_FALSE(screen->header()->isVisible());

    // Escape is used up by leaving full screen, so the depth stays at 2. The system back that
    // follows finds full screen off and closes the page.
    ui::escapeBack(navigator.get());
    settle();
    EXPECT_FALSE(screen->fullscreen()->isOn());
    EXPECT_TRUE(screen->header()->isVisible());
    EXPECT_EQ(navigator->depth(), 2);

    ui::systemBack(navigator.get());
    settle();
    waitFor([&] { return !navigator->isTransitioning(); });
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(PdfViewerTest, TwoQuickPressesSaveOnceThenTheMarkAndTheConfirmationShow) {
    server.on("GET", QStringLiteral("/api/v1/lesson-documents/5/file"),
              {HttpTestServer::bytes(200, QByteArray("%PDF-1.4 saved"), "application/pdf")});
    open(network("/lesson-documents/5/file"));
    PdfDownloadButton* button = screen->downloadButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), l10n::Tr::tr(u"documents.viewer.download"));
    button->click();
    // The first click starts the save and disables the button, so this one is ignored and the
    // server sees a single request.
    button->click();
    EXPECT_TRUE(screen->downloading());
    EXPECT_FALSE(button->isEnabled());
    // The bytes come over a real local connection, so the end has to be waited for and not just
    // settled. After it the button is gone, and `button` must not be used again.
    ASSERT_TRUE(waitFor([&] { return !screen->downloading(); }));
    settle();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(screen->downloadButton(), nullptr);
    EXPECT_NE(screen->savedMark(), nullptr);
    EXPECT_EQ(snack(), l10n::Tr::tr(u"documents.viewer.downloaded"));
    const auto saved = manager->files();
    ASSERT_EQ(saved.size(), 1);
    // The key is made from the kind, the id in the address and the version time given to the
    // route. The time is written without UTC here and still matches, since it names the same
    // moment.
    EXPECT_EQ(saved[0].key,
              models::DownloadRequest::keyFor(models::DownloadKind::lessonDocument, 5,
                                              QDateTime::fromSecsSinceEpoch(1'600'000'000)));
    EXPECT_EQ(saved[0].title, QStringLiteral("Ohm's law"));
}

TEST_F(PdfViewerTest, ASummaryThatMayNoLongerBeKeptIsRefusedAndTheButtonComesBack) {
    *summaryDownloadable = false;
    open(network("/summaries/3/pdf"));
    // The route still says the document may be kept, so the button is there, but the summary's own
    // record now says no. The record is read before anything is fetched, which is why the server
    // gets no request and no file is stored.
    screen->downloadButton()->click();
    settle();
    EXPECT_FALSE(screen->downloading());
    EXPECT_EQ(snack(), l10n::Tr::tr(u"errors.not_downloadable"));
    ASSERT_NE(screen->downloadButton(), nullptr);
    EXPECT_TRUE(screen->downloadButton()->isEnabled());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(manager->files().isEmpty());
}

// The page view is made before the screen has its size; it still opens at the first page.
TEST(PdfViewerPages, TheDocumentOpensAtItsFirstPage) {
    test::study::StudyGraph graph;
    QWidget window;
    // The screen is built with no size and gets one only when the window's layout runs, so the
    // first fit and scroll position are worked out for a size that then changes.
    window.resize(440, 860);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new PdfViewerScreen(*graph.context,
                                       core::MemoryPdfSource{test::documents::makePdf(3), "a.pdf"},
                                       QStringLiteral("Ohm"), true, std::nullopt);
    layout->addWidget(screen);
    window.show();
    for (int i = 0; i < 5; ++i)
        graph.settle();
    ASSERT_NE(screen->pageView(), nullptr);
    EXPECT_EQ(screen->pageView()->currentPage(), std::optional<int>(1));
}

} // namespace
} // namespace orva::features::documents
