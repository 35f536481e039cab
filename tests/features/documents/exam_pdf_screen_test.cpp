// The exam paper and solution screen opened by its route: which tab it opens on, the tab without
// a solution (padlocked label, empty state, nothing to save, zoom or turn into a book), the save
// controls as the exam record and the saved documents decide them, saving while switching tabs
// and while closing, book mode on both tabs, and a new tab selection when motion is reduced.
#include "features/documents/exam_pdf_screen.h"

#include "../shell/study_graph.h"
#include "core/run_task.h"
#include "core/theme/app_motion.h"
#include "features/documents/document_routes.h"
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/saved_in_app_mark.h"
#include "l10n/tr.h"
#include "pdf_screen_fixture.h"
#include "pdf_test_pdf.h"
#include "providers/backend_providers.h"
#include "providers/exam_providers.h"
#include "providers/settings_providers.h"
#include "ui/blocks/document_controls.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/status_views.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace orva::features::documents {
namespace {

using models::DownloadKind;
using test::HttpTestServer;
using test::documents::waitFor;
using Tab = ui::ExamPdfTab;

// Shared by examRecord and keyOf: the saved-document key is built from this time, so both sides
// must use the same value for a test's key to match the one made from the record.
const QDateTime kUpdated = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// What the service answers for exam 5, as each test sets it.
struct ExamBackend {
    std::optional<models::Exam> exam; // none: the record fails
    // When set, examOf waits for it before answering. It is read as a load starts, so replacing it
    // affects only later loads.
    std::optional<core::SharedPromise<void>> examGate;
    // Makes the solution's source fail with notFound even while the record's hasSolution is true,
    // so the two can disagree.
    bool solutionMissing = false;
    // How many coming paper requests fail; sourceOf counts it down, so a retry can succeed.
    int paperFailures = 0;
    // Counts paper requests, failed ones included, which lets a test tell a kept document from one
    // fetched again.
    int paperSources = 0;
};

models::Exam examRecord(bool hasSolution = true, QString title = QStringLiteral("Bac 2024")) {
    models::Exam e;
    e.id = 5;
    e.title = std::move(title);
    e.hasSolution = hasSolution;
    e.isDownloadable = true;
    e.updatedAt = kUpdated;
    return e;
}

// Takes the shared pointer by value, so the coroutine frame keeps the backend alive while it is
// suspended. The exam is read only after the gate opens, so the answer is the record as it stands
// then, not as it stood when the load began.
QCoro::Task<models::Exam> examOf(std::shared_ptr<ExamBackend> backend) {
    if (backend->examGate) {
        // A local copy, because a test may put another promise into the backend while this load is
        // still waiting on its own.
        const core::SharedPromise<void> gate = *backend->examGate;
        co_await gate.future();
    }
    if (!backend->exam)
        throw core::ApiException(core::ApiErrorCode::network);
    models::Exam exam = *backend->exam; // a copy: co_return moves from what it is given
    co_return exam;
}

// The key picks the document. A paper request is counted before it can fail: with paperFailures =
// 1 the first call throws and leaves 0, the second returns the PDF, and paperSources ends at 2.
QCoro::Task<core::PdfSource> sourceOf(std::shared_ptr<ExamBackend> backend,
                                      providers::ExamSourceKey key) {
    if (key.solution && backend->solutionMissing)
        throw core::ApiException(core::ApiErrorCode::notFound);
    if (!key.solution) {
        ++backend->paperSources;
        if (backend->paperFailures > 0) {
            --backend->paperFailures;
            throw core::ApiException(core::ApiErrorCode::notFound);
        }
    }
    co_return core::MemoryPdfSource{test::documents::makePdf(2),
                                    key.solution ? "solution.pdf" : "paper.pdf"};
}

// The 5 and kUpdated must stay equal to the id and updatedAt set in examRecord, or the key
// comparisons in the save tests stop matching.
QString keyOf(DownloadKind kind) {
    return models::DownloadRequest::keyFor(kind, 5, kUpdated);
}

// Member order matters here: building the graph calls overrides(), which reads saves and backend,
// so both are declared before it. In reverse, the navigator is destroyed before the graph whose
// context it was given.
class ExamPdfTest : public ::testing::Test {
protected:
    // The record can be set after the graph is built because the overrides hold the backend itself
    // and read it when a provider runs.
    ExamPdfTest()
        : graph(test::study::studyPupil(1), models::AppConfigData{}, overrides()) {
        backend->exam = examRecord();
        installDocumentRoutes(graph.context->routes);
        graph.api->answer("examFile", core::PdfSource(saves.network("/exams/5/file")));
        graph.api->answer("examSolutionFile",
                          core::PdfSource(saves.network("/exams/5/solution-file")));
    }
    // The navigator goes first, while the graph and the animation driver still exist. The
    // reduced-motion flag is static, so without the reset it would carry over into later tests.
    ~ExamPdfTest() override {
        navigator.reset();
        core::AppMotion::setUserReduced(false);
    }

