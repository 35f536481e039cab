// The lesson reader as a pupil meets it: where it opens and what it remembers, the pager bar
// and finishing, the progress it records, the end panel's actions, the materials and the menu.
#include "../shell/study_graph.h"

#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/local_store.h"
#include "core/storage/offline_vault.h"
#include "core/time/manual_clock.h"
#include "data/download_manager.h"
#include "features/lesson/lesson_end_panel.h"
#include "features/lesson/lesson_materials.h"
#include "features/lesson/lesson_menu.h"
#include "features/lesson/lesson_reading.h"
#include "features/lesson/lesson_routes.h"
#include "features/lesson/lesson_screen.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/downloads_notifier.h"
#include "providers/favorites_notifier.h"
#include "providers/lesson_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/progress_overlay.h"
#include "providers/recording_local_store.h"
#include "state/follow.h"
#include "ui/cards/pager_bars.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/route_screens.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/tab_pager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::lesson {
namespace {

using l10n::Tr;
using test::study::StudyGraph;

// Page slides land at once.
struct Instant {
    // The setting is shared by the whole process, so the destructor takes it back for the tests
    // that follow.
    Instant() { ui::AppMotion::setPlatformReduced(true); }
    ~Instant() { ui::AppMotion::setPlatformReduced(false); }
};

// Lesson 5 of unit 3, with titles and nothing else: no next lesson, quizzes or documents. Tests
// add what they need, and the reader treats the bare one as the last of its unit.
models::LessonDetail lessonWith(int sections) {
    models::LessonDetail l;
    l.id = 5;
    l.unitId = 3;
    l.title = QStringLiteral("Ohm's law");
    l.unit = models::UnitRef{3, QStringLiteral("Electricity")};
    for (int i = 0; i < sections; ++i) {
        models::LessonSection s;
        s.title = QStringLiteral("Section %1").arg(i + 1);
        l.sections << s;
    }
    return l;
}

// Shows one reader in a plain window, without a navigator. The member order matters: motion is
// reduced before a screen exists, and the window goes before the graph that its screen works with.
struct ReaderFixture : ::testing::Test {
    Instant instant;
    StudyGraph graph;
    QWidget window;
    LessonScreen* screen = nullptr;

    // The answer has to be in place before the screen is made, since the screen asks for the
    // lesson. Call it once per test: a widget takes only one layout.
    void open(const models::LessonDetail& lesson, std::optional<int> initial = std::nullopt,
              ui::LessonTab tab = ui::LessonTab::explanation) {
        graph.api->answer(QStringLiteral("lesson"), lesson);
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(0, 0, 0, 0);
        screen = new LessonScreen(*graph.context, lesson.id, initial, tab);
        v->addWidget(screen);
        window.resize(420, 800);
        window.show();
        graph.settle();
    }
    // Work put off until after a frame happens only through this call, so a test can look at the
    // state between open() and frame().
    void frame() {
        graph.frames.drawFrame();
        graph.settle();
    }
    // An empty result means that no page was ever stored, which differs from a stored page 0.
    std::optional<qint64> stored() const {
        return graph.base.store->getInt(core::StoreKeys::lessonPage(5));
    }
    void setStored(qint64 page) {
        test::runTask(graph.base.store->setInt(core::StoreKeys::lessonPage(5), page));
    }
    // A call is recorded as its name with the lesson, the percent and the completed flag, so
    // "(5,1,false)" reads as lesson 5, one percent, not completed.
    QStringList progressCalls() const { return graph.api->calls.filter("saveLessonProgress("); }
    ui::StepPagerState bar() const { return screen->pagerBar()->state(); }
    QString nextLabel() const { return bar().next.label.layout->text(); }
    // Clicks where the bar's own state places the next box, so its layout and its hit testing are
    // both used. The state is read anew each time because the box and its label change from page
    // to page.
    void pressNext() {
        const ui::StepPagerState s = bar();
        QTest::mouseClick(screen->pagerBar(), Qt::LeftButton, {}, s.next.box.center().toPoint());
        graph.settle();
    }
};

// With three sections the pages run from 0 to 2, so a remembered 7 opens page 2, and that
// corrected value replaces the 7 in the store.
TEST_F(ReaderFixture, OpensOnTheAskedOrRememberedPageClampedAndStoresItAfterTheFrame) {
    setStored(7);
    open(lessonWith(3));
    EXPECT_EQ(screen->page(), 2);
    EXPECT_EQ(stored(), 7) << "written after the first frame only";
    frame();
    EXPECT_EQ(stored(), 2);
}

// The store holds 4, which would open page 2 after clamping; landing on page 1 shows that the
// asked section was used.
TEST_F(ReaderFixture, AnInitialSectionWinsOverTheRememberedPage) {
    setStored(4);
    open(lessonWith(3), 1);
    EXPECT_EQ(screen->page(), 1);
    frame();
    EXPECT_EQ(stored(), 1);
}

TEST_F(ReaderFixture, NothingRememberedOpensTheFirstPageAndAPageChangeIsStoredAtOnce) {
    open(lessonWith(3));
    frame();
    EXPECT_EQ(screen->page(), 0);
    // Opening on page 0 by default leaves the store empty. Only a page the pupil turned to is
    // written, and that needs no further frame.
    EXPECT_FALSE(stored().has_value());
    pressNext();
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(bar().shownIndex, 1);
    EXPECT_EQ(bar().shownCount, 3);
}

// With no sections the reader still counts one page, so the bar stays usable: that page is first
// and last at once, which turns previous off and makes the next button finish.
TEST_F(ReaderFixture, ALessonWithoutSectionsHasOnePageTheEmptyTextAndFinish) {
    open(lessonWith(0));
    EXPECT_EQ(screen->pageCount(), 1);
    EXPECT_EQ(bar().shownCount, 1);
    EXPECT_FALSE(bar().previous.enabled);
    EXPECT_EQ(nextLabel(), Tr::tr(u"lesson.reader.finish"));
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("lesson-sections-empty")), nullptr);
    EXPECT_EQ(screen->header()->findChild<QAbstractButton*>(QStringLiteral("review-mark")),
              nullptr);
}

