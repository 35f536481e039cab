// The library as the pupil uses it: its cards, the continue tab over the overview and the
// year, the saved tab's sections and undo, the downloads tab's swipes, and the delete-all
// control of the screen.
#include "../shell/study_graph.h"

#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/offline_vault.h"
#include "data/download_manager.h"
#include "features/library/continue_tab.h"
#include "features/library/downloads_tab.h"
#include "features/library/library_cards.h"
#include "features/library/library_screen.h"
#include "features/library/saved_tab.h"
#include "l10n/tr.h"
#include "providers/downloads_notifier.h"
#include "providers/favorites_notifier.h"
#include "providers/library_providers.h"
#include "providers/recording_local_store.h"
#include "providers/review_marks_notifier.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/list_card.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/swipe_row.h"
#include "ui/widgets/tab_pager.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orva::features::library {
namespace {

using l10n::Tr;
using models::FavoriteType;
using test::study::StudyGraph;
using test::study::studyPupil;

// Swipes and tab slides land at once.
struct Instant {
    // The setting is static and so holds for the whole process. The destructor sets it to false
    // instead of restoring an earlier value, so two of these must not overlap: the end of one
    // would bring the motion back for the other.
    Instant() { ui::AppMotion::setPlatformReduced(true); }
    ~Instant() { ui::AppMotion::setPlatformReduced(false); }
};

// Gives review marks distinct, ordered times that don't depend on the real clock; a higher number
// is a later mark.
QDateTime minute(int m) {
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + m * 60, Qt::UTC);
}

models::ContinueLearning lessonOf(qint64 id) {
    models::ContinueLearning l;
    l.lessonId = id;
    l.title = QStringLiteral("Lesson %1").arg(id);
    l.unitTitle = QStringLiteral("Unit");
    l.progressPercent = 40;
    return l;
}

// The id is used as the number and in the title too, so a row for id 3 speaks "Unit 3" twice, once
// for each.
models::UnitSummary unitOf(qint64 id, qint64 lessons, qint64 percent) {
    models::UnitSummary u;
    u.id = id;
    u.number = id;
    u.title = QStringLiteral("Unit %1").arg(id);
    u.lessonsCount = lessons;
    u.progressPercent = percent;
    return u;
}

models::FavoriteItem favoriteOf(FavoriteType type, qint64 id, const char* title) {
    models::FavoriteItem f;
    f.type = type;
    f.id = id;
    f.title = QString::fromLatin1(title);
    f.subtitle = QStringLiteral("details");
    return f;
}

// A signed-in pupil of year 1; the saved documents live in a store whose writes can fail.
struct LibraryGraph {
    // The order of the members matters. The manager is given the clock, the directories, the store
    // and the vault, the graph is given the manager, and the navigator is built on the graph's
    // context. Destruction runs the other way, so the widgets go before the providers, and the
    // manager before what it was built with.
    std::shared_ptr<test::RecordingLocalStore> files =
        std::make_shared<test::RecordingLocalStore>();
    QTemporaryDir root;
    core::AppDirs dirs{root.filePath(QStringLiteral("support")),
                       root.filePath(QStringLiteral("cache"))};
    core::OfflineVault vault;
    // Stands still except when save() advances it, so the age of a document depends on the order
    // of the calls and not on how fast the test runs.
    core::ManualClock savedAt;
    std::shared_ptr<data::DownloadManager> manager =
        std::make_shared<data::DownloadManager>(&savedAt, nullptr, dirs, *files, vault);
    StudyGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;

    // The override puts this struct's manager behind the downloads provider. What the tabs save or
    // delete then goes through `files`, where a test can make writes fail or hold them back.
    explicit LibraryGraph(models::AppUser user = studyPupil(1))
        : graph(std::move(user), models::AppConfigData{},
                {providers::downloadManagerProvider.overrideWithValue(manager)}) {}

    // Saves a document; each one later than the one before.
    void save(const char* key, const char* title, qint64 bytes = 2048) {
        // Without this step two documents would carry the same time, and the newest-first order
        // would have nothing to go by.
        savedAt.advance(std::chrono::minutes(1));
        auto downloads = graph.container->notifierHandle(providers::downloadsProvider);
        models::DownloadRequest request{QString::fromLatin1(key), models::DownloadKind::summary,
                                        QString::fromLatin1(title),
                                        core::MemoryPdfSource{QByteArray(bytes, 'x'), "d.pdf"}};
        // Runs the save to its end before returning, so a tab opened afterwards finds the
        // document. The bytes come from memory and are just a run of the letter x, so nothing is
        // fetched.
        test::runTask(downloads->ensure(std::move(request)));
    }

    // Shows W as the only page of a new navigator and returns it once the graph has settled. The
    // builder writes into the local `screen` by reference, so the page has to be built before this
    // function returns. The pointer is good only as long as the navigator keeps the page, and a
    // second call replaces the navigator. Answers and failures that the first read should meet
    // must be set before the call.
    template <class W> W* open(QSize size = QSize(420, 760)) {
        W* screen = nullptr;
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("library"), [&screen](ui::ScreenContext& c) {
                            screen = new W(c);
                            return static_cast<QWidget*>(screen);
                        }});
        navigator->resize(size);
        navigator->show();
        settle();
        return screen;
    }
    void settle() { graph.settle(); }
    // No host yet and a host without text both give an empty string, so a test can check that
    // nothing was announced without caring which it was.
    QString snack() const {
        auto* host = ui::SnackBarHost::existing(navigator.get());
        return host ? host->currentText() : QString();
    }
    // The action is painted by the host and is no widget of its own, so the bar is laid out here
    // again from the same size, text, direction and theme to find where to click. The label must
    // be the one on show, since it takes part in the layout; this helper therefore works only for
    // bars that offer an undo.
    void pressSnackAction() {
        auto* host = ui::SnackBarHost::existing(navigator.get());
        ASSERT_NE(host, nullptr);
        QWidget* window = navigator->window();
        const ui::SnackBarState bar = ui::layoutSnackBar(
            QSizeF(window->size()), host->currentText(), window->layoutDirection(), 0,
            ui::themeOf(window), Tr::tr(u"library.saved.undo"));
        // The rectangle was computed for the window's size and is used in the host's own
        // coordinates, which agree as long as the host covers the window.
        QTest::mouseClick(host, Qt::LeftButton, {}, bar.actionRect.center().toPoint());
        settle();
    }
};