    // The lambdas capture a copy of the shared pointer rather than the fixture, so a test changes
    // the answers just by editing backend, before or between loads.
    QList<state::Override> overrides() {
        auto b = backend;
        return {
            providers::fakeMediaProvider.overrideWithValue(true),
            saves.managerOverride(),
            providers::examProvider.overrideWith(
                [b](state::Ref&, const qint64&) { return examOf(b); }),
            providers::examPdfSourceProvider.overrideWith(
                [b](state::Ref&, const providers::ExamSourceKey& key) { return sourceOf(b, key); }),
        };
    }

    // Pushes the exam route over a plain PDF page, which leaves a page to return to when the
    // screen is closed. A failed assertion here returns from this helper only; the test body goes
    // on with a null screen.
    void open(bool hasSolution = true, Tab tab = Tab::paper, QString title = QStringLiteral("Bac"),
              int width = 800) {
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, &ui::rootNavigatorKey(),
            ui::Routes::pdf(core::MemoryPdfSource{"%PDF", "under.pdf"}, "Under"));
        navigator->resize(width, 700);
        navigator->show();
        settle();
        navigator->push(ui::Routes::examPdf(5, title, hasSolution, tab));
        settle();
        screen = dynamic_cast<ExamPdfScreen*>(navigator->topPage());
        ASSERT_NE(screen, nullptr);
    }
    // Alternates animation time with pending graph work, since either can start the other. Three
    // rounds move the animations on by 1200 in total; saves.clock is not touched, so delayed
    // server answers stay held.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            animations.advanceBy(400);
            graph.settle();
        }
    }
    void select(int tab) {
        screen->tabBar()->pressChoice(tab);
        settle();
    }
    // A delayed answer is released by advancing saves.clock, which lets a test act while the save
    // is still running.
    void serveFile(const QString& path, core::Millis delay = core::Millis(0)) {
        auto answer = HttpTestServer::bytes(200, QByteArray("%PDF-1.4 exam"), "application/pdf");
        answer.delay = delay;
        saves.server.on("GET", QStringLiteral("/api/v1") + path, {answer});
    }
    // Runs the save to its end before returning, under the same key that keyOf gives, so a screen
    // opened afterwards finds the copy already there.
    void saveBeforehand(DownloadKind kind) {
        test::runTask(graph.container->notifierHandle(providers::downloadsProvider)
                          ->ensure({keyOf(kind), kind, QStringLiteral("Bac"),
                                    core::MemoryPdfSource{QByteArray("%PDF-saved"), "s.pdf"}}));
    }
    // Reads the label through the accessibility interface, so it checks what a screen reader is
    // told rather than what is painted.
    QString spokenTab(int index) const {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(screen->tabBar());
        return bar->child(index)->text(QAccessible::Name);
    }
    QStringList savedKeys() const {
        QStringList out;
        for (const auto& f : saves.manager->files())
            out << f.key;
        return out;
    }

    ui::ManualAnimationDriver animations;
    test::documents::LoopbackSaves saves;
    std::shared_ptr<ExamBackend> backend = std::make_shared<ExamBackend>();
    test::study::StudyGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    // Not owned: open() sets it, and it dangles once the navigator is reset or the page is popped.
    ExamPdfScreen* screen = nullptr;
};