TEST_F(ReaderFixture, OpeningRecordsAtLeastOnePercentOnceAfterTheFrame) {
    models::LessonDetail l = lessonWith(2);
    l.progress.watchedSeconds = 40;
    open(l);
    // The record waits for the first frame, so opening a lesson that is never drawn would record
    // nothing.
    EXPECT_TRUE(progressCalls().isEmpty());
    frame();
    EXPECT_EQ(progressCalls(), QStringList{"saveLessonProgress(5,1,false)"});
    // Makes the lesson load again under the open reader; the record belongs to the opening, not to
    // each arrival of data.
    graph.container->invalidate(providers::lessonProvider(5));
    graph.settle();
    frame();
    EXPECT_EQ(progressCalls().size(), 1) << "a reload records nothing more";
}

// The reader follows one value, the lesson with the progress every screen shows for it: it is
// told when either moved, never of another lesson, and the progress it reads is the merged one.
TEST_F(ReaderFixture, TheReadingValueMergesThisLessonsLocalProgressAndHearsOfNoOther) {
    // The watched seconds come from the service's lesson and the completion later from the local
    // overlay, so the merged value can be told apart from either source.
    models::LessonDetail l = lessonWith(2);
    l.progress.watchedSeconds = 40;
    graph.api->answer(QStringLiteral("lesson"), l);
    QList<LessonReading> heard;
    core::Lifetime lifetime;
    state::follow(lifetime, *graph.container, lessonReadingProvider(5),
                  [&heard](const LessonReading& r) { heard << r; });
    graph.settle();
    ASSERT_FALSE(heard.isEmpty());
    ASSERT_NE(heard.last().lesson.valueOrNull(), nullptr);
    EXPECT_EQ(heard.last().progress.watchedSeconds, 40);
    // Loading may deliver several values, so later checks compare with this count instead of a
    // fixed number.
    const qsizetype loaded = heard.size();

    auto overlay = graph.container->notifierHandle(providers::progressOverlayProvider);
    models::LessonProgressUpdate other;
    other.completed = true;
    // Lesson 6 goes into the same overlay, so the overlay does change; the follower of lesson 5
    // must still hear nothing.
    test::runTask(overlay->save(6, other));
    graph.settle();
    EXPECT_EQ(heard.size(), loaded) << "another lesson's progress";

    models::LessonProgressUpdate done;
    done.completed = true;
    test::runTask(overlay->save(5, done));
    graph.settle();
    ASSERT_GT(heard.size(), loaded);
    EXPECT_TRUE(heard.last().progress.completed);
    // The update set only the completed flag; the merge is what turns this into 100 percent.
    EXPECT_EQ(heard.last().progress.progressPercent, 100);
    // Compares with the last value heard before the saves: the progress moved while the lesson
    // itself stayed equal.
    EXPECT_EQ(heard.last().lesson, heard[loaded - 1].lesson);
    // Ends the following while the list that the callback writes to still exists.
    lifetime.end();
}

