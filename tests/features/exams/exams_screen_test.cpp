// The exams screen and the exam series screen as a pupil meets them: the intro or the short
// window's title, the tabs and the year they ask for, the states of a tab, the tab kept across
// a change of reduced motion, and the series page before and after its series arrives.
#include "exams_graph.h"

#include "core/run_task.h"
#include "features/exams/exam_cards.h"
#include "features/exams/exam_lists.h"
#include "features/exams/exam_routes.h"
#include "features/exams/exam_series_screen.h"
#include "features/exams/exam_texts.h"
#include "features/exams/exams_screen.h"
#include "features/exams/papers_download_all.h"
#include "l10n/tr.h"
#include "providers/exam_providers.h"
#include "providers/settings_providers.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/list_card.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tab_pager.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::exams {
namespace {

using l10n::Tr;
using models::ExamListEntry;
using models::ExamType;
using test::exams::ExamsGraph;
using test::exams::paper;
using test::exams::seriesEntry;

// Reduced motion is on by default here, so that a change of tab or page need not be waited for.
// One test turns it off itself; the destructor leaves it off whatever a test did.
struct ExamsScreenTest : ::testing::Test {
    ExamsScreenTest() { ui::AppMotion::setPlatformReduced(true); }
    ~ExamsScreenTest() override { ui::AppMotion::setPlatformReduced(false); }

    ExamsGraph graph;
    QWidget window;

    // Puts the screen in the window without margins, so the size passed in is the size the screen
    // gets; the test of the compact height depends on that to the pixel. Use it once per test,
    // since the window can hold one layout.
    template <class W> W* open(W* screen, QSize size = {420, 800}) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.resize(size);
        window.show();
        graph.settle();
        return screen;
    }
    // A null year makes the screen follow the pupil's own. The requests go out while this settles,
    // so answers, failures and gates have to be set before the call.
    ExamsScreen* openExams(std::optional<qint64> year = std::nullopt,
                           ui::ExamsSegment segment = ui::ExamsSegment::devoirs,
                           QSize size = {420, 800}) {
        return open(new ExamsScreen(*graph.context, year, segment), size);
    }
    // The answer belongs to the operation and not to its arguments, so both paper tabs receive
    // these same entries whatever types they ask for.
    void answerEntries(const QList<ExamListEntry>& entries) {
        graph.api->answer(QStringLiteral("exams"), entries);
    }
    static QString headerTitle(ExamsScreen* screen) {
        return screen->header()->titleView()->accessibleName();
    }
};

TEST_F(ExamsScreenTest, TheIntroGivesWayToTheHeaderTitleBelow560) {
    // The limit itself still counts as tall: at kExamsCompactHeight the intro stays, and one pixel
    // less removes it.
    ExamsScreen* screen = openExams(3, ui::ExamsSegment::devoirs, {420, kExamsCompactHeight});
    EXPECT_FALSE(screen->compact());
    ASSERT_NE(screen->intro(), nullptr);
    EXPECT_EQ(static_cast<ui::KitText*>(screen->intro()->titleView())->text(),
              Tr::tr(u"exams.title"));
    // The title stands in one place at a time, so the header is empty as long as the intro carries
    // it.
    EXPECT_EQ(headerTitle(screen), QString());

    // The same screen is resized rather than opened again, which checks that it reacts to the
    // height while it is on show.
    window.resize(420, kExamsCompactHeight - 1);
    graph.settle();
    EXPECT_TRUE(screen->compact());
    EXPECT_EQ(screen->intro(), nullptr);
    EXPECT_EQ(headerTitle(screen), Tr::tr(u"exams.title"));
}

TEST_F(ExamsScreenTest, EachTabAsksForItsPapersOfTheYearAndOpensOnItsSegment) {
    // The route's year as it is.
    ExamsScreen* screen = openExams(5, ui::ExamsSegment::compositions);
    EXPECT_EQ(screen->tabs()->index(), 1);
    EXPECT_EQ(screen->tabs()->count(), 3);
    // The signed-in pupil is in year 3, so a 5 in the calls can come from the route alone. All
    // three tabs must have asked after opening, although just the second is selected.
    for (const char* call : {"exams(5,none,test,none)", "exams(5,none,exam,bac,bac_mock,none)",
                             "quizzes(none,5,none)"})
        EXPECT_TRUE(graph.api->calls.contains(QLatin1String(call))) << call;
}