// In each case the record has a solution, so the first row shows that the caller's flag, not the
// record, decides the opening tab.
TEST_F(ExamPdfTest, OpensOnTheSolutionOnlyWhenTheCallerKnowsThereIsOne) {
    struct Case {
        const char* name;
        Tab tab;
        bool callerKnows, recordHas;
        int opened;
    };
    const Case cases[] = {
        {"solution asked, unknown to the caller", Tab::solution, false, true, 0},
        {"solution asked and known", Tab::solution, true, true, 1},
        {"paper asked", Tab::paper, true, true, 0},
    };
    for (const Case& c : cases) {
        backend->exam = examRecord(c.recordHas);
        open(c.callerKnows, c.tab);
        EXPECT_EQ(screen->tab(), c.opened) << c.name;
        EXPECT_EQ(screen->tabs()->index(), c.opened) << c.name;
        EXPECT_TRUE(screen->tabBar()->choiceChosen(c.opened)) << c.name;
        EXPECT_NE(screen->fileView(c.opened), nullptr) << c.name;
        // With two tabs, 1 - opened is the other one: opened 1 checks page 0.
        EXPECT_EQ(screen->pages()->page(1 - c.opened), nullptr) << "built when first shown";
        // The cases share one graph, so the old screen is closed and its pending work run before
        // the next case swaps the record.
        navigator.reset();
        settle();
    }
}

TEST_F(ExamPdfTest, TheTitleIsTheCallersThenTheExamsThenTheFallback) {
    struct Case {
        QString field;
        std::optional<QString> record; // none: the record fails
        QString shown;
    };
    // Spaces are trimmed first, so a title of blanks counts as none and gives way to the record's.
    // The last two rows differ in the record: one arrives with an empty title, the other fails to
    // load, and both end at the fallback.
    const Case cases[] = {
        {QStringLiteral("  Bac 2019  "), QStringLiteral("Record"), QStringLiteral("Bac 2019")},
        {QStringLiteral("   "), QStringLiteral("Record"), QStringLiteral("Record")},
        {QString(), QString(), l10n::Tr::tr(u"documents.exam.title_fallback")},
        {QString(), std::nullopt, l10n::Tr::tr(u"documents.exam.title_fallback")},
    };
    for (const Case& c : cases) {
        backend->exam = c.record ? std::optional(examRecord(true, *c.record)) : std::nullopt;
        open(true, Tab::paper, c.field);
        EXPECT_EQ(screen->title(), c.shown) << qPrintable(c.field);
        // The paper comes from its own provider, so a failed record takes away the save button but
        // not the document.
        if (!c.record) {
            EXPECT_EQ(screen->downloadButton(), nullptr) << "nothing to save without a record";
            EXPECT_NE(screen->fileView(0)->pageView(), nullptr) << "the paper still opens";
        }
        navigator.reset();
        settle();
    }
}

TEST_F(ExamPdfTest, ATabWithoutSolutionIsPadlockedAndOffersNothing) {
    backend->exam = examRecord(false);
    open(false);
    EXPECT_EQ(spokenTab(0), l10n::Tr::tr(u"documents.exam.tab.paper"));
    EXPECT_EQ(spokenTab(1), l10n::Tr::tr(u"documents.exam.tab.solution_missing"));
    const ui::SegmentedTabsState tabs = screen->tabBar()->state();
    EXPECT_TRUE(screen->tabBar()->solutionLabel(tabs).padlock.has_value());
    ASSERT_NE(screen->bookToggle(), nullptr) << "the paper can be a book";
    EXPECT_NE(screen->downloadButton(), nullptr);
    EXPECT_NE(screen->zoomActions(), nullptr);

    select(1);
    EXPECT_EQ(screen->tab(), 1);
    EXPECT_NE(qobject_cast<ui::EmptyState*>(screen->pages()->page(1)), nullptr);
    EXPECT_EQ(screen->bookToggle(), nullptr);
    EXPECT_EQ(screen->downloadButton(), nullptr);
    EXPECT_EQ(screen->savedMark(), nullptr);
    EXPECT_EQ(screen->zoomActions(), nullptr);
    // Full screen does not depend on a document, so it stays in the header on the empty tab.
    EXPECT_NE(screen->header()->findChild<QWidget*>("pdf-fullscreen"), nullptr);
}

// The caller says there is no solution while the fixture's record says there is. The gate holds
// that record back, so the empty state is seen first and must then be replaced without the tab
// being selected again.
TEST_F(ExamPdfTest, ASolutionTheRecordReportsLaterReplacesTheEmptyState) {
    core::SharedPromise<void> gate;
    backend->examGate = gate;
    open(false);
    select(1);
    ASSERT_NE(qobject_cast<ui::EmptyState*>(screen->pages()->page(1)), nullptr);
    gate.setValue();
    settle();
    EXPECT_EQ(spokenTab(1), l10n::Tr::tr(u"documents.exam.tab.solution"));
    ASSERT_NE(screen->fileView(1), nullptr);
    EXPECT_NE(screen->fileView(1)->pageView(), nullptr);
    EXPECT_NE(screen->downloadButton(), nullptr);
}

