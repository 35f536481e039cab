// The summary screen and its PDF bar: the states of the screen, the button's label through a
// run, where the PDF is saved, and what a summary that may not be kept leaves behind.
#include "features/summary/summary_actions.h"
#include "features/summary/summary_routes.h"
#include "features/summary/summary_screen.h"
#include "features/summary/summary_sheet.h"

#include "../shell/study_graph.h"
#include "core/run_task.h"
#include "l10n/tr.h"
#include "providers/downloads_notifier.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::summary {
namespace {

// Builds a summary with a single empty paragraph, so blocks is non-empty unless a caller clears
// it. `updated` is in seconds since the epoch and returns as the version in the download keys: id
// 5 with the default 100 gives "summary-5-100".
models::SummaryDetail summaryOf(qint64 id, bool downloadable, bool hasPdf, qint64 updated = 100) {
    models::SummaryDetail s;
    s.id = id;
    s.title = "Ohm's law: U = R/I";
    s.isDownloadable = downloadable;
    s.hasPdf = hasPdf;
    s.updatedAt = QDateTime::fromSecsSinceEpoch(updated, Qt::UTC);
    s.blocks << models::ParagraphBlock{};
    return s;
}

// navigator is declared after graph, so it is destroyed first, while the context it was built on
// still exists. screen is a plain pointer that owns nothing.
class SummaryScreenTest : public ::testing::Test {
protected:
    // Backend answers and failures must be in place before this call, because the page is created
    // and loads while the graph settles in here. The routes go in first, since the navigator
    // starts on the summary route. The assertion leaves only this helper, so a test goes on after
    // it fails.
    void open(ui::SummaryRef ref) {
        installSummaryRoutes(graph.context->routes);
        navigator = std::make_unique<ui::PageNavigator>(*graph.context, &ui::rootNavigatorKey(),
                                                        ui::Routes::summary(ref));
        navigator->resize(420, 900);
        navigator->show();
        graph.settle();
        screen = dynamic_cast<SummaryScreen*>(navigator->topPage());
        ASSERT_NE(screen, nullptr);
    }
    // Valid only while the screen has a bar; actionBar() is null in the empty and error states.
    QString label() const { return screen->actionBar()->button()->content().label; }
    // One click sets off a chain of asynchronous steps: get the PDF, save it, push the "pdf" page.
    // Twenty rounds of settling let the chain end before the test looks at the result.
    void press() {
        screen->actionBar()->button()->click();
        for (int i = 0; i < 20; ++i)
            graph.settle();
    }
    // A downloads provider that has no value yet yields the same empty list as one without files.
    QStringList savedKeys() {
        QStringList out;
        const auto downloads = graph.container->read(providers::downloadsProvider);
        if (const auto* s = downloads.valueOrNull())
            for (const auto& f : s->files)
                out << f.key;
        return out;
    }
    QString tr(const char16_t* key) { return l10n::Tr::tr(key); }