TEST_F(ExamsScreenTest, WithoutAYearThePupilsYearIsFollowed) {
    ExamsScreen* screen = openExams();
    EXPECT_EQ(screen->tabs()->index(), 0);
    EXPECT_EQ(screen->schoolYear(), 3);
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("exams(3,none,test,none)")));

    models::UpdateMeRequest change;
    // The year is the one field set on the request. Once the profile has changed, the open screen
    // has to move to year 4 and ask again for its three tabs without being rebuilt by the test.
    change.schoolYearId = 4;
    test::runTask(graph.container->notifierHandle(providers::authProvider)->updateProfile(change));
    graph.settle();
    EXPECT_EQ(screen->schoolYear(), 4);
    // Earlier calls stay in the log, so this looks for the new ones and says nothing about the
    // old.
    for (const char* call : {"exams(4,none,test,none)", "exams(4,none,exam,bac,bac_mock,none)",
                             "quizzes(none,4,none)"})
        EXPECT_TRUE(graph.api->calls.contains(QLatin1String(call))) << call;
}

TEST_F(ExamsScreenTest, APaperTabListsFoldersAndPapersUnderTheDownloadAllControl) {
    // A folder and two papers, mixed in one answer. The tab must keep them in this order, which is
    // why the rows are checked by position.
    answerEntries({seriesEntry(8, std::nullopt), models::ExamEntry{paper(1)},
                   models::ExamEntry{paper(2, ExamType::test, true)}});
    PdfSegment* tab = openExams(3)->papers(ui::ExamsSegment::devoirs);
    ASSERT_NE(tab->list(), nullptr);
    ASSERT_EQ(tab->list()->cards().size(), 3);
    EXPECT_EQ(tab->list()->cards()[0]->content()->objectName(), QStringLiteral("exam-series-8"));
    EXPECT_EQ(tab->list()->cards()[2]->content()->objectName(), QStringLiteral("exam-row-2"));
    ASSERT_NE(tab->downloadAll(), nullptr);
    EXPECT_EQ(tab->list()->header(), tab->downloadAll());
    // Three cards but two papers: the folder is a card of the list, yet it gives the control
    // nothing to download.
    EXPECT_EQ(tab->downloadAll()->exams().size(), 2) << "papers inside folders are not counted";
    EXPECT_EQ(tab->downloadAll()->look(), PapersDownloadAll::Look::button);
}

TEST_F(ExamsScreenTest, ARunGoesOnWhileTheListIsBuiltAgain) {
    answerEntries({models::ExamEntry{paper(1)}, models::ExamEntry{paper(2)}});
    // The run asks for each paper's record again before it saves it, so both need one here in
    // addition to the entry in the list.
    graph.api->records.insert(1, paper(1));
    graph.api->records.insert(2, paper(2));
    // Holds the run at its second paper. It stays halfway, with one done, for as long as the test
    // rebuilds the list around it.
    graph.api->held.insert(QStringLiteral("exam:2"), core::SharedPromise<void>());
    PdfSegment* tab = openExams(3)->papers(ui::ExamsSegment::devoirs);
    ASSERT_NE(tab->downloadAll(), nullptr);
    // Kept so that the checks after the rebuild can tell the same control from a new one that
    // merely looks alike; a new one would have lost the run.
    PapersDownloadAll* control = tab->downloadAll();
    control->button()->click();
    graph.settle();
    ASSERT_EQ(control->done(), 1);

    // A change of language builds the rows again; a pull brings the same entries.
    {
        // The language lasts for this block. The broadcast is needed because rows already built do
        // not learn of the change by themselves, and a second one follows the block to bring them
        // back.
        const l10n::ScopedLanguage french(u"fr");
        ui::broadcastLanguageChange();
        graph.settle();
        // Reloads with the tab's own filter, which picks the very provider this tab shows.
        test::runTask(graph.container->reload(providers::examsProvider(tab->filter())));
        graph.settle();
    }
    ui::broadcastLanguageChange();
    graph.settle();
    EXPECT_EQ(tab->downloadAll(), control);
    EXPECT_EQ(tab->list()->header(), control);
    EXPECT_TRUE(control->running());
    // Lets the second paper go on. The value is set on a copy from the map, which shares its state
    // with the copy the call waits on.
    graph.api->held.value(QStringLiteral("exam:2")).setValue();
    graph.settle();
    EXPECT_FALSE(control->running());
    // Neither paper has a solution, so two papers make two saved documents.
    EXPECT_EQ(graph.savedKeys().size(), 2);
}