// Both sources fail with the same notFound error; the tab alone decides whether that reads as an
// empty state or as an error to retry.
TEST_F(ExamPdfTest, AMissingSolutionIsTheEmptyStateAMissingPaperAnErrorWithRetry) {
    backend->solutionMissing = true;
    backend->paperFailures = 1;
    open(true);
    ExamFileView* paper = screen->fileView(0);
    ASSERT_NE(paper->errorView(), nullptr);
    EXPECT_EQ(paper->noSolution(), nullptr);

    select(1);
    EXPECT_NE(screen->fileView(1)->noSolution(), nullptr);
    EXPECT_EQ(screen->fileView(1)->errorView(), nullptr);

    select(0);
    paper->retry();
    settle();
    EXPECT_NE(paper->pageView(), nullptr);
    EXPECT_EQ(backend->paperSources, 2);
}

TEST_F(ExamPdfTest, EachTabKeepsItsDocumentAndBookModeSpansBoth) {
    open(true);
    ExamFileView* paper = screen->fileView(0);
    select(1);
    select(0);
    EXPECT_EQ(screen->fileView(0), paper) << "kept while the other tab was shown";
    EXPECT_EQ(backend->paperSources, 1) << "not fetched again";

    QTest::mouseClick(screen->bookToggle(), Qt::LeftButton);
    settle();
    EXPECT_NE(paper->bookView(), nullptr);
    EXPECT_EQ(screen->zoomActions(), nullptr);
    select(1);
    EXPECT_NE(screen->fileView(1)->bookView(), nullptr);

    // At 800 wide the book was allowed; at 500 the screen must leave book mode by itself, on the
    // hidden paper tab as well as the shown one.
    navigator->resize(500, 700);
    settle();
    // Work put off until the next frame runs only when one is drawn, and the second settle then
    // lets its results land.
    graph.frames.drawFrame();
    settle();
    EXPECT_FALSE(screen->bookMode());
    EXPECT_NE(paper->pageView(), nullptr);
    EXPECT_NE(screen->fileView(1)->pageView(), nullptr);
    EXPECT_NE(screen->zoomActions(), nullptr);
}

TEST_F(ExamPdfTest, TheSaveControlsWaitForTheRecordAndEachTabShowsItsOwnCopy) {
    saveBeforehand(DownloadKind::exam);
    core::SharedPromise<void> first;
    backend->examGate = first;
    open(true);
    EXPECT_EQ(screen->downloadButton(), nullptr) << "before the record";
    EXPECT_EQ(screen->savedMark(), nullptr) << "before the record";

    first.setValue();
    settle();
    EXPECT_NE(screen->savedMark(), nullptr) << "the paper is saved";
    select(1);
    ASSERT_NE(screen->downloadButton(), nullptr) << "the solution is not";
    EXPECT_TRUE(screen->downloadButton()->isEnabled());
    select(0);

    core::SharedPromise<void> again;
    // The new gate has to be in place before the invalidate, because examOf picks its gate up as
    // the reload starts; the old one is already open and would let the reload finish at once.
    backend->examGate = again;
    graph.container->invalidate(providers::examProvider(5));
    settle();
    EXPECT_EQ(screen->savedMark(), nullptr) << "while the record reloads";
    ASSERT_NE(screen->downloadButton(), nullptr);
    // Unlike the first load, a reload keeps a button on show, but disabled, and the saved mark is
    // gone although the copy still exists.
    EXPECT_FALSE(screen->downloadButton()->isEnabled());
    again.setValue();
    settle();
    EXPECT_NE(screen->savedMark(), nullptr);
}