// The progress shows nowhere on the reader: a change of it builds neither the pages nor the
// bar again (the pupil's focus and the video stay), yet finishing reads it.
TEST_F(ReaderFixture, AProgressChangeBuildsNothingAgainAndFinishingReadsIt) {
    // Page 1 is the last of two, so the next press below means finish.
    open(lessonWith(2), 1);
    frame(); // the opening record: a progress change already
    // Guarded pointers become null when their widget is deleted. A raw pointer could equal a
    // rebuilt widget that was given the same address, and the check would then pass wrongly.
    const QPointer<ui::StepPagerBar> bar = screen->pagerBar();
    const QPointer<ui::TabPager> pager = screen->pager();
    ASSERT_TRUE(bar && pager);
    auto overlay = graph.container->notifierHandle(providers::progressOverlayProvider);
    models::LessonProgressUpdate done;
    done.completed = true;
    test::runTask(overlay->save(5, done));
    graph.settle();
    EXPECT_EQ(screen->pagerBar(), bar.data());
    EXPECT_EQ(screen->pager(), pager.data());
    // Drops the call made by the opening record, so the final check sees only what finishing
    // sends.
    graph.api->calls.clear();
    pressNext(); // finish: the lesson counts as done already
    frame();
    EXPECT_TRUE(screen->endShown());
    EXPECT_TRUE(progressCalls().isEmpty());
}

// Two sections are pages 0 and 1, and finishing adds the end as page 2. The steps then go back and
// finish again to show that neither the page nor the record is added twice.
TEST_F(ReaderFixture, FinishAddsTheEndPageRecordsCompletionOnceAndNeverStoresTheEndPage) {
    open(lessonWith(2), 1);
    frame();
    graph.api->calls.clear();
    pressNext(); // finish
    frame();
    EXPECT_TRUE(screen->endShown());
    EXPECT_EQ(screen->page(), 2);
    // The end page is left out of the store, so the next opening lands on the last section read.
    EXPECT_EQ(stored(), 1);
    // Completion is sent without a percent, unlike the opening record, which sends a percent and
    // no completion.
    EXPECT_EQ(progressCalls(), QStringList{"saveLessonProgress(5,none,true)"});
    // The end page of the unit's last lesson closes the reader.
    EXPECT_EQ(nextLabel(), Tr::tr(u"common.close"));
    // The bar goes on counting sections: it shows index 1 although the reader is on page 2.
    EXPECT_EQ(bar().shownIndex, 1);

    QTest::mouseClick(screen->pagerBar(), Qt::LeftButton, {},
                      bar().previous.box.center().toPoint());
    graph.settle();
    EXPECT_EQ(screen->page(), 1);
    pressNext(); // finish again: straight to the end page, nothing recorded again
    EXPECT_EQ(screen->page(), 2);
    // Two sections and one end page; a second finish must not append another.
    EXPECT_EQ(screen->pageCount(), 3);
    EXPECT_EQ(progressCalls().size(), 1);
}

TEST_F(ReaderFixture, TheEndPageLeadsToTheNextLessonWhenThereIsOne) {
    models::LessonDetail l = lessonWith(1);
    l.next = models::LessonRef{6, 3, QStringLiteral("Joule's law")};
    open(l);
    // The only section is also the last, so a single press finishes the lesson.
    pressNext();
    frame();
    EXPECT_EQ(nextLabel(), Tr::tr(u"lesson.end.next"));
}