TEST_F(ExamsScreenTest, ATabOfFoldersOnlyHasNoDownloadAllControl) {
    answerEntries({seriesEntry(8, std::nullopt), seriesEntry(9, QStringLiteral("Bac"))});
    PdfSegment* tab = openExams(3)->papers(ui::ExamsSegment::compositions);
    ASSERT_NE(tab->list(), nullptr);
    EXPECT_EQ(tab->list()->cards().size(), 2);
    // The control exists even with nothing to offer; it has no look and is hidden.
    ASSERT_NE(tab->downloadAll(), nullptr);
    EXPECT_EQ(tab->downloadAll()->look(), PapersDownloadAll::Look::none);
    // isHidden reads the control's own flag. isVisible would also be false just because a parent
    // is not on show, and this tab is not the selected one.
    EXPECT_TRUE(tab->downloadAll()->isHidden());
}

TEST_F(ExamsScreenTest, EmptyTabsSayWhatIsMissing) {
    // An empty answer that succeeds, as opposed to a failure: the tabs must reach their empty
    // state and not the error view.
    answerEntries({});
    graph.api->answer(QStringLiteral("quizzes"), QList<models::QuizListItem>{});
    ExamsScreen* screen = openExams(3);
    struct Case {
        ui::AsyncValueViewBase* content;
        const char* title;
    };
    const Case cases[] = {
        {screen->papers(ui::ExamsSegment::devoirs)->content(), "exams.pdf.empty_title"},
        {screen->papers(ui::ExamsSegment::compositions)->content(),
         "exams.compositions.empty_title"},
        {screen->quizzes()->content(), "exams.interactive.empty_title"},
    };
    for (const Case& c : cases) {
        // The cast gives null for a skeleton, an error or a list, so the assertion also proves
        // which state the tab is in.
        auto* empty = qobject_cast<ui::EmptyState*>(c.content->current());
        ASSERT_NE(empty, nullptr) << c.title;
        // Compares the translation key rather than the text, which keeps the check independent of
        // the language.
        EXPECT_EQ(empty->options().title.key, QLatin1String(c.title));
    }
}

TEST_F(ExamsScreenTest, AFailedTabShowsTheErrorAndItsRetryAsksAgain) {
    // The failure is set for the operation, so both paper tabs fail on opening. The count further
    // down uses the full call with its arguments and so looks at this tab alone.
    graph.api->failures.insert(QStringLiteral("exams"),
                               core::ApiException(core::ApiErrorCode::network));
    PdfSegment* tab = openExams(3)->papers(ui::ExamsSegment::devoirs);
    auto* error = qobject_cast<ui::ErrorStateView*>(tab->content()->current());
    ASSERT_NE(error, nullptr);
    // The failure has to be gone and the new answer in place before the click, since the retry
    // sends its request from there.
    graph.api->failures.clear();
    answerEntries({models::ExamEntry{paper(1)}});
    QTest::mouseClick(error->button(), Qt::LeftButton);
    graph.settle();
    // One call from opening the tab and one from the retry.
    EXPECT_EQ(graph.api->calls.count(QStringLiteral("exams(3,none,test,none)")), 2);
    ASSERT_NE(tab->list(), nullptr);
    EXPECT_EQ(tab->list()->cards().size(), 1);
}