    test::study::StudyGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    SummaryScreen* screen = nullptr;
};

// notFound for a lesson's summary counts as a valid answer: the view is in its data state and
// holds an EmptyState. The next test sends the same code through a lookup by id and gets the error
// state instead.
TEST_F(SummaryScreenTest, ALessonWithoutASummaryShowsTheEmptyStateAndNoBar) {
    graph.api->failures.insert("lessonSummary", core::ApiException(core::ApiErrorCode::notFound));
    open(ui::SummaryByLesson{4});
    EXPECT_EQ(screen->body()->kind(), ui::AsyncViewKind::data);
    EXPECT_NE(screen->findChild<ui::EmptyState*>(), nullptr);
    EXPECT_EQ(screen->actionBar(), nullptr);
    EXPECT_EQ(screen->findChild<ui::FavoriteButton*>(), nullptr);
}

TEST_F(SummaryScreenTest, AnUnknownSummaryIdIsAnError) {
    graph.api->failures.insert("summary", core::ApiException(core::ApiErrorCode::notFound));
    open(ui::SummaryById{99});
    EXPECT_EQ(screen->body()->kind(), ui::AsyncViewKind::error);
    EXPECT_EQ(screen->actionBar(), nullptr);
}

TEST_F(SummaryScreenTest, ASheetWithoutBlocksKeepsItsTitlePlate) {
    auto summary = summaryOf(3, true, false);
    summary.blocks.clear();
    graph.api->answer("summary", summary);
    open(ui::SummaryById{3});
    // The sheet is found by object name and cast without a check, so "summary-sheet-body" has to
    // stay the name of a SummarySheet.
    auto* sheet = static_cast<SummarySheet*>(screen->findChild<QWidget*>("summary-sheet-body"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->titlePlate()->isVisible());
    EXPECT_NE(screen->findChild<ui::FavoriteButton*>(), nullptr);
    EXPECT_NE(screen->actionBar(), nullptr);
}

// Id 5 at version 100 is saved as "summary-5-100", and the label moves from download to open. The
// label can still be read with the PDF on top, because the summary screen stays below it in the
// navigator.
TEST_F(SummaryScreenTest, TheServicePdfIsSavedUnderTheServerKeyAndOpenedThenOpensFromTheCopy) {
    graph.api->answer("summary", summaryOf(5, true, true));
    graph.api->answer("summaryPdf", core::PdfSource(core::MemoryPdfSource{"%PDF-1.4 s", "s.pdf"}));
    open(ui::SummaryById{5});
    EXPECT_EQ(label(), tr(u"summary.action.download"));
    press();
    EXPECT_EQ(savedKeys(), QStringList({"summary-5-100"}));
    EXPECT_EQ(navigator->routeNames().constLast(), QString("pdf"));
    EXPECT_EQ(label(), tr(u"summary.action.open"));

    // Back on the summary, the second press must find the saved copy: the PDF page opens again
    // while the count of "summaryPdf" calls stays at 1.
    navigator->pop();
    graph.settle();
    press();
    EXPECT_EQ(graph.calls("summaryPdf"), 1) << "the copy opens without asking the service";
    EXPECT_EQ(navigator->routeNames().constLast(), QString("pdf"));
}

// hasPdf is true here, yet the request fails with notFound. The fallback therefore has to react to
// the failed request and not just to the flag.
TEST_F(SummaryScreenTest, WithoutAServicePdfOneIsMadeAndSavedUnderTheGeneratedKey) {
    graph.api->answer("summary", summaryOf(6, true, true));
    graph.api->failures.insert("summaryPdf", core::ApiException(core::ApiErrorCode::notFound));
    open(ui::SummaryById{6});
    press();
    EXPECT_EQ(savedKeys(), QStringList({"summaryGenerated-6-100"}));
    EXPECT_EQ(label(), tr(u"summary.action.open"));
    EXPECT_EQ(navigator->routeNames().constLast(), QString("pdf"));
}

TEST_F(SummaryScreenTest, ANewVersionAsksForADownloadAgain) {
    graph.api->answer("summary", summaryOf(6, true, false));
    open(ui::SummaryById{6});
    press();
    ASSERT_EQ(label(), tr(u"summary.action.open"));
    // A second bar on the same context stands in for the reloaded screen. The stored key ends in
    // 100 and this summary is at version 200, so the old file does not match and the label is
    // download again.
    SummaryActionBar newer(*graph.context, summaryOf(6, true, false, 200));
    EXPECT_EQ(newer.button()->content().label, tr(u"summary.action.download"));
}

TEST_F(SummaryScreenTest, ASummaryThatMayNotBeKeptIsOnlyViewedAndItsCopiesGo) {
    // The old copy is stored before the screen opens, under the key that summaryOf(7, ...) leads
    // to with its default version 100.
    test::runTask(graph.container->notifierHandle(providers::downloadsProvider)
                      ->ensure({"summary-7-100", models::DownloadKind::summary, "Old",
                                core::MemoryPdfSource{"%PDF-old", "o.pdf"}}));
    graph.api->answer("summary", summaryOf(7, false, false));
    open(ui::SummaryById{7});
    EXPECT_EQ(label(), tr(u"summary.action.view"));
    press();
    // Checks two things at once: viewing stored nothing new, and the copy saved above is gone.
    EXPECT_TRUE(savedKeys().isEmpty());
    EXPECT_EQ(navigator->routeNames().constLast(), QString("pdf"));
}

TEST(SummaryKeys, ServerAndGeneratedKeysCarryTheVersion) {
    const auto keys = summaryDownloadKeys(summaryOf(5, true, true, 1700000000));
    EXPECT_EQ(keys.server, QString("summary-5-1700000000"));
    EXPECT_EQ(keys.generated, QString("summaryGenerated-5-1700000000"));
    models::DownloadsState state;
    // The generated file is listed first on purpose: the server's file must win by preference, not
    // by its place in the list.
    state.files << models::DownloadedFile{keys.generated, models::DownloadKind::summaryGenerated};
    state.files << models::DownloadedFile{keys.server, models::DownloadKind::summary};
    EXPECT_EQ(savedSummaryPdf(&state, summaryOf(5, true, true, 1700000000))->key, keys.server);
    // A matching file is in the state, but a summary that is not downloadable gets no saved PDF. A
    // null state, as before the downloads have loaded, also gives none.
    EXPECT_FALSE(savedSummaryPdf(&state, summaryOf(5, false, true, 1700000000)));
    EXPECT_FALSE(savedSummaryPdf(nullptr, summaryOf(5, true, true, 1700000000)));
}

} // namespace
} // namespace orva::features::summary