// Needs a real navigator, because the reader has to replace itself there instead of adding a page
// on top.
TEST_F(ReaderFixture, TheNextLessonTakesTheReadersPlace) {
    models::LessonDetail l = lessonWith(1);
    l.next = models::LessonRef{6, 3, QStringLiteral("Joule's law")};
    graph.api->answer(QStringLiteral("lesson"), l);
    features::installLessonRoutes(graph.context->routes);
    // A plain widget stands at the bottom as the unit page, so the depth is 1 before the push and
    // 2 with the reader.
    ui::PageNavigator navigator(
        *graph.context, nullptr,
        ui::AppPage{QStringLiteral("unit"), [](ui::ScreenContext&) { return new QWidget; }});
    navigator.resize(420, 800);
    navigator.show();
    navigator.push(ui::Routes::lesson(5));
    graph.settle();
    auto* reader = dynamic_cast<LessonScreen*>(navigator.topPage());
    ASSERT_NE(reader, nullptr);
    // Points the fixture at the navigator's page so that pressNext() works on it. It must not be
    // used after the last press, when another reader has taken its place.
    screen = reader;
    pressNext(); // finish
    frame();
    pressNext(); // the next lesson
    graph.settle();
    EXPECT_EQ(navigator.depth(), 2) << "back leaves the lessons at once";
    EXPECT_NE(navigator.topPage(), reader);
    EXPECT_NE(dynamic_cast<LessonScreen*>(navigator.topPage()), nullptr);
    // The service gives the same lesson whatever id is asked for, so the recorded call is what
    // shows that lesson 6 was requested.
    EXPECT_EQ(graph.api->calls.filter("lesson(6)").size(), 1);
}

// The limit itself does not count: 30 watched seconds start at 0 and 31 start at 31. A completed
// lesson starts from the beginning, however far it was watched.
TEST(LessonVideoStart, StartsPastThirtySecondsUnlessDone) {
    struct Case {
        qint64 watched;
        bool completed;
        qint64 start;
    };
    for (const Case c : {Case{30, false, 0}, Case{31, false, 31}, Case{200, true, 0}}) {
        models::LessonProgress p;
        p.watchedSeconds = c.watched;
        p.completed = c.completed;
        EXPECT_EQ(lessonVideoStart(p), c.start) << c.watched;
    }
}

TEST_F(ReaderFixture, TheShareTextNamesTheUnitWhenThereIsOne) {
    models::LessonDetail l = lessonWith(1);
    // Without a unit another text is chosen; the empty unit argument is harmless there and keeps
    // one set of arguments for both.
    l.unit.reset();
    open(l);
    EXPECT_EQ(screen->shareText(),
              Tr::tr(u"lesson.share.text_no_unit",
                     {{QStringLiteral("title"), l.title}, {QStringLiteral("unit"), QString()}}));
}

// --- End panel ------------------------------------------------------------------------------

TEST(LessonQuizMeta, CountsQuestionsAndRoundsTheLimitUpToMinutes) {
    struct Case {
        std::optional<qint64> limit;
        qint64 minutes; // 0: no minutes part
    };
    // No limit and a limit of 0 both leave the minutes out. 600 seconds give 10 minutes, and 90
    // seconds are 1.5 minutes, rounded up to 2.
    for (const Case c : {Case{std::nullopt, 0}, Case{0, 0}, Case{600, 10}, Case{90, 2}}) {
        models::QuizListItem q;
        q.questionsCount = 12;
        q.timeLimitSeconds = c.limit;
        const QString questions = Tr::trCount(u"questions", 12);
        const QString expected =
            c.minutes ? Tr::tr(u"lesson.quiz.meta",
                               {{QStringLiteral("questions"), questions},
                                {QStringLiteral("minutes"), Tr::trCount(u"minutes", c.minutes)}})
                      : questions;
        // The -1 tells a quiz without a limit from one with a limit of 0 in the failure message.
        EXPECT_EQ(lessonQuizMeta(q), expected) << c.limit.value_or(-1);
    }
}

TEST(LessonEndPanel, OffersOnlyWhatTheLessonHas) {
    models::LessonDetail bare = lessonWith(1);
    LessonEndPanel empty(bare, {});
    EXPECT_TRUE(empty.actionKeys().isEmpty());
    // With no actions the heading above them must go too, or it would stand over nothing.
    for (auto* t : empty.findChildren<ui::KitText*>())
        EXPECT_NE(t->text(), Tr::tr(u"lesson.end.next_steps"));

    models::LessonDetail rich = lessonWith(1);
    rich.summary = models::SummaryRefData{};
    rich.exercisesCount = 4;
    for (int i = 0; i < 3; ++i) {
        models::QuizListItem q;
        q.id = 30 + i;
        rich.quizzes << q;
    }
    rich.next = models::LessonRef{6, 3, QStringLiteral("Next")};
    models::ExperimentSummary e;
    e.slug = QStringLiteral("calorimetry");
    e.category = models::LabCategory::heat;
    rich.experiments << e;
    LessonEndPanel full(rich, {});
    // The comparison fixes the order as well as the choice. Three quizzes share the one "quiz"
    // key, while an experiment's key carries its slug.
    EXPECT_EQ(full.actionKeys(),
              (QStringList{"summary", "exercises", "quiz", "next", "experiment-calorimetry"}));
    auto* all = full.findChild<ui::KitButton*>(QStringLiteral("lesson-quiz-all"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), Tr::tr(u"lesson.quiz.all", {{QStringLiteral("n"), qint64(3)}}));

    // With a single quiz the quiz action already leads to it, so the button for all of them is not
    // built.
    rich.quizzes.resize(1);
    LessonEndPanel one(rich, {});
    EXPECT_EQ(one.findChild<ui::KitButton*>(QStringLiteral("lesson-quiz-all")), nullptr);
}