TEST_F(ExamsScreenTest, TurningReducedMotionOnKeepsTheTabAndMakesChangesInstant) {
    // Undoes the fixture's setting before the screen is built, so that it starts with animations
    // and the provider's change below makes a real difference.
    ui::AppMotion::setPlatformReduced(false);
    ExamsScreen* screen = openExams(3);
    // Remembered to prove that the pages survive the change with their contents and scroll state,
    // while the controller does not.
    QList<QWidget*> pages = screen->pager()->pages();
    // A swipe that ends on the last tab.
    screen->tabs()->dragTo(2);
    screen->tabs()->endDrag();
    ASSERT_EQ(screen->tabs()->index(), 2);
    // A guarded pointer, because the old controller may be deleted when the new one takes over. It
    // then reads as null, where a raw pointer could by chance equal the address of the new one.
    const QPointer<ui::TabController> before = screen->tabs();

    auto motion = graph.container->notifierHandle(providers::reduceMotionProvider);
    test::runTask(motion->set(true));
    graph.settle();
    EXPECT_NE(screen->tabs(), before.data());
    // The new controller has to start on the tab the old one had reached, not on the tab the
    // screen was opened with.
    EXPECT_EQ(screen->tabs()->index(), 2);
    EXPECT_EQ(screen->pager()->pages(), pages) << "the same pages, with what they show";
    EXPECT_TRUE(screen->quizzes()->isVisible());
    // There is no settle between this and the checks: under reduced motion the position must
    // already be 0.0 when the call returns.
    screen->tabs()->animateTo(0);
    EXPECT_FALSE(screen->tabs()->animating());
    EXPECT_EQ(screen->tabs()->position(), 0.0);
    test::runTask(motion->set(false));
    graph.settle();
    // The way back is checked too; turning motion on again keeps the tab chosen in the meantime.
    EXPECT_EQ(screen->tabs()->index(), 0);
}

TEST_F(ExamsScreenTest, TheSeriesShowsTheFoldersTitleBeforeItArrivesAndKeepsIt) {
    models::ExamSeries series;
    series.id = 8;
    // Differs from the title passed to the screen, so the later checks can tell which of the two
    // is shown.
    series.title = QStringLiteral("Its own title");
    series.description = QStringLiteral("   ");
    series.exams = {paper(1, ExamType::test), paper(2, ExamType::bac)};
    series.examsCount = 2;
    graph.api->answer(QStringLiteral("examSeries"), series);
    // The gate must be there before the screen opens, or the series would arrive during the first
    // settle and the loading state could not be seen.
    graph.api->held.insert(QStringLiteral("examSeries:8"), core::SharedPromise<void>());
    auto* screen = open(new ExamSeriesScreen(*graph.context, 8, QStringLiteral("Term one")));
    // The page already has its intro while it loads, with the title handed over by the folder.
    ASSERT_EQ(screen->body()->kind(), ui::AsyncViewKind::skeleton);
    EXPECT_EQ(screen->body()->intro()->child(), nullptr) << "no count before the series";
    auto* title = qobject_cast<ui::ThemedContentText*>(screen->body()->intro()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Term one"));

    graph.api->held.value(QStringLiteral("examSeries:8")).setValue();
    graph.settle();
    ASSERT_EQ(screen->body()->kind(), ui::AsyncViewKind::data);
    // Looked up again because the intro may have been rebuilt when the series arrived, and the
    // earlier pointer could be stale.
    title = qobject_cast<ui::ThemedContentText*>(screen->body()->intro()->titleView());
    ASSERT_NE(title, nullptr);
    // The title from the folder wins over the series' own, so the heading does not change under
    // the reader.
    EXPECT_EQ(title->text(), QStringLiteral("Term one"));
    EXPECT_EQ(screen->body()->intro()->subtitleView(), nullptr) << "a blank description";
    EXPECT_NE(
        screen->body()->intro()->findChild<ui::KitPieceView*>(QStringLiteral("exam-series-count")),
        nullptr);
    EXPECT_EQ(screen->body()->items().size(), 2);
    // Rows follow the order of the series: index 1 is paper 2.
    EXPECT_EQ(screen->body()->items()[1]->findChild<ExamItem*>()->objectName(),
              QStringLiteral("exam-row-2"));
}

TEST_F(ExamsScreenTest, WithoutATitleTheSeriesOwnOrTheWordForASeries) {
    models::ExamSeries series;
    series.id = 8;
    series.title = QStringLiteral("Bac papers");
    graph.api->answer(QStringLiteral("examSeries"), series);
    graph.api->held.insert(QStringLiteral("examSeries:8"), core::SharedPromise<void>());
    // A blank title counts as none. Until the series arrives there is nothing else to show, so the
    // translated word for a series stands in.
    auto* screen = open(new ExamSeriesScreen(*graph.context, 8, QStringLiteral("  ")));
    auto* fallback = qobject_cast<ui::KitText*>(screen->body()->intro()->titleView());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->text(), Tr::tr(u"exams.series.title"));
    graph.api->held.value(QStringLiteral("examSeries:8")).setValue();
    graph.settle();
    // The kind of view changes with the source: the fallback above is a KitText, while a title
    // that comes from content is a ThemedContentText.
    auto* own = qobject_cast<ui::ThemedContentText*>(screen->body()->intro()->titleView());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->text(), QStringLiteral("Bac papers"));
    // The series was given no papers, so under its title the page shows the empty state in place
    // of rows.
    auto* empty = qobject_cast<ui::EmptyState*>(screen->body()->status());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->options().title.key, QStringLiteral("exams.series.empty_title"));
}