// The click is sent straight to the widget, whatever may lie over it. On null the ASSERT leaves
// only this helper and marks the test as failed; the calling test runs on.
void tap(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Drags a row sideways by `dx` with the left button held.
void drag(QWidget* w, int dx) {
    const QPoint from = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // Four equal steps: a `dx` of -400 moves to -100, -200, -300 and -400. Several moves let the
    // receiver see the drag grow before the release.
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = from + QPoint(dx * step / 4, 0);
        // Built by hand so that the move reports the left button as held in its buttons, while its
        // own button is none, as in a real drag.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// Toward the reading start: to the left in a left-to-right layout.
void swipeAway(ui::SwipeRow* row) {
    // The events go to the row's child, as they would under a real pointer. The distance is the
    // row's full width, so the swipe is past any threshold that is a share of the width.
    ASSERT_NE(row, nullptr);
    drag(row->child(), row->layoutDirection() == Qt::LeftToRight ? -row->width() : row->width());
}

// Lists names in the order of the object tree, so a test that compares them also checks the order
// of the siblings. isVisibleTo asks whether a widget would show if `root` did, which leaves out
// hidden widgets but not those of a page that is itself out of sight.
template <class W> QStringList namesOf(QWidget* root) {
    QStringList out;
    for (W* w : root->findChildren<W*>())
        if (w->isVisibleTo(root))
            out << w->objectName();
    return out;
}

// The widget of that name in the tab's current view (a view being replaced may linger).
template <class Tab> QWidget* shown(Tab* tab, const char* name) {
    QWidget* view = tab->content()->current();
    if (!view)
        return nullptr;
    // findChild looks only at descendants, so the view itself is compared first; an empty state
    // may be the whole view.
    if (view->objectName() == QLatin1String(name))
        return view;
    return view->findChild<QWidget*>(QString::fromLatin1(name));
}

// --- Cards --------------------------------------------------------------------------------

TEST(LibraryCards, SummaryBoundsHeadingsAndFigures) {
    const l10n::ScopedLanguage english(u"en");
    models::LibraryStats stats;
    stats.lessonsTotal = 10;
    stats.lessonsCompleted = 14;
    stats.streak.current = -2;
    {
        // Texts of spaces alone count as missing: the heading falls back to the general title and
        // the second line isn't made at all.
        ProgressSummaryCard card(stats, QStringLiteral("   "), QStringLiteral("  "));
        EXPECT_EQ(card.heading(), Tr::tr(u"library.progress.title"));
        EXPECT_EQ(card.subHeading(), nullptr);
        ASSERT_NE(card.bar(), nullptr);
        EXPECT_EQ(card.barSpoken(), QStringLiteral("10 of 10 lessons completed"));
        EXPECT_EQ(card.figures()[1]->value(), Tr::tr(u"library.stats.none"));
        EXPECT_EQ(card.figures()[1]->spoken(), QStringLiteral("Average: No average yet"));
        EXPECT_EQ(card.figures()[3]->value(), QStringLiteral("0"));
        EXPECT_EQ(card.figures()[3]->spoken(),
                  Tr::tr(u"widgets.streak.semantics",
                         {{QStringLiteral("days"), Tr::trCount(u"days", 0)}}));
    }
    // The second round goes below the range and adds what the first left out: 76.6 rounds to
    // "77%", the spaces round the heading are trimmed, and the best streak of 8 is spoken beside
    // the current 3.
    stats.lessonsCompleted = -3;
    stats.averagePercent = 76.6;
    stats.streak = {3, 8, {}};
    {
        ProgressSummaryCard card(stats, QStringLiteral(" Year 2 "), QStringLiteral("Sciences"));
        EXPECT_EQ(card.heading(), QStringLiteral("Year 2"));
        EXPECT_EQ(card.subHeading()->text(), QStringLiteral("Sciences"));
        EXPECT_EQ(card.barSpoken(), QStringLiteral("0 of 10 lessons completed"));
        EXPECT_EQ(card.figures()[1]->value(), QStringLiteral("77%"));
        EXPECT_TRUE(card.figures()[3]->spoken().contains(
            Tr::tr(u"widgets.streak.best", {{QStringLiteral("days"), Tr::trCount(u"days", 8)}})));
    }
    // A total of zero or less leaves nothing to divide by, so the card shows a line of text in
    // place of the bar.
    for (qint64 total : {0, -4}) {
        stats.lessonsTotal = total;
        ProgressSummaryCard card(stats, std::nullopt, std::nullopt);
        EXPECT_EQ(card.bar(), nullptr);
        ASSERT_NE(card.noLessons(), nullptr);
        EXPECT_EQ(card.noLessons()->text(), Tr::tr(u"library.progress.none"));
    }
}

TEST(LibraryCards, ResumeCardAndUnitRows) {
    const l10n::ScopedLanguage english(u"en");
    StudyGraph graph;
    // Both ends of the range are worth a look: 0 must still show as "0%" and not as a missing
    // value. The blank unit title has to drop its line here too.
    for (const auto& [percent, text] : {std::pair{0, "0%"}, std::pair{100, "100%"}}) {
        auto lesson = lessonOf(1);
        lesson.unitTitle = QStringLiteral("  ");
        lesson.progressPercent = percent;
        ResumeCard card(*graph.context, lesson, [] {});
        EXPECT_EQ(card.unitLine(), nullptr);
        EXPECT_EQ(card.percent()->text(), QString::fromLatin1(text));
        EXPECT_EQ(card.card()->accessibleName(),
                  ui::cardSemantics({lesson.title, Tr::tr(u"library.continue.progress",
                                                          {{QStringLiteral("p"), percent}})}));
        EXPECT_NE(card.thumb(), nullptr); // the play glyph stands in for a missing poster
    }
    int opened = 0;
    const auto onOpen = [&](const models::UnitSummary&) { ++opened; };
    // A unit without lessons is announced as coming soon, and the 50 percent it carries must not
    // show anywhere. The row has no parent, so the unique_ptr owns it.
    std::unique_ptr<ui::ListCardRow> soon(makeUnitProgressRow(unitOf(2, 0, 50), onOpen));
    EXPECT_EQ(soon->value()->text(), Tr::tr(u"library.units.soon"));
    EXPECT_TRUE(soon->value()->muted());
    EXPECT_FALSE(soon->tappable());
    EXPECT_EQ(soon->chevron(), nullptr);
    EXPECT_FALSE(static_cast<ui::UnitNumberSquare*>(soon->leading())->isOpen());
    EXPECT_EQ(soon->findChild<ui::ThinProgress*>(), nullptr);
    // The callback counts taps, and this one must not reach it. The counter is shared with the
    // rows below, so the 2 at the end also shows that each open row answered exactly once.
    tap(soon.get());
    EXPECT_EQ(opened, 0);
    // Progress is held between 0 and 100, in the text and in what is spoken: 130 becomes "100%"
    // and -5 becomes "0%".
    for (const auto& [percent, text] : {std::pair{130, "100%"}, std::pair{-5, "0%"}}) {
        std::unique_ptr<ui::ListCardRow> row(makeUnitProgressRow(unitOf(3, 4, percent), onOpen));
        EXPECT_EQ(row->value()->text(), QString::fromLatin1(text));
        EXPECT_EQ(row->accessibleName(), QStringLiteral("Unit 3, Unit 3, ") + text);
        tap(row.get());
    }
    EXPECT_EQ(opened, 2);
}

// --- Continue tab -------------------------------------------------------------------------

TEST(ContinueTab, ShowsAtMostThreeLessonsAndTheHistoryOnlyWithAttempts) {
    const struct {
        const char* name;
        int lessons;
        bool attempts, runs;
    } cases[] = {{"four lessons, attempts only", 4, true, false},
                 {"none, runs only", 0, false, true},
                 {"nothing at all", 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new graph for each case, so neither cached data nor an open route carries over to the
        // next.
        LibraryGraph g;
        models::LibraryData data;
        for (int i = 0; i < c.lessons; ++i)
            data.continueLearning << lessonOf(i + 1);
        if (c.attempts) {
            models::QuizAttemptSummary a;
            a.id = 5;
            a.quizId = 2;
            a.title = QStringLiteral("Quiz");
            data.recentAttempts << a;
        }
        if (c.runs) {
            models::LabRunSummary r;
            r.slug = QStringLiteral("lens");
            data.labRuns << r;
        }
        // Set before the tab is opened, because the opening is what reads it.
        g.graph.api->answer(QStringLiteral("library"), data);
        auto* tab = g.open<ContinueTab>();
        QWidget* list = tab->content()->current();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->findChildren<ResumeCard*>().size(), std::min(c.lessons, 3));
        EXPECT_EQ(list->findChild<QWidget*>(QStringLiteral("library.continue.title")) != nullptr,
                  c.lessons > 0);
        auto* header =
            list->findChild<ui::SectionHeader*>(QStringLiteral("library.activity.title"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->action() != nullptr, c.attempts);
        EXPECT_EQ(list->findChild<QWidget*>(QStringLiteral("library.activity.empty")) != nullptr,
                  !c.attempts && !c.runs);
        if (c.attempts) {
            // The action is known to exist here, since only a case with attempts gets this far.
            // The last route name then tells which page was pushed on top.
            tap(header->action());
            g.settle();
            EXPECT_EQ(g.navigator->routeNames().constLast(), QStringLiteral("quiz-history"));
        }
    }
}

TEST(ContinueTab, TheUnitsFollowTheYearAndItsFailure) {
    {
        SCOPED_TRACE("no school year");
        // A pupil without a year has nothing to ask for: the section is left out and the year is
        // not requested even once.
        LibraryGraph g(studyPupil(std::nullopt));
        auto* tab = g.open<ContinueTab>();
        EXPECT_EQ(shown(tab, "library.units.title"), nullptr);
        EXPECT_EQ(g.graph.calls(QStringLiteral("year")), 0);
    }
    LibraryGraph g;
    models::YearDetail year;
    year.year = test::study::schoolYear(1, "Year one");
    g.graph.api->answer(QStringLiteral("year"), year);
    // The failure takes precedence over the answer set just above, so clearing it later is enough
    // for the same request to succeed.
    g.graph.api->failures.insert(QStringLiteral("year"),
                                 core::ApiException(core::ApiErrorCode::network));
    auto* tab = g.open<ContinueTab>();
    auto* retry = qobject_cast<ui::KitButton*>(shown(tab, "library-section-retry"));
    ASSERT_NE(retry, nullptr);
    // The profile has no year reference: the heading waits for the loaded year.
    EXPECT_EQ(tab->content()->current()->findChild<ProgressSummaryCard*>()->heading(),
              Tr::tr(u"library.progress.title"));

    // With the failure gone, the retry reads the year. It has a name but no units, so the section
    // turns to its empty text and the summary card takes "Year one" as its heading.
    g.graph.api->failures.clear();
    tap(retry);
    g.settle();
    EXPECT_NE(shown(tab, "library.units.empty"), nullptr);
    EXPECT_EQ(tab->content()->current()->findChild<ProgressSummaryCard*>()->heading(),
              QStringLiteral("Year one"));

    // Every reload of the overview reads the year again, a failed one too.
    const int years = g.graph.calls(QStringLiteral("year"));
    // Now the overview fails while the year would succeed. The count of year requests must still
    // go up by exactly one, and the whole tab turns to its error view.
    g.graph.api->failures.insert(QStringLiteral("library"),
                                 core::ApiException(core::ApiErrorCode::network));
    test::runTask(g.graph.container->reload(providers::libraryProvider));
    g.settle();
    EXPECT_EQ(g.graph.calls(QStringLiteral("year")), years + 1);
    EXPECT_EQ(tab->content()->kind(), ui::AsyncViewKind::error);
}

// The page must offer a refresher even if its content doesn't fill the view. The refresh is
// started by a direct call, so this checks the reading and not the gesture: one pull, one more
// request.
TEST(ContinueTab, AShortListCanBePulled) {
    LibraryGraph g;
    auto* tab = g.open<ContinueTab>();
    const int before = g.graph.calls(QStringLiteral("library"));
    ASSERT_NE(tab->page()->refresher(), nullptr);
    test::runTask(tab->refresh());
    g.settle();
    EXPECT_EQ(g.graph.calls(QStringLiteral("library")), before + 1);
}

// --- Saved tab ----------------------------------------------------------------------------

TEST(SavedTab, SectionsInTypeOrderAndTheEmptyState) {
    {
        LibraryGraph g;
        auto* tab = g.open<SavedTab>();
        EXPECT_NE(shown(tab, "library-saved-empty"), nullptr);
        EXPECT_NE(tab->page()->refresher(), nullptr);
    }
    // The exam is listed before the lesson in the answer, yet the lesson's section comes first:
    // the order of the sections follows the type and not the arrival.
    LibraryGraph g;
    g.graph.api->answer(QStringLiteral("favorites"),
                        QList<models::FavoriteItem>{favoriteOf(FavoriteType::exam, 3, "Exam"),
                                                    favoriteOf(FavoriteType::lesson, 4, "Lesson")});
    auto* tab = g.open<SavedTab>();
    EXPECT_EQ(namesOf<ui::SectionHeader>(tab->content()->current()),
              (QStringList{"library.saved.section.lesson", "library.saved.section.exam"}));
}

TEST(SavedTab, RemoveThenUndoAndUndoAfterReAddingElsewhere) {
    Instant instant;
    const l10n::ScopedLanguage english(u"en");
    LibraryGraph g;
    const QList<models::FavoriteItem> list{favoriteOf(FavoriteType::lesson, 4, "Ohm"),
                                           favoriteOf(FavoriteType::lesson, 5, "Joule")};
    g.graph.api->answer(QStringLiteral("favorites"), list);
    auto* tab = g.open<SavedTab>();
    // The removal goes out with the swipe and does not wait for the snack bar to close, so the
    // undo has to add the favourite again instead of calling the removal off.
    swipeAway(tab->row(QStringLiteral("saved-lesson-5")));
    g.settle();
    EXPECT_EQ(tab->row(QStringLiteral("saved-lesson-5")), nullptr);
    EXPECT_EQ(g.graph.calls(QStringLiteral("removeFavorite")), 1);
    EXPECT_EQ(g.snack(), Tr::tr(u"library.saved.removed"));

    // Added again from another screen: undo leaves it and asks nothing.
    auto favorites = g.graph.container->notifierHandle(providers::favoritesProvider);
    // The lesson was just removed, so this toggle adds it. That is itself an addFavorite request,
    // which is why the count is taken only after it.
    test::runTask(favorites->toggle(FavoriteType::lesson, 5));
    g.settle();
    const int adds = g.graph.calls(QStringLiteral("addFavorite"));
    // The bar still belongs to the first removal. Its undo finds the lesson already saved and must
    // send nothing, as a second toggle would remove it again.
    g.pressSnackAction();
    EXPECT_EQ(g.graph.calls(QStringLiteral("addFavorite")), adds);
    EXPECT_TRUE(favorites->isFavorite(FavoriteType::lesson, 5));

    // Removed again, then undone: back with the list read again.
    swipeAway(tab->row(QStringLiteral("saved-lesson-5")));
    g.settle();
    // Taken after the removal has settled, so that the one extra read below can only come from the
    // undo.
    const int reads = g.graph.calls(QStringLiteral("favorites"));
    g.pressSnackAction();
    EXPECT_EQ(g.graph.calls(QStringLiteral("addFavorite")), adds + 1);
    EXPECT_EQ(g.graph.calls(QStringLiteral("favorites")), reads + 1);
    EXPECT_NE(tab->row(QStringLiteral("saved-lesson-5")), nullptr);
}

// The marks are made one minute apart, so the newest, of lesson 12, stands first. The middle one
// is removed because only there does a wrong place after the undo show on either side.
TEST(SavedTab, AMarkReturnsToItsPlaceAndReadsItsSection) {
    Instant instant;
    const l10n::ScopedLanguage english(u"en");
    LibraryGraph g;
    auto marks = g.graph.container->notifierHandle(providers::reviewMarksProvider);
    for (int i = 0; i < 3; ++i) {
        providers::ReviewMark m;
        m.lessonId = 10 + i;
        m.sectionIndex = 0;
        m.lessonTitle = QStringLiteral("Lesson %1").arg(i);
        // The middle mark has a blank section title. Its row then names the section by number,
        // counted from one, so index 0 is spoken as "Section 1".
        m.sectionTitle = i == 1 ? QStringLiteral("  ") : QStringLiteral("Part %1").arg(i);
        m.markedAt = minute(i);
        test::runTask(marks->toggle(m));
    }
    auto* tab = g.open<SavedTab>();
    const QStringList order = namesOf<ui::SwipeRow>(tab->content()->current());
    EXPECT_EQ(order, (QStringList{"review-mark-12-0", "review-mark-11-0", "review-mark-10-0"}));
    auto* blank = tab->row(QStringLiteral("review-mark-11-0"));
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->child()->accessibleName().startsWith(QStringLiteral("Lesson 1")));
    EXPECT_TRUE(blank->child()->accessibleName().contains(QStringLiteral("Section 1")));

    swipeAway(blank);
    g.settle();
    EXPECT_FALSE(marks->isMarked(11, 0));
    // The undo must bring back the mark with its old time. With the present time it would be the
    // newest and land at the top instead of in the middle.
    g.pressSnackAction();
    EXPECT_EQ(namesOf<ui::SwipeRow>(tab->content()->current()), order);
}

// Counts the rows the saved list was ever given, by name, the deleted ones too.
class RowCensus : public QObject {
public:
    // Installed on the application, the filter sees the events of each object in this thread. The
    // census has to exist before the tab is opened, or the first rows are missed.
    RowCensus() { qApp->installEventFilter(this); }
    ~RowCensus() override { qApp->removeEventFilter(this); }

    // Rows whose name starts with `prefix` ("saved-", "review-mark-", or a whole name).
    int built(const QString& prefix) const {
        int n = 0;
        for (const Entry& e : m_entries) {
            // The name is looked up when asked and not when the child arrives, as a widget is
            // often named only after it got its parent. Once the child is gone the QPointer is
            // null and the name saved at its end is used.
            const QString name = e.child ? e.child->objectName() : *e.lastName;
            n += name.startsWith(prefix);
        }
        return n;
    }
    // Section headers and other children of the list are recorded too but have neither prefix, so
    // they don't count here. A row that was built twice counts twice.
    int rows() const {
        return built(QStringLiteral("saved-")) + built(QStringLiteral("review-mark-"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The list is known by its object name alone, so it must be named before its rows are
        // added; children added earlier would go unnoticed.
        if (event->type() == QEvent::ChildAdded &&
            watched->objectName() == QLatin1String("library-saved-list")) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // Shared between the entry and the lambda, because the vector moves its entries when
            // it grows and a pointer into one would go stale. QObject sends destroyed() while its
            // name can still be read.
            auto lastName = std::make_shared<QString>();
            connect(child, &QObject::destroyed, this,
                    [lastName](QObject* gone) { *lastName = gone->objectName(); });
            m_entries.push_back({child, lastName});
        }
        // The census only watches; true would keep the event from the list itself.
        return false;
    }

private:
    struct Entry {
        QPointer<QObject> child;
        std::shared_ptr<QString> lastName;
    };
    std::vector<Entry> m_entries;
};

// The names of the rows whose cards the Tab key visits, in its order.
QStringList tabOrderOf(ui::SwipeRow* first) {
    // The focus chain is a ring, so the walk starts at the first row's card and ends on coming
    // back to it. `first` must not be null. Widgets that are not the card of a row, or that Tab
    // doesn't stop at, are passed over.
    QStringList out;
    QWidget* w = first->child();
    do {
        if (auto* row = qobject_cast<ui::SwipeRow*>(w->parentWidget());
            row && row->child() == w && (w->focusPolicy() & Qt::TabFocus))
            out << row->objectName();
        w = w->nextInFocusChain();
    } while (w != first->child());
    return out;
}

// Six rows, three favourites and three marks, are few enough to be built all at once. Each of the
// three rounds then removes one row and undoes it, and looks at what was built in between.
TEST(SavedTab, RowsAreBuiltOnceAndAnUndoBuildsOnlyItsOwn) {
    Instant instant;
    LibraryGraph g;
    g.graph.api->answer(QStringLiteral("favorites"),
                        QList<models::FavoriteItem>{favoriteOf(FavoriteType::lesson, 4, "Ohm"),
                                                    favoriteOf(FavoriteType::lesson, 5, "Joule"),
                                                    favoriteOf(FavoriteType::exam, 3, "Exam")});
    auto marks = g.graph.container->notifierHandle(providers::reviewMarksProvider);
    for (int i = 0; i < 3; ++i) {
        providers::ReviewMark m;
        m.lessonId = 10 + i;
        m.lessonTitle = QStringLiteral("Lesson %1").arg(i);
        m.sectionTitle = QStringLiteral("Part %1").arg(i);
        m.markedAt = minute(i);
        test::runTask(marks->toggle(m));
    }
    // Has to come before open(), which builds the first rows.
    RowCensus census;
    auto* tab = g.open<SavedTab>();
    const QStringList order = namesOf<ui::SwipeRow>(tab->content()->current());
    ASSERT_EQ(order.size(), 6);
    EXPECT_EQ(census.rows(), 6) << "the opening builds the list once";

    // Each removal and its undo: the other rows stay the very widgets they were, and the one
    // that comes back stands in its place, for the eye, screen readers and the Tab key.
    for (const char* name : {"saved-lesson-5", "review-mark-11-0", "review-mark-12-0"}) {
        SCOPED_TRACE(name);
        const QString key = QString::fromLatin1(name);
        // QPointers turn null if a row is deleted, so a new widget at the same address can't pass
        // for the old one.
        QHash<QString, QPointer<ui::SwipeRow>> before;
        for (const QString& other : order)
            before.insert(other, tab->row(other));
        const int rows = census.rows(), own = census.built(key);
        swipeAway(tab->row(key));
        g.settle();
        EXPECT_EQ(tab->row(key), nullptr);
        g.pressSnackAction();
        ASSERT_NE(tab->row(key), nullptr);
        EXPECT_GT(census.built(key), own);
        // The two differences are equal only if each row built since then carries this one name.
        // If a neighbour were built again, the left side would be larger.
        EXPECT_EQ(census.rows() - rows, census.built(key) - own) << "only its own row is built";
        for (const QString& other : order) {
            if (other != key) {
                // The null check matters: without it a row that is gone both in the map and in the
                // tab would compare as equal.
                EXPECT_TRUE(before[other] && tab->row(other) == before[other])
                    << other.toStdString();
            }
        }
        EXPECT_EQ(namesOf<ui::SwipeRow>(tab->content()->current()), order);
        // Qt puts a new widget at the end of the focus chain, so a row that came back would be
        // visited last if it were not moved to its place there as well.
        EXPECT_EQ(tabOrderOf(tab->row(order.first())), order);
    }
}

// A pupil with `n` saved lessons and `n` marked sections; the rows' names in the list's order.
struct LongSavedList {
    LibraryGraph g;
    QStringList order;

    // The marks come first and run from the newest to the oldest, then the lessons in the order of
    // the answer. For n = 2 that gives review-mark-101-0, review-mark-100-0, saved-lesson-1,
    // saved-lesson-2. The tests find rows by their index in `order`, so it must agree with what
    // the tab lists.
    explicit LongSavedList(int n) {
        QList<models::FavoriteItem> lessons;
        for (int i = 0; i < n; ++i)
            lessons << favoriteOf(FavoriteType::lesson, 1 + i, "Lesson");
        g.graph.api->answer(QStringLiteral("favorites"), lessons);
        auto marks = g.graph.container->notifierHandle(providers::reviewMarksProvider);
        for (int i = 0; i < n; ++i)
            test::runTask(marks->toggle(markOf(i)));
        for (int i = n - 1; i >= 0; --i) // newest first
            order << QStringLiteral("review-mark-%1-0").arg(100 + i);
        for (int i = 0; i < n; ++i)
            order << QStringLiteral("saved-lesson-%1").arg(1 + i);
    }
    // Gives the same mark for the same number each time, so that a test can toggle a mark off and
    // on again with two equal calls.
    static providers::ReviewMark markOf(int i) {
        providers::ReviewMark m;
        m.lessonId = 100 + i;
        m.lessonTitle = QStringLiteral("Lesson %1").arg(i);
        m.sectionTitle = QStringLiteral("Part %1").arg(i);
        m.markedAt = minute(i);
        return m;
    }
};

// The rows built now, by name, in their order among their siblings.
QStringList builtRows(SavedTab* tab) {
    return namesOf<ui::SwipeRow>(tab->content()->current());
}

// Whether the built rows are one unbroken stretch of the list, in its order.
bool aStretchOf(const QStringList& built, const QStringList& order) {
    if (built.isEmpty())
        return false;
    // The first built name fixes where the stretch begins, and the rest must match from there. Of
    // a, b, c, d the rows b, c pass, while b, d fail for the gap and c, b for the order. No rows
    // at all is a failure too, so an empty list can't pass by accident.
    const qsizetype from = order.indexOf(built.first());
    return from >= 0 && order.mid(from, built.size()) == built;
}

TEST(SavedTab, ALongListBuildsOnlyTheRowsNearTheView) {
    Instant instant;
    LongSavedList list(300);
    RowCensus census;
    auto* tab = list.g.open<SavedTab>();
    const QStringList opened = builtRows(tab);
    // Equal counts mean that no row was built and thrown away while the tab opened.
    EXPECT_EQ(census.rows(), opened.size()) << "each row built once";
    EXPECT_LT(census.rows(), 60) << "a view's worth of rows, not the 600 listed";
    EXPECT_TRUE(aStretchOf(opened, list.order)) << opened.join(' ').toStdString();
    EXPECT_EQ(opened.first(), list.order.first());

    // A remove and its undo at the top build that row again, and at most the one that the
    // list closing up brought into reach; the others stay the widgets they were. Far down the
    // list, nothing is built.
    const QString top = list.order.first();
    // Remembers which widget stands for each name, to tell afterwards a row that stayed from one
    // that was built anew under the same name.
    QHash<QString, QPointer<ui::SwipeRow>> widgets;
    for (const QString& name : opened)
        widgets.insert(name, tab->row(name));
    int before = census.rows();
    swipeAway(tab->row(top));
    list.g.settle();
    EXPECT_EQ(tab->row(top), nullptr);
    list.g.pressSnackAction();
    ASSERT_NE(tab->row(top), nullptr);
    // One for the row that returns and one for the row that may have moved up into reach while it
    // was away.
    EXPECT_LE(census.rows() - before, 2);
    EXPECT_EQ(builtRows(tab), opened);
    // Leaves out the first row, which was removed, and the last, which may have been let go when
    // the list grew again. The rows between them must be the same widgets.
    for (const QString& name : opened.mid(1, opened.size() - 2))
        EXPECT_TRUE(widgets[name] && tab->row(name) == widgets[name]) << name.toStdString();

    auto marks = list.g.graph.container->notifierHandle(providers::reviewMarksProvider);
    before = census.rows();
    // Mark 150 of 300 stands at index 149 in the list, far below the view. The first toggle
    // removes it and the second adds it back, so the list ends as it began.
    test::runTask(marks->toggle(LongSavedList::markOf(150)));
    list.g.settle();
    test::runTask(marks->toggle(LongSavedList::markOf(150)));
    list.g.settle();
    EXPECT_EQ(census.rows(), before) << "nothing is built for a row out of view";
    EXPECT_EQ(builtRows(tab), opened);

    // Scrolled to the end: the last rows are built in order and the first ones let go, but for
    // the one holding the focus and its neighbours; and back.
    const qsizetype focused = [&] {
        // Finds the index of the row that holds the focus, or -1 if none does. Rows that aren't
        // built give null, and isAncestorOf is false when there is no focus widget.
        for (qsizetype i = 0; i < list.order.size(); ++i)
            if (ui::SwipeRow* row = tab->row(list.order[i]);
                row && row->isAncestorOf(QApplication::focusWidget()))
                return i;
        return qsizetype(-1);
    }();
    QScrollBar* bar = tab->page()->scrollArea()->verticalScrollBar();
    for (int round = 0; round < 3; ++round) { // the end moves as rows are measured
        // A jump to the maximum may fall short, because the height of rows not yet measured can
        // change once they are built; repeating it lets the position catch up.
        bar->setValue(bar->maximum());
        list.g.settle();
    }
    QStringList atEnd = builtRows(tab);
    if (focused >= 0)
        for (qsizetype i = std::max<qsizetype>(0, focused - 1); i <= focused + 1; ++i)
            atEnd.removeOne(list.order[i]);
    EXPECT_EQ(atEnd.last(), list.order.last());
    EXPECT_TRUE(aStretchOf(atEnd, list.order)) << atEnd.join(' ').toStdString();
    EXPECT_LT(atEnd.size(), 60);
    // Row 5 was in reach at the top and is not next to the focused row, so it has to be let go.
    EXPECT_EQ(tab->row(list.order[5]), nullptr);
    bar->setValue(0);
    list.g.settle();
    EXPECT_EQ(builtRows(tab), opened);
}

// A language or theme change builds the list again wherever it was scrolled to, also one made
// while the tab was out of sight (the settings are on another page).
TEST(SavedTab, ALongListScrolledDownIsShownAgainAfterASettingsChange) {
    LongSavedList list(100);
    auto* tab = list.g.open<SavedTab>();
    QScrollBar* bar = tab->page()->scrollArea()->verticalScrollBar();
    // Half way down, so that a list that falls back to its beginning, or one that keeps its
    // position but builds nothing there, would both be noticed.
    bar->setValue(bar->maximum() / 2);
    list.g.settle();
    ASSERT_FALSE(builtRows(tab).isEmpty());
    // Both broadcasts are called directly, one after the other, while the tab is hidden. The
    // second round thus starts from a list that has been rebuilt once already.
    for (const auto change : {&ui::broadcastLanguageChange, &ui::broadcastThemeChange}) {
        tab->hide();
        change();
        list.g.settle();
        tab->show();
        list.g.settle();
        const QStringList built = builtRows(tab);
        ASSERT_FALSE(built.isEmpty());
        EXPECT_TRUE(aStretchOf(built, list.order)) << built.join(' ').toStdString();
        // What is built lies in view.
        QWidget* view = tab->page()->scrollArea()->viewport();
        // The middle row is taken because the rows at either end may lie just outside the view on
        // purpose. Its place is mapped to the viewport, so the check says that something is really
        // on show there.
        const QRect seen(tab->row(built[built.size() / 2])->mapTo(view, QPoint(0, 0)),
                         tab->row(built[built.size() / 2])->size());
        EXPECT_TRUE(view->rect().intersects(seen));
    }
}

TEST(SavedTab, TabWalksALongListInItsOrderAndKeepsTheFocusedRow) {
    Instant instant;
    LongSavedList list(60);
    auto* tab = list.g.open<SavedTab>();
    QWidget* window = list.g.navigator->window();
    // Keyboard focus belongs to the active window; without this focusWidget() could be null and
    // the key presses below would have no receiver.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ui::SwipeRow* first = tab->row(list.order.first());
    ASSERT_NE(first, nullptr);
    first->child()->setFocus(Qt::TabFocusReason);
    list.g.settle();
    // Past the rows built at first, each Tab lands on the next row of the list.
    for (int i = 1; i < 80; ++i) {
        // The key goes to whatever holds the focus now, so one wrong step would show in all the
        // next ones; the ASSERTs stop at the first. Of the 120 rows the first 60 are marks, so the
        // walk also crosses from the marks to the lessons at index 60.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        list.g.settle();
        ui::SwipeRow* expected = tab->row(list.order[i]);
        ASSERT_NE(expected, nullptr) << list.order[i].toStdString();
        ASSERT_EQ(QApplication::focusWidget(), expected->child()) << list.order[i].toStdString();
    }
    // The focus rests on index 79 after the walk down, so the first step back lands on 78 and the
    // last on 70, which the next part starts from.
    for (int i = 78; i >= 70; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        list.g.settle();
        ui::SwipeRow* expected = tab->row(list.order[i]);
        ASSERT_NE(expected, nullptr) << list.order[i].toStdString();
        ASSERT_EQ(QApplication::focusWidget(), expected->child()) << list.order[i].toStdString();
    }
    EXPECT_TRUE(aStretchOf(builtRows(tab), list.order));

    // Scrolled far from it, the focused row stays, and Tab goes on from it.
    const QString focused = list.order[70];
    QScrollBar* bar = tab->page()->scrollArea()->verticalScrollBar();
    bar->setValue(0);
    list.g.settle();
    // Letting the row go would delete the widget with the focus, and the keyboard user would lose
    // the place in the list.
    ASSERT_NE(tab->row(focused), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tab->row(focused)->child());
    // The next row must be there as a target for the focus, although the view is at the top of the
    // list and this row is far below it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    list.g.settle();
    ASSERT_NE(tab->row(list.order[71]), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tab->row(list.order[71])->child());
}

// --- Downloads tab ------------------------------------------------------------------------

TEST(DownloadsTab, NewestFirstAndSwipesDelete) {
    Instant instant;
    LibraryGraph g;
    // save() moves the clock before each document, so the second is one minute younger and has to
    // be listed first.
    g.save("summary-1-1", "First");
    g.save("summary-2-1", "Second");
    auto* tab = g.open<DownloadsTab>();
    EXPECT_EQ(tab->shownKeys(), (QStringList{"summary-2-1", "summary-1-1"}));

    // Toward the end: nothing.
    auto* row = tab->row(QStringLiteral("summary-2-1"));
    // The mirror image of swipeAway: to the right in a left-to-right layout. Even the full width
    // in this direction must not delete.
    drag(row->child(), row->layoutDirection() == Qt::LeftToRight ? row->width() : -row->width());
    g.settle();
    EXPECT_EQ(tab->shownKeys().size(), 2);

    // A failing deletion brings its row back with the error.
    g.files->failWrites = true;
    swipeAway(tab->row(QStringLiteral("summary-2-1")));
    QCoreApplication::processEvents();
    g.settle();
    EXPECT_EQ(tab->shownKeys(), (QStringList{"summary-2-1", "summary-1-1"}));
    // Only that something was said, and that it isn't the success message; the wording of the
    // error is left open.
    EXPECT_FALSE(g.snack().isEmpty());
    EXPECT_NE(g.snack(), Tr::tr(u"library.downloads.deleted"));

    // The same row is swiped a second time, which also shows that the row that came back still
    // works. When the last document goes, the empty state takes the place of the list.
    g.files->failWrites = false;
    swipeAway(tab->row(QStringLiteral("summary-2-1")));
    g.settle();
    swipeAway(tab->row(QStringLiteral("summary-1-1")));
    g.settle();
    EXPECT_EQ(g.snack(), Tr::tr(u"library.downloads.deleted"));
    EXPECT_NE(shown(tab, "library-downloads-empty"), nullptr);
}

// Holds the store's write open to look at the time in between: the row must be gone while the
// deletion is still waiting, and must not come back when it ends well.
TEST(DownloadsTab, ARowLeavesBeforeItsDeletionEnds) {
    Instant instant;
    LibraryGraph g;
    g.save("summary-1-1", "First");
    auto* tab = g.open<DownloadsTab>();
    core::SharedPromise<void> gate;
    // From here on writes wait for the gate, so it has to be set after save(), whose own writes
    // would otherwise not finish.
    g.files->holdWrites = gate.future();
    swipeAway(tab->row(QStringLiteral("summary-1-1")));
    g.settle();
    EXPECT_TRUE(tab->shownKeys().isEmpty());
    // Lets the waiting write go on. The hold is then taken off, so that later writes don't look at
    // this gate.
    gate.setValue();
    g.files->holdWrites.reset();
    g.settle();
    EXPECT_TRUE(tab->shownKeys().isEmpty());
}

// --- The screen ---------------------------------------------------------------------------

TEST(LibraryScreen, DeleteAllOnlyOnTheDownloadsTabWithDocuments) {
    Instant instant;
    {
        LibraryGraph g;
        auto* screen = g.open<LibraryScreen>();
        // Without documents there is nothing to delete, so the control stays hidden even on the
        // downloads tab, which is index 2.
        for (int i = 0; i < 3; ++i) {
            screen->tabs()->pressChoice(i);
            g.settle();
            EXPECT_FALSE(screen->deleteAllShown()) << i;
        }
    }
    LibraryGraph g;
    g.save("summary-1-1", "First");
    auto* screen = g.open<LibraryScreen>();
    // A document exists now, but the screen opens on another tab; both conditions have to hold
    // together.
    EXPECT_FALSE(screen->deleteAllShown());
    // By a tap on the strip.
    QTest::mouseClick(screen->tabs(), Qt::LeftButton, {}, screen->tabs()->choiceRect(2).center());
    g.settle();
    EXPECT_EQ(screen->controller()->index(), 2);
    EXPECT_TRUE(screen->deleteAllShown());
    QTest::mouseClick(screen->tabs(), Qt::LeftButton, {}, screen->tabs()->choiceRect(0).center());
    g.settle();
    EXPECT_FALSE(screen->deleteAllShown());
    // By a drag of the page, toward the next tab twice.
    QWidget* page = screen->continueTab()->page()->scrollArea()->viewport();
    // The next tab lies in the reading direction, so the page is dragged against it: to the left
    // in a left-to-right layout.
    const int toward = screen->layoutDirection() == Qt::LeftToRight ? -1 : 1;
    for (int i = 0; i < 2; ++i) {
        QWidget* on = screen->pager()->pages()[i];
        // The continue tab is dragged by the viewport of its scroll area, the second page by the
        // page widget itself. Three quarters of a width of 420 are 315 pixels for each turn.
        drag(on == screen->continueTab() ? page : on, toward * screen->width() * 3 / 4);
        g.settle();
    }
    EXPECT_EQ(screen->controller()->index(), 2);
    EXPECT_TRUE(screen->deleteAllShown());

    // Cancelled: nothing changes.
    tap(screen->deleteAll());
    g.settle();
    auto routes = ui::ModalRoute::routesOf(g.navigator.get());
    // The dialog must be the only one open, since its buttons are reached by index: 0 cancels and
    // 1 confirms.
    ASSERT_EQ(routes.size(), 1);
    tap(qobject_cast<ui::ModalCard*>(routes[0]->content())->buttons()[0]);
    g.settle();
    EXPECT_EQ(g.snack(), QString());
    EXPECT_EQ(screen->downloadsTab()->shownKeys().size(), 1);

    tap(screen->deleteAll());
    g.settle();
    routes = ui::ModalRoute::routesOf(g.navigator.get());
    ASSERT_EQ(routes.size(), 1);
    // After the confirmation the control itself has to go as well, since the tab is still open but
    // has no documents any more.
    tap(qobject_cast<ui::ModalCard*>(routes[0]->content())->buttons()[1]);
    g.settle();
    EXPECT_EQ(g.snack(), Tr::tr(u"library.downloads.deleted_all"));
    EXPECT_FALSE(screen->deleteAllShown());
    EXPECT_NE(shown(screen->downloadsTab(), "library-downloads-empty"), nullptr);
}

// Through the window, as a pointer does: the press lands on the deepest widget under it, and
// moves and the release follow that widget. `steps` moves from `from` by `dx`.
void dragInWindowFrom(QWidget* over, QPoint at, int dx, int steps) {
    // Events are sent to the native window, so Qt picks the receiver, unlike in drag(), which
    // names it. That makes the contest between a row and the pager round it part of the test. The
    // window must have been shown, or it has no handle.
    QWindow* window = over->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint from = over->mapTo(over->window(), at);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // A `dx` of -150 in two steps moves to -75 and -150. Odd steps lie one pixel lower, so the
    // path isn't perfectly straight and a small wobble must not spoil the swipe.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, from + QPoint(dx * step / steps, step % 2));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

void dragInWindow(QWidget* over, int dx, int steps) {
    dragInWindowFrom(over, over->rect().center(), dx, steps);
}

// Runs four times: each reading direction with 2 long moves and with 12 short ones. With long
// moves the first one may already pass the thresholds of the row and of the pager together, while
// short ones let them be reached one by one.
TEST(LibraryScreen, ADragOnARowRemovesItAndLeavesThePagerWhereItIs) {
    Instant instant;
    const l10n::ScopedLanguage english(u"en");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const int steps : {2, 12}) {
            SCOPED_TRACE(testing::Message()
                         << "rtl " << (direction == Qt::RightToLeft) << ", steps " << steps);
            LibraryGraph g;
            g.graph.api->answer(
                QStringLiteral("favorites"),
                QList<models::FavoriteItem>{favoriteOf(FavoriteType::lesson, 4, "Ohm"),
                                            favoriteOf(FavoriteType::experiment, 5, "Prism")});
            g.save("summary-1-1", "First");
            g.save("summary-2-1", "Second");
            auto* screen = g.open<LibraryScreen>();
            // The direction is turned after the screen was built, so the rows and the pager have
            // to follow a change and not only the direction they started with.
            g.navigator->setLayoutDirection(direction);
            g.settle();
            // Toward the reading start.
            const int toward = direction == Qt::LeftToRight ? -1 : 1;

            screen->tabs()->pressChoice(1);
            g.settle();
            ui::SwipeRow* saved = screen->savedTab()->row(QStringLiteral("saved-experiment-5"));
            ASSERT_NE(saved, nullptr);
            // Two fifths of the row's width are enough to remove it; swipeAway with its full width
            // would not show that.
            dragInWindow(saved->child(), toward * saved->width() * 2 / 5, steps);
            g.settle();
            EXPECT_EQ(screen->controller()->index(), 1);
            // The exact position matters beside the index: a pager that had moved a little and
            // stopped would still report index 1.
            EXPECT_EQ(screen->controller()->position(), 1.0);
            EXPECT_EQ(screen->savedTab()->row(QStringLiteral("saved-experiment-5")), nullptr);
            EXPECT_EQ(g.graph.calls(QStringLiteral("removeFavorite")), 1);
            EXPECT_EQ(g.snack(), Tr::tr(u"library.saved.removed"));
            g.pressSnackAction();
            EXPECT_NE(screen->savedTab()->row(QStringLiteral("saved-experiment-5")), nullptr);

            screen->tabs()->pressChoice(2);
            g.settle();
            ui::SwipeRow* document = screen->downloadsTab()->row(QStringLiteral("summary-2-1"));
            ASSERT_NE(document, nullptr);
            dragInWindow(document->child(), toward * document->width() * 2 / 5, steps);
            g.settle();
            EXPECT_EQ(screen->controller()->index(), 2);
            EXPECT_EQ(screen->downloadsTab()->shownKeys(), QStringList{"summary-1-1"});

            // Outside the rows a drag still turns the page: from the empty foot of the list,
            // back toward the saved tab.
            QWidget* page = screen->downloadsTab()->page()->scrollArea()->viewport();
            // Starts 8 pixels from the edge that leaves room for the way back. Left to right with
            // a page 420 wide, it goes from x = 8 by 252 to the right; right to left it starts at
            // the other edge and goes left.
            const int edge = toward < 0 ? 8 : page->width() - 8;
            dragInWindowFrom(page, QPoint(edge, page->height() - 8),
                             -toward * page->width() * 3 / 5, steps);
            g.settle();
            EXPECT_EQ(screen->controller()->index(), 1);
        }
    }
}

// Two gestures want the same pointer: the pull to refresh, which sees the downward start, and the
// pager, which wins once the drag goes sideways. The pull then has to withdraw fully, with no
// distance left and no request sent.
TEST(LibraryScreen, ASidewaysDragThatBeganAsAPullLeavesNoRefreshCircle) {
    Instant instant;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        LibraryGraph g;
        g.graph.api->answer(QStringLiteral("favorites"), QList<models::FavoriteItem>{favoriteOf(
                                                             FavoriteType::lesson, 4, "Ohm")});
        auto* screen = g.open<LibraryScreen>();
        g.navigator->setLayoutDirection(direction);
        screen->tabs()->pressChoice(1);
        g.settle();
        ui::PullToRefresh* pull = screen->savedTab()->page()->refresher();
        ASSERT_NE(pull, nullptr);
        const int reads = g.graph.calls(QStringLiteral("favorites"));

        // Down a little on the empty foot of the list, then sideways: the pager takes it.
        QWidget* page = screen->savedTab()->page()->scrollArea()->viewport();
        QWindow* window = page->window()->windowHandle();
        const int toward = direction == Qt::LeftToRight ? -1 : 1;
        // Starts 20 pixels from the edge that the drag leads away from, so the 240 pixels sideways
        // stay inside the page.
        const int x = toward < 0 ? page->width() - 20 : 20;
        const QPoint from = page->mapTo(page->window(), QPoint(x, page->height() - 40));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        // The first two moves go 6 and 12 pixels down but only 2 and 4 sideways, so the gesture
        // looks like a pull at first.
        QTest::mouseMove(window, from + QPoint(toward * 2, 6));
        QTest::mouseMove(window, from + QPoint(toward * 4, 12));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window, from + QPoint(toward * 30 * step, 14));
        // Asked before the release, while the drag is still on; afterwards it would not tell who
        // had held the pointer.
        EXPECT_TRUE(screen->pager()->isDragging());
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(toward * 240, 14));
        g.settle();
        EXPECT_EQ(pull->pullDistance(), 0);
        EXPECT_FALSE(pull->isRefreshing());
        // No further read of the favourites means that the release didn't count as a pull that was
        // let go.
        EXPECT_EQ(g.graph.calls(QStringLiteral("favorites")), reads);
        EXPECT_EQ(screen->controller()->index(), 2);
    }
}