TEST_F(ExamPdfTest, ASaveKeepsItsTabsDocumentWhileTheStripFollowsTheShownTab) {
    serveFile("/exams/5/file", core::Millis(1000));
    open(true);
    ASSERT_NE(screen->downloadButton(), nullptr);
    screen->downloadButton()->click();
    settle();
    ASSERT_TRUE(waitFor([&] { return screen->saveProgress().has_value(); }));
    EXPECT_TRUE(screen->progressBar()->isVisible());

    select(1);
    EXPECT_FALSE(screen->saveProgress().has_value()) << "the solution is not being saved";
    EXPECT_FALSE(screen->progressBar()->isVisible());
    ASSERT_NE(screen->downloadButton(), nullptr);
    // Progress belongs to the tab being saved, but the lock on saving covers the whole screen.
    EXPECT_FALSE(screen->downloadButton()->isEnabled()) << "one save at a time";

    // The answer's delay runs from the request's arrival.
    ASSERT_TRUE(
        waitFor([&] { return saves.server.count(QStringLiteral("/api/v1/exams/5/file")); }));
    saves.clock.advance(core::Millis(1000));
    ASSERT_TRUE(waitFor([&] { return !screen->downloading(); }));
    settle();
    EXPECT_EQ(savedKeys(), QStringList{keyOf(DownloadKind::exam)});
    // One request shows that switching tabs neither restarted the save nor repeated it.
    EXPECT_EQ(saves.server.count(QStringLiteral("/api/v1/exams/5/file")), 1);
    EXPECT_EQ(test::documents::snackOver(screen), l10n::Tr::tr(u"documents.viewer.downloaded"));
    ASSERT_NE(screen->downloadButton(), nullptr);
    EXPECT_TRUE(screen->downloadButton()->isEnabled());
    select(0);
    EXPECT_NE(screen->savedMark(), nullptr);
}

TEST_F(ExamPdfTest, AFailedSaveSaysWhyAndGivesTheButtonBack) {
    // Replaces the answer set up in the constructor, so the save fails before any file is
    // requested from the server.
    graph.api->failures.insert(QStringLiteral("examSolutionFile"),
                               core::ApiException(core::ApiErrorCode::network));
    open(true, Tab::solution);
    ASSERT_NE(screen->downloadButton(), nullptr);
    screen->downloadButton()->click();
    settle();
    EXPECT_FALSE(screen->downloading());
    EXPECT_EQ(test::documents::snackOver(screen), l10n::Tr::tr(u"errors.network"));
    ASSERT_NE(screen->downloadButton(), nullptr);
    EXPECT_TRUE(screen->downloadButton()->isEnabled());
    EXPECT_TRUE(savedKeys().isEmpty());
}

TEST_F(ExamPdfTest, ClosingDuringASaveLetsItFinishWithoutTheScreen) {
    serveFile("/exams/5/solution-file", core::Millis(1000));
    open(true, Tab::solution);
    ASSERT_NE(screen->downloadButton(), nullptr);
    screen->downloadButton()->click();
    settle();
    ASSERT_TRUE(waitFor([&] { return screen->saveProgress().has_value(); }));
    navigator->maybePop();
    settle();
    // The result is not checked here; the depth assertion below fails if the page has not gone.
    waitFor([&] { return !navigator->isTransitioning(); });
    ASSERT_EQ(navigator->depth(), 1);

    ASSERT_TRUE(waitFor(
        [&] { return saves.server.count(QStringLiteral("/api/v1/exams/5/solution-file")); }));
    saves.clock.advance(core::Millis(1000));
    // The screen can no longer be asked whether it is downloading, so the saved documents
    // themselves show when the save is done.
    ASSERT_TRUE(waitFor([&] { return !savedKeys().isEmpty(); }));
    settle();
    EXPECT_EQ(savedKeys(), QStringList{keyOf(DownloadKind::examSolution)});
    EXPECT_TRUE(test::documents::snackOver(navigator->topPage()).isEmpty());
}

TEST_F(ExamPdfTest, ReducedMotionMakesANewSelectionOnTheSameTab) {
    open(true);
    select(1);
    screen->tabBar()->setFocus(Qt::TabFocusReason);
    // Kept only to compare addresses; it must not be dereferenced after the setting changes.
    const ui::TabController* before = screen->tabs();
    test::runTask(graph.container->notifierHandle(providers::reduceMotionProvider)->set(true));
    // Only the graph is settled, so the new controller has to be on the right tab without any
    // animation time passing.
    graph.settle();
    EXPECT_NE(screen->tabs(), before);
    EXPECT_EQ(screen->tabs()->index(), 1);
    EXPECT_EQ(screen->tab(), 1);
    EXPECT_TRUE(screen->tabBar()->hasFocus());

    // Pressed directly instead of through select(), whose settle would advance the animations and
    // hide a switch that still takes time.
    screen->tabBar()->pressChoice(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->tab(), 0) << "at once, without the clock moving";
    EXPECT_TRUE(screen->pages()->page(0)->isVisibleTo(screen->pages()));
    EXPECT_FALSE(screen->pages()->page(1)->isVisibleTo(screen->pages()));
}

} // namespace
} // namespace orva::features::documents