// --- Materials ------------------------------------------------------------------------------

models::LessonDocument document(qint64 id, std::optional<QDateTime> version,
                                bool downloadable = true) {
    // The update time serves as the document's version; a saved copy counts only for the version
    // it was made from.
    models::LessonDocument d;
    d.id = id;
    d.kind = QStringLiteral("laws");
    d.title = QStringLiteral("Document %1").arg(id);
    d.updatedAt = version;
    d.isDownloadable = downloadable;
    return d;
}

TEST(LessonMaterialsShows, APageOrADocument) {
    models::LessonDetail l = lessonWith(1);
    EXPECT_FALSE(LessonMaterials::showsFor(l));
    // An empty address counts as no page, the same as an absent one.
    l.htmlUrl = QString();
    EXPECT_FALSE(LessonMaterials::showsFor(l));
    l.htmlUrl = QStringLiteral("https://example.org/l.html");
    EXPECT_TRUE(LessonMaterials::showsFor(l));
    // Takes the page away again, so that the document alone decides the last case.
    l.htmlUrl.reset();
    l.documents << document(1, std::nullopt);
    EXPECT_TRUE(LessonMaterials::showsFor(l));
}

// Saved documents in a real manager over a store in memory.
struct MaterialsFixture : ::testing::Test {
    // The manager is built from the store, the folders, the vault and the clock, and the graph
    // from the manager. Members are initialised in declaration order, so this order has to be
    // kept.
    std::shared_ptr<test::RecordingLocalStore> files =
        std::make_shared<test::RecordingLocalStore>();
    QTemporaryDir root;
    core::AppDirs dirs{root.filePath(QStringLiteral("support")),
                       root.filePath(QStringLiteral("cache"))};
    core::OfflineVault vault;
    core::ManualClock savedAt;
    std::shared_ptr<data::DownloadManager> manager =
        std::make_shared<data::DownloadManager>(&savedAt, nullptr, dirs, *files, vault);
    StudyGraph graph{test::study::studyPupil(1),
                     models::AppConfigData{},
                     {providers::downloadManagerProvider.overrideWithValue(manager)}};
    QWidget window;
    QDateTime v1 = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

    // Saves a small file from memory under a key made of the kind, the id and the version. A copy
    // saved for one version is therefore not found when another is looked up.
    void save(qint64 id, const QDateTime& version) {
        auto downloads = graph.container->notifierHandle(providers::downloadsProvider);
        models::DownloadRequest request{
            models::DownloadRequest::keyFor(models::DownloadKind::lessonDocument, id, version),
            models::DownloadKind::lessonDocument, QStringLiteral("Document"),
            core::MemoryPdfSource{QByteArray(64, 'x'), "d.pdf"}};
        test::runTask(downloads->ensure(std::move(request)));
    }
    // The window's layout takes the materials over, so the returned pointer lives as long as the
    // window.
    LessonMaterials* build(QList<models::LessonDocument> docs) {
        models::LessonDetail l = lessonWith(1);
        l.documents = std::move(docs);
        auto* m = new LessonMaterials(*graph.context, l);
        auto* v = new QVBoxLayout(&window);
        v->addWidget(m);
        window.show();
        graph.settle();
        return m;
    }
};

TEST_F(MaterialsFixture, TheSavedPinFollowsTheVersion) {
    // All three get a copy of version v1, so the differences below come from the documents alone:
    // the first matches, the second was updated a day later, and the third may not be downloaded.
    for (qint64 id : {1, 2, 3})
        save(id, v1);
    auto* m = build({document(1, v1), document(2, v1.addDays(1)), document(3, v1, false)});
    EXPECT_TRUE(m->shownSaved(1));
    EXPECT_FALSE(m->shownSaved(2)) << "a newer version is published";
    EXPECT_FALSE(m->shownSaved(3)) << "not downloadable";
    EXPECT_NE(m->findChild<QWidget*>(QStringLiteral("lesson.document.1.saved")), nullptr);
}