TEST(LibraryScreen, EachTabsRowsOfferTheirRemovalToScreenReaders) {
    Instant instant;
    const l10n::ScopedLanguage english(u"en");
    LibraryGraph g;
    g.graph.api->answer(QStringLiteral("favorites"),
                        QList<models::FavoriteItem>{favoriteOf(FavoriteType::lesson, 4, "Ohm")});
    g.save("summary-1-1", "First");
    auto* screen = g.open<LibraryScreen>();
    // The removal is an action of the row's focusable node, not of a panel round it.
    const std::function<QAccessibleInterface*(QAccessibleInterface*, const QString&)> offering =
        [&offering](QAccessibleInterface* node, const QString& name) -> QAccessibleInterface* {
        // Searches the tree of accessible nodes depth first and returns the first one that can
        // take the focus and offers the action by that name, or null. It is a std::function
        // because it calls itself for the children.
        QAccessibleActionInterface* actions = node->actionInterface();
        if (node->state().focusable && actions && actions->actionNames().contains(name))
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* found = offering(node->child(i), name))
                return found;
        return nullptr;
    };
    const auto act = [&](ui::SwipeRow* row, const QString& name) {
        ASSERT_NE(row, nullptr);
        QAccessibleInterface* wrapper = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(wrapper, nullptr);
        // The row itself must offer no action, either by having no action interface or by listing
        // no names. A screen reader would otherwise find the removal on a node that can't be
        // focused.
        EXPECT_TRUE(!wrapper->actionInterface() ||
                    wrapper->actionInterface()->actionNames().isEmpty());
        QAccessibleInterface* node = offering(wrapper, name);
        ASSERT_NE(node, nullptr);
        // The node needs a name of its own, or the user would hear the action without knowing what
        // it removes.
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
        // Triggers the removal as assistive technology does, with no pointer and no swipe, and the
        // tests after it expect the same result as from a swipe: the request or the missing row,
        // and the message.
        node->actionInterface()->doAction(name);
        g.settle();
    };

    screen->tabs()->pressChoice(1);
    g.settle();
    act(screen->savedTab()->row(QStringLiteral("saved-lesson-4")), Tr::tr(u"library.saved.remove"));
    EXPECT_EQ(g.graph.calls(QStringLiteral("removeFavorite")), 1);
    EXPECT_EQ(g.snack(), Tr::tr(u"library.saved.removed"));

    screen->tabs()->pressChoice(2);
    g.settle();
    act(screen->downloadsTab()->row(QStringLiteral("summary-1-1")), Tr::tr(u"common.delete"));
    EXPECT_TRUE(screen->downloadsTab()->shownKeys().isEmpty());
    EXPECT_EQ(g.snack(), Tr::tr(u"library.downloads.deleted"));
    // The removal must not turn the page: the downloads tab stays the current one.
    EXPECT_EQ(screen->controller()->index(), 2);
}

} // namespace
} // namespace orva::features::library