TEST_F(ExamsScreenTest, TheRoutesOpenTheScreensAndTheRowsOpenTheirPages) {
    answerEntries({seriesEntry(8, std::nullopt), models::ExamEntry{paper(1)}});
    models::QuizListItem quiz;
    quiz.id = 30;
    quiz.title = QStringLiteral("Quiz");
    graph.api->answer(QStringLiteral("quizzes"), QList<models::QuizListItem>{quiz});
    // Has to come before the push, which looks the page up among the installed routes.
    installExamRoutes(graph.context->routes);
    // A local object, so it and its pages are destroyed before the graph they use. The home page
    // at the bottom gives the exams screen something to go back to.
    ui::PageNavigator navigator(
        *graph.context, &ui::rootNavigatorKey(),
        ui::AppPage{QStringLiteral("home"), [](ui::ScreenContext&) { return new QWidget; }});
    navigator.resize(420, 800);
    navigator.show();
    // Year 5 differs from the pupil's year 3, so the check below shows that the route carried it
    // to the screen.
    navigator.push(ui::Routes::exams(5));
    graph.settle();
    auto* screen = dynamic_cast<ExamsScreen*>(navigator.topPage());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->schoolYear(), 5);
    EXPECT_NE(screen->header()->backButton(), nullptr);

    struct Case {
        // A function rather than a pointer: the row is fetched when its turn comes, after earlier
        // cases have opened and closed pages, and so cannot be one the list has since replaced.
        std::function<QWidget*()> row;
        const char* route;
        const char* details;
    };
    PdfSegment* tab = screen->papers(ui::ExamsSegment::devoirs);
    const Case cases[] = {
        {[tab] { return tab->list()->cards()[0]->content(); }, "exam-series",
         "exam-series — id 8, title Series 8"},
        {[tab] { return tab->list()->cards()[1]->content(); }, "exam-pdf",
         "exam-pdf — id 1, title Paper 1, solution false, tab paper"},
        {[screen] { return screen->quizzes()->list()->cards()[0]; }, "quiz-intro",
         "quiz-intro — id 30"},
    };
    for (const Case& c : cases) {
        QWidget* row = c.row();
        // The card that takes the key may be a child of the row or the row itself. If the row is a
        // SoftCard it is preferred over any found inside it.
        auto* card = row->findChild<ui::SoftCard*>();
        if (auto* soft = qobject_cast<ui::SoftCard*>(row))
            card = soft;
        ASSERT_NE(card, nullptr) << c.route;
        // The key event needs the focus on the card. Using Return in place of a click also shows
        // that rows open from the keyboard.
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        graph.settle();
        auto* opened = dynamic_cast<ui::PlaceholderPage*>(navigator.topPage());
        // The series route leads to a real screen, for which the cast to a placeholder gives null.
        // The two other routes end on a placeholder, whose details list the arguments that were
        // passed along.
        if (std::string_view(c.route) == "exam-series") {
            auto* series = dynamic_cast<ExamSeriesScreen*>(navigator.topPage());
            EXPECT_NE(series, nullptr);
        } else {
            ASSERT_NE(opened, nullptr) << c.route;
            EXPECT_EQ(opened->details(), QString::fromUtf8(c.details));
        }
        EXPECT_EQ(navigator.routeNames().constLast(), QLatin1String(c.route));
        navigator.pop();
        graph.settle();
        // The next case takes its row from this screen, so the test stops here if going back did
        // not bring the same one to the top.
        ASSERT_EQ(navigator.topPage(), screen);
    }
}

} // namespace
} // namespace orva::features::exams