// A language change reaches the page card in place: it reads its texts again and keeps the
// keyboard focus a pupil had put on it.
TEST_F(MaterialsFixture, ThePageCardFollowsTheLanguageAndKeepsTheFocus) {
    models::LessonDetail l = lessonWith(1);
    l.htmlUrl = QStringLiteral("https://example.org/lesson.html");
    l.documents = {document(1, v1)};
    auto* m = new LessonMaterials(*graph.context, l);
    auto* v = new QVBoxLayout(&window);
    v->addWidget(m);
    window.show();
    // A widget has keyboard focus only while its window is active, so the focus checks below
    // depend on this.
    window.activateWindow();
    graph.settle();
    // The pointer clears itself if the card is deleted, which is how a rebuild instead of an
    // update in place would show.
    QPointer<QWidget> card = m->findChild<QWidget*>(QStringLiteral("lesson.page"));
    ASSERT_NE(card, nullptr);
    card->setFocus(Qt::TabFocusReason);
    // Two changes in a row, so a card that follows only the first one is noticed.
    for (const char16_t* language : {u"fr", u"ar"}) {
        SCOPED_TRACE(QString::fromUtf16(language).toStdString());
        // Lasts for one round. The expected texts below are looked up inside it and so come out in
        // the same language as the card's.
        const l10n::ScopedLanguage scope(language);
        ui::broadcastLanguageChange();
        graph.settle();
        ASSERT_FALSE(card.isNull());
        EXPECT_TRUE(card->isVisible());
        EXPECT_TRUE(card->hasFocus());
        EXPECT_TRUE(card->accessibleName().startsWith(Tr::tr(u"lesson.page.title")))
            << card->accessibleName().toStdString();
        EXPECT_TRUE(card->accessibleName().contains(Tr::tr(u"lesson.page.subtitle")));
    }
}

// The row stays taken from the request until its viewer is closed, not just until the file
// arrives, so a second tap cannot stack another viewer.
TEST_F(MaterialsFixture, OneDocumentOpensAtATimeUntilItsViewerCloses) {
    graph.api->answer(QStringLiteral("lessonDocument"),
                      core::PdfSource(core::MemoryPdfSource{QByteArray("%PDF"), "d.pdf"}));
    LessonMaterials* m = nullptr;
    models::LessonDetail l = lessonWith(1);
    l.documents = {document(1, v1), document(2, v1)};
    // Uses the root navigator's key and a real page, so the viewer opens as a page of its own and
    // the depth shows it.
    ui::PageNavigator navigator(*graph.context, &ui::rootNavigatorKey(),
                                ui::AppPage{QStringLiteral("reader"), [&](ui::ScreenContext& c) {
                                                m = new LessonMaterials(c, l);
                                                return static_cast<QWidget*>(m);
                                            }});
    navigator.resize(420, 700);
    navigator.show();
    graph.settle();
    m->open(document(1, v1));
    graph.settle();
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(m->openingId(), 1) << "while its viewer is on screen";
    // Ignored while document 1 is open: the service has still been asked only once.
    m->open(document(2, v1));
    graph.settle();
    EXPECT_EQ(graph.api->calls.filter("lessonDocument(").size(), 1);
    // Closing the viewer is what frees the rows, so openingId() is empty again afterwards.
    navigator.pop();
    graph.settle();
    EXPECT_FALSE(m->openingId().has_value());
}

TEST_F(MaterialsFixture, AServiceFailureShowsItsTextAndFreesTheRows) {
    graph.api->failures.insert(QStringLiteral("lessonDocument"),
                               core::ApiException(core::ApiErrorCode::network));
    auto* m = build({document(1, v1)});
    m->open(document(1, v1));
    graph.settle();
    // A failed request opens no viewer whose closing could free the rows, so the failure itself
    // has to do it.
    EXPECT_FALSE(m->openingId().has_value());
    auto* host = ui::SnackBarHost::existing(m);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->currentText(),
              l10n::errorText(core::ApiException(core::ApiErrorCode::network)));
}

// --- Menu -----------------------------------------------------------------------------------

