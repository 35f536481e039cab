// The search screen as the pupil uses it: the hint and recent searches under two characters,
// one request per pause in typing, the type chips, which hits show, what is kept as a recent
// search, and the page when search is off.

#include "../home/home_graph.h"

#include "features/search/search_screen.h"
#include "l10n/tr.h"
#include "providers/search_providers.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/search_pill.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <chrono>

#include <gtest/gtest.h>

namespace orva::features::search {
namespace {

using namespace std::chrono_literals;
using models::SearchHit;
using models::SearchType;
using test::home::HomeGraph;
using test::home::OnNavigator;

using Search = OnNavigator<SearchScreen>;

// Passed to each Search fixture as its factory, so the screen is built from the context it is
// given.
SearchScreen* makeSearch(ui::ScreenContext& c) {
    return new SearchScreen(c);
}

// An empty year marks a hit that belongs to no school year. The slug matters for experiments,
// which can't be opened without one.
SearchHit hitOf(SearchType type, qint64 id, std::optional<qint64> year,
                std::optional<QString> slug = std::nullopt) {
    SearchHit h;
    h.type = type;
    h.id = id;
    h.title = QStringLiteral("Hit %1").arg(id);
    h.schoolYearId = year;
    h.slug = std::move(slug);
    return h;
}

// A key that types `c`, Arabic letters included (QTest knows only ASCII keys).
void typeChar(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &release);
}

// The clock moves on by gap after every character, the last one included, so that much of the
// typing pause has already passed on return. With the default of zero no time passes, and a test
// must advance the clock itself to get a request.
void type(Search& h, const QString& text, std::chrono::milliseconds gap = 0ms) {
    for (const QChar c : text) {
        typeChar(h.screen->pill()->edit(), c);
        h.graph.base.clock.advance(gap);
        h.graph.settle();
    }
}

// The fake logs each request with its query, as in "search(ohm)", so the list shows how many were
// sent and for what text.
QStringList searches(const HomeGraph& graph) {
    return graph.homeApi->calls.filter(QStringLiteral("search("));
}

// Reads the provider rather than the screen, with the most recent query first.
QStringList recents(HomeGraph& graph) {
    return graph.container->read(providers::recentSearchesProvider);
}

TEST(SearchScreenTyping, OneCharacterShowsRecentsAndTheHintTwoStartASearch) {
    HomeGraph graph;
    Search h(graph, makeSearch);
    EXPECT_TRUE(h.screen->pill()->edit()->hasFocus());
    type(h, QStringLiteral("ن"));
    EXPECT_NE(h.screen->idleView(), nullptr);
    EXPECT_TRUE(h.screen->idleView()->isVisible());
    EXPECT_FALSE(h.screen->pill()->clearButton()->isHidden());
    // 400 ms is longer than the typing pause, so it is the length of the text and not the wait
    // that holds the request back.
    graph.base.clock.advance(400ms);
    graph.settle();
    EXPECT_TRUE(searches(graph).isEmpty());

    // Under 300 ms apart: one request, for the final text.
    type(h, QStringLiteral("يوتن"), 100ms);
    // Only the 100 ms after the last letter have passed, and each letter began the pause anew. The
    // 300 ms below complete it, and the single request holds all five letters, the first one typed
    // earlier included.
    EXPECT_TRUE(searches(graph).isEmpty());
    graph.base.clock.advance(300ms);
    graph.settle();
    EXPECT_EQ(searches(graph), QStringList{QStringLiteral("search(نيوتن)")});
    EXPECT_TRUE(h.screen->results()->isVisible());

    h.tap(h.screen->pill()->clearButton());
    EXPECT_TRUE(h.screen->pill()->edit()->text().isEmpty());
    EXPECT_TRUE(h.screen->pill()->clearButton()->isHidden());
    EXPECT_TRUE(h.screen->idleView()->isVisible());
}

TEST(SearchScreenTyping, TheChipsSetTheRequestsType) {
    HomeGraph graph;
    Search h(graph, makeSearch);
    type(h, QStringLiteral("ohm"));
    SearchTypeChips* chips = h.screen->chips();
    // The index is looked up in the chip order, so the test still clicks the right chip if the
    // types are rearranged.
    const int exercises = int(searchChipTypes().indexOf(SearchType::exercise));
    // type() left the clock where it was, so the chip is chosen while the typing pause is still
    // open.
    QTest::mouseClick(chips, Qt::LeftButton, {}, chips->choiceRect(exercises).center());
    graph.base.clock.advance(300ms);
    graph.settle();
    ASSERT_FALSE(graph.homeApi->searchTypes.isEmpty());
    EXPECT_EQ(graph.homeApi->searchTypes.constLast(), SearchType::exercise);
    // The first choice stands for all types and sends no type at all, hence the empty optional
    // below.
    QTest::mouseClick(chips, Qt::LeftButton, {}, chips->choiceRect(0).center());
    graph.base.clock.advance(300ms);
    graph.settle();
    EXPECT_EQ(graph.homeApi->searchTypes.constLast(), std::nullopt);
}

// For a pupil of year 1, lesson 2 drops out because it is from year 2, while experiment 4 from the
// same year stays. Unit 3 has no year and stays too. Hit 5 is from the right year but has an
// unknown type.
TEST(SearchScreenHits, OtherYearsAreHiddenExceptExperimentsAndHitsWithoutAYear) {
    HomeGraph graph(test::study::studyPupil(1));
    graph.homeApi->answer(
        QStringLiteral("search"),
        QList<SearchHit>{hitOf(SearchType::lesson, 1, 1), hitOf(SearchType::lesson, 2, 2),
                         hitOf(SearchType::unit, 3, std::nullopt),
                         hitOf(SearchType::experiment, 4, 2, QStringLiteral("rc")),
                         hitOf(SearchType::unknown, 5, 1)});
    Search h(graph, makeSearch);
    type(h, QStringLiteral("ohm"));
    graph.base.clock.advance(300ms);
    graph.settle();
    QStringList labels;
    // The tiles are read in display order, which differs from the answer's: the lesson came first
    // there and the unit third. The expected experiment is built without its slug, so the label
    // must not depend on it.
    for (SearchHitTile* tile : h.screen->hitTiles())
        labels << tile->accessibleName();
    // Grouped: units first, then lessons, then experiments; the unknown one is not shown.
    EXPECT_EQ(labels, (QStringList{SearchHitTile::labelOf(hitOf(SearchType::unit, 3, {})),
                                   SearchHitTile::labelOf(hitOf(SearchType::lesson, 1, 1)),
                                   SearchHitTile::labelOf(hitOf(SearchType::experiment, 4, 2))}));
}

TEST(SearchScreenRecents, SubmittedQueriesAreTrimmedDeduplicatedAndCapped) {
    HomeGraph graph;
    Search h(graph, makeSearch);
    QLineEdit* edit = h.screen->pill()->edit();
    // Return is pressed without moving the clock, so a query is kept on submission and not by the
    // end of the typing pause. Clearing first makes each text stand alone.
    const auto submit = [&](const QString& text) {
        edit->clear();
        for (const QChar c : text)
            typeChar(edit, c);
        QTest::keyClick(edit, Qt::Key_Return);
        graph.settle();
    };
    submit(QStringLiteral(" أحمد "));
    EXPECT_EQ(recents(graph), QStringList{QStringLiteral("أحمد")});
    submit(QStringLiteral("ohm"));
    submit(QStringLiteral("احمد")); // the same once normalised: moved to the front
    EXPECT_EQ(recents(graph), (QStringList{QStringLiteral("احمد"), QStringLiteral("ohm")}));
    submit(QStringLiteral("x")); // not searchable: not kept
    EXPECT_EQ(recents(graph).size(), 2);
    // The list holds two queries before the loop, so q1 to q6 fill it to eight. q7 then pushes out
    // "ohm", which had been behind the resubmitted name since that moved to the front.
    for (int i = 1; i <= 7; ++i)
        submit(QStringLiteral("q%1").arg(i));
    EXPECT_EQ(recents(graph).size(), 8);
    EXPECT_EQ(recents(graph).constFirst(), u"q7");
    EXPECT_EQ(recents(graph).constLast(), u"احمد");
    EXPECT_FALSE(recents(graph).contains(QStringLiteral("ohm"))); // the oldest went
}

TEST(SearchScreenRecents, ARecentChipFillsTheFieldAndSearches) {
    HomeGraph graph;
    // Added before the screen exists, so the chip is there from its first build. The wait is
    // needed because add() is a coroutine.
    QCoro::waitFor(graph.container->notifierHandle(providers::recentSearchesProvider)
                       ->add(QStringLiteral("pendule")));
    Search h(graph, makeSearch);
    ASSERT_NE(h.screen->recents(), nullptr);
    ASSERT_EQ(h.screen->recents()->chips().size(), 1);
    h.tap(h.screen->recents()->chips().constFirst());
    QLineEdit* edit = h.screen->pill()->edit();
    EXPECT_EQ(edit->text(), u"pendule");
    // The cursor ends up behind the seven letters, ready for the pupil to type on.
    EXPECT_EQ(edit->cursorPosition(), 7);
    graph.base.clock.advance(300ms);
    graph.settle();
    EXPECT_EQ(searches(graph), QStringList{QStringLiteral("search(pendule)")});
}

// Tapping a hit keeps its query as a recent search even when the hit leads nowhere. The query was
// typed with a trailing space and is kept as "rc", so trimming applies on this path as well as on
// Return.
TEST(SearchScreenHits, AnExperimentWithoutSlugOpensNothingButKeepsTheQuery) {
    HomeGraph graph;
    graph.homeApi->answer(QStringLiteral("search"),
                          QList<SearchHit>{hitOf(SearchType::experiment, 9, std::nullopt)});
    Search h(graph, makeSearch);
    type(h, QStringLiteral("rc "));
    graph.base.clock.advance(300ms);
    graph.settle();
    ASSERT_EQ(h.screen->hitTiles().size(), 1);
    h.tap(h.screen->hitTiles().constFirst());
    EXPECT_EQ(recents(graph), QStringList{QStringLiteral("rc")});
    // A depth of one means the search page is still alone on the navigator.
    EXPECT_EQ(h.navigator->depth(), 1);
}

// With the feature off the pill and the chips are not created at all, so code that reaches for
// them must expect null. The app bar shows a plain title.
TEST(SearchScreenOff, OnlyTheDisabledStateShows) {
    models::AppConfigData off;
    off.features.search = false;
    HomeGraph graph(test::study::studyPupil(1), off);
    Search h(graph, makeSearch);
    EXPECT_NE(h.screen->disabledView(), nullptr);
    EXPECT_EQ(h.screen->pill(), nullptr);
    EXPECT_EQ(h.screen->chips(), nullptr);
    EXPECT_EQ(h.screen->appBar()->titleText()->text(), l10n::Tr::tr(u"search.title"));
}

} // namespace
} // namespace orva::features::search