struct MenuFixture : ::testing::Test {
    StudyGraph graph;
    QWidget window;

    LessonMenu* build() {
        auto* menu =
            new LessonMenu(*graph.container, 5, QStringLiteral("Ohm"), QStringLiteral("the text"));
        auto* v = new QVBoxLayout(&window);
        v->addWidget(menu);
        window.show();
        graph.settle();
        return menu;
    }
    // Gives an empty text when no message host exists, so a test fails on the comparison instead
    // of on a null pointer.
    QString snack(QWidget* w) const {
        auto* host = ui::SnackBarHost::existing(w);
        return host ? host->currentText() : QString();
    }
};

TEST_F(MenuFixture, SavingConfirmsAndTheMenuThenOffersRemoval) {
    graph.api->answer(QStringLiteral("favorites"), QList<models::FavoriteItem>{});
    auto* menu = build();
    (void)graph.container->read(providers::favoritesProvider);
    // The favourites have to be loaded before the menu is opened, so that its first entry rests on
    // the empty list and offers to save.
    graph.settle();
    menu->click();
    ASSERT_NE(menu->menu(), nullptr);
    EXPECT_EQ(menu->menu()->text(0), Tr::tr(u"lesson.menu.save"));
    menu->menu()->close();
    graph.settle();
    // Called directly instead of through the menu entry, so this tests the saving and its message,
    // not the click.
    menu->toggleFavorite();
    graph.settle();
    EXPECT_TRUE(menu->favorite());
    EXPECT_EQ(snack(menu), Tr::tr(u"lesson.menu.saved"));
    // Opens the menu again, since its entry texts are chosen from the favourite state at that
    // time.
    menu->click();
    ASSERT_NE(menu->menu(), nullptr);
    EXPECT_EQ(menu->menu()->text(0), Tr::tr(u"lesson.menu.remove"));
    menu->menu()->close();
}

TEST_F(MenuFixture, AFailedSaveShowsTheServiceText) {
    graph.api->answer(QStringLiteral("favorites"), QList<models::FavoriteItem>{});
    graph.api->failures.insert(QStringLiteral("addFavorite"),
                               core::ApiException(core::ApiErrorCode::serverError));
    auto* menu = build();
    (void)graph.container->read(providers::favoritesProvider);
    graph.settle();
    menu->toggleFavorite();
    graph.settle();
    // Whatever was shown while the request ran, a refused save must end with the lesson not marked
    // as a favourite.
    EXPECT_FALSE(menu->favorite());
    EXPECT_EQ(snack(menu), l10n::errorText(core::ApiException(core::ApiErrorCode::serverError)));
}

// Shared between the test and the share function, so setting fail after the menu is built still
// affects the next share.
struct Shares {
    QStringList sent;
    bool fail = false;
};

// The texts are taken by value because a coroutine keeps its parameters in its own frame;
// references could end before the task does.
QCoro::Task<void> recordShare(std::shared_ptr<Shares> shares, QString text, QString subject) {
    // Recorded before the failure is raised, so a failed share also appears in the list.
    shares->sent << text << subject;
    if (shares->fail)
        throw std::runtime_error("no share sheet");
    // Makes this a coroutine even without an await, so the exception above travels inside the task
    // and is met where the task is awaited.
    co_return;
}

TEST(LessonMenuShare, SendsTheTextWithTheTitleAndAFailureSaysSo) {
    auto shares = std::make_shared<Shares>();
    StudyGraph graph(
        test::study::studyPupil(1), models::AppConfigData{},
        {lessonShareProvider.overrideWithValue(LessonShare([shares](QString text, QString subject) {
            return recordShare(shares, std::move(text), std::move(subject));
        }))});
    QWidget window;
    auto* menu =
        new LessonMenu(*graph.container, 5, QStringLiteral("Ohm"), QStringLiteral("the text"));
    auto* v = new QVBoxLayout(&window);
    v->addWidget(menu);
    window.show();
    menu->share();
    graph.settle();
    // The text goes first and the lesson's title follows as the subject.
    EXPECT_EQ(shares->sent, (QStringList{"the text", "Ohm"}));
    // The same menu now meets a failing share, which must end in a message and not in an escaped
    // exception.
    shares->fail = true;
    menu->share();
    graph.settle();
    auto* host = ui::SnackBarHost::existing(menu);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->currentText(), Tr::tr(u"lesson.menu.share_failed"));
}

} // namespace
} // namespace orva::features::lesson
