// The flashcards page on a held backend, driven by clicks and keys: the switch of the app
// configuration, the empty states and "review all", the counter, the error banner, deleted
// cards, and what leaving the page does to the hub and to a grade in flight.
#include "features/reviews/flashcards_screen.h"
#include "features/reviews/flashcards_views.h"
#include "features/reviews/reviews_routes.h"
#include "features/reviews/widgets/flip_card.h"

#include "l10n/tr.h"
#include "reviews_graph.h"
#include "ui/app_fonts_fixture.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/status_views.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::reviews {
namespace {

using core::ApiErrorCode;
using core::ApiException;
using l10n::Tr;
using test::reviews::cards;
using test::reviews::reviewOf;

// Runs the real flashcards page inside a page navigator and works it as a pupil would, with a key
// press to turn a card and clicks to grade it. The helpers open the page, turn, grade and leave,
// and each one settles the backend and the animations before returning. Since the grade bar
// belongs to a turned card, a flip has to come before each grade. Tests then compare what the page
// shows with the calls the fake backend recorded. This function builds the app configuration that
// switches the feature on or off.
models::AppConfigData flashcardsSwitched(bool on) {
    models::AppConfigData c;
    c.features.flashcards = on;
    return c;
}

// The configuration is handed to the graph's constructor, so it is fixed before any page exists.
// Members are destroyed from the last to the first: the navigator and its pages go before the
// graph they use, and the animation driver goes last.
struct FlashcardsScreenTest : ::testing::Test {
    explicit FlashcardsScreenTest(bool allowed = true)
        : graph(flashcardsSwitched(allowed)) {}
    void SetUp() override { ui::test::ensureAppFonts(); }

    void open(std::optional<qint64> unit = 4,
              std::optional<QString> title = QStringLiteral("Ohm")) {
        installReviewsRoutes(graph.context->routes);
        // The old navigator is destroyed before the new one is built. A plain assignment would
        // construct the new one first, and for a moment two navigators would share the root key.
        navigator.reset();
        navigator = std::make_unique<ui::PageNavigator>(*graph.context, &ui::rootNavigatorKey(),
                                                        ui::Routes::years());
        navigator->resize(420, 860);
        navigator->show();
        navigator->push(ui::Routes::flashcards(unit, title));
        settle();
        screen = dynamic_cast<FlashcardsScreen*>(navigator->topPage());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(screen, nullptr);
    }
    // The first settle delivers answers that may start an animation, advancing the driver by 1000
    // ms runs it to its end, and the second settle handles whatever that end set off. A grade that
    // is held stays open through all of this.
    void settle() {
        graph.settle();
        animations.advanceBy(1000);
        graph.settle();
    }
    SessionView* session() const { return screen->sessionView(); }
    // Turns the card through focus and the space key, so the keyboard path is covered by every
    // test that flips.
    void flip() {
        ASSERT_NE(session(), nullptr);
        session()->card()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(session()->card(), Qt::Key_Space);
        settle();
    }
    // Needs a turned card: without a grade bar the ASSERT ends the helper before any click.
    void grade(FlashcardGrade g) {
        ASSERT_NE(session(), nullptr);
        ASSERT_NE(session()->gradeBar(), nullptr);
        QTest::mouseClick(session()->gradeBar()->button(g), Qt::LeftButton);
        settle();
    }
    void leave() {
        navigator->pop();
        settle();
    }
    // Listens to the pupil's hub, as the open hub page would.
    void watchHub() {
        hub.add(graph.container->listen(providers::reviewsProvider(std::nullopt),
                                        [](const state::AsyncValue<models::ReviewsHub>&) {}));
        graph.settle();
    }

    ui::ManualAnimationDriver animations;
    test::reviews::ReviewsGraph graph;
    core::Lifetime hub;
    std::unique_ptr<ui::PageNavigator> navigator;
    FlashcardsScreen* screen = nullptr;
};

// TEST_F builds its fixture without arguments, so the switched-off configuration needs a fixture
// of its own.
struct FlashcardsSwitchedOffTest : FlashcardsScreenTest {
    FlashcardsSwitchedOffTest()
        : FlashcardsScreenTest(false) {}
};

TEST_F(FlashcardsSwitchedOffTest, OnlyTheDisabledStateShowsAndNoCardsAreAskedFor) {
    graph.api->answer(QStringLiteral("flashcards"), cards(3));
    open();
    EXPECT_EQ(screen->body(), FlashcardsScreen::Body::disabled);
    auto* empty = qobject_cast<ui::EmptyState*>(screen->bodyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->options().title.key, QStringLiteral("reviews.flashcards.disabled_title"));
    EXPECT_EQ(empty->button(), nullptr);
    // The switch has to be read before the list is requested: cards are ready on the backend, yet
    // no call for them is made.
    EXPECT_EQ(graph.calls("flashcards"), 0);
    EXPECT_FALSE(screen->counter()->isVisibleTo(screen));
}

TEST_F(FlashcardsScreenTest, NothingDueOffersEveryCardOfTheUnitAndThatRunEndsAsAll) {
    graph.api->answer(QStringLiteral("flashcards"), QList<models::Flashcard>{});
    open();
    ASSERT_EQ(screen->body(), FlashcardsScreen::Body::emptyDue);
    auto* empty = qobject_cast<ui::EmptyState*>(screen->bodyView());
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->button(), nullptr);
    // The new answer must be in place before the click, because the click is what starts the
    // second fetch, this time with false in the key for the same unit 4.
    graph.api->answer(QStringLiteral("flashcards"), cards(1));
    QTest::mouseClick(empty->button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("flashcards(false,4)")));
    EXPECT_EQ(screen->body(), FlashcardsScreen::Body::card);
    flip();
    grade(FlashcardGrade::good);
    ASSERT_EQ(screen->body(), FlashcardsScreen::Body::end);
    auto* end = qobject_cast<SessionEnd*>(screen->bodyView());
    ASSERT_NE(end, nullptr);
    // The closing title depends on which list was run: a run through all cards gets the "all"
    // wording, not the one for due cards.
    EXPECT_EQ(end->title()->text(), Tr::tr(u"reviews.flashcards.done_all_title"));
}

TEST_F(FlashcardsScreenTest, TheCounterReadsLeftToRightAlsoInArabicAndGoesAtTheEnd) {
    l10n::ScopedLanguage arabic(u"ar");
    graph.api->answer(QStringLiteral("flashcards"), cards(12));
    open();
    CardCounter* counter = screen->counter();
    ASSERT_TRUE(counter->isVisibleTo(screen));
    EXPECT_EQ(counter->text(), QStringLiteral("1 / 12"));
    // Digits around a slash can be reordered in a right-to-left paragraph, so that "1 / 12" would
    // read as 12 of 1. The counter therefore fixes its own direction whatever the language.
    EXPECT_EQ(counter->textDirection(), Qt::LeftToRight);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(counter)->text(QAccessible::Name),
              Tr::tr(u"reviews.flashcards.counter", {{"current", "1"}, {"total", "12"}}));
    // Twelve rounds of turning and grading use up the list; the counter has to disappear with the
    // last card.
    for (int i = 0; i < 12; ++i) {
        flip();
        grade(FlashcardGrade::easy);
    }
    EXPECT_EQ(screen->body(), FlashcardsScreen::Body::end);
    EXPECT_FALSE(counter->isVisibleTo(screen));
}

// The rows of `area` in `image` that hold ink unlike the pixel at its top corner.
std::pair<int, int> inkRows(const QImage& image, const QRect& area) {
    const QColor ground = image.pixelColor(area.topLeft());
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.lightness() - ground.lightness()) > 60) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

TEST_F(FlashcardsScreenTest, TheCounterSitsOnTheTitleLine) {
    for (const char16_t* language : {u"ar", u"fr"}) {
        l10n::ScopedLanguage scoped(language);
        graph.api->answer(QStringLiteral("flashcards"), cards(20));
        open(std::nullopt, std::nullopt);
        ui::AppBar* bar = screen->appBar();
        const QImage image = bar->grab().toImage();
        // The counter's rectangle is cut to the bar, since pixels outside the grabbed image cannot
        // be read.
        const auto [counterTop, counterBottom] =
            inkRows(image, screen->counter()->geometry().intersected(bar->rect()));
        const auto [titleTop, titleBottom] = inkRows(image, bar->titleView()->geometry());
        // Two blank areas would both give -1 and so have equal centres; these checks keep that
        // from passing as aligned.
        ASSERT_GE(counterTop, 0);
        ASSERT_GE(titleTop, 0);
        // The middles of the inked rows are compared, not the widget boxes. For example, rows
        // 20..34 and 22..38 have middles 27 and 30, which is within the 4 pixels allowed.
        EXPECT_NEAR((counterTop + counterBottom) / 2.0, (titleTop + titleBottom) / 2.0, 4)
            << "counter " << counterTop << ".." << counterBottom << ", title " << titleTop << ".."
            << titleBottom;
    }
}

TEST_F(FlashcardsScreenTest, TheErrorBannerGoesWhenTheNextGradeStarts) {
    graph.api->answer(QStringLiteral("flashcards"), cards(2));
    open();
    flip();
    graph.api->failures.insert(QStringLiteral("reviewFlashcard"),
                               ApiException(ApiErrorCode::serverError));
    grade(FlashcardGrade::good);
    ASSERT_NE(session()->errorBanner(), nullptr);
    EXPECT_TRUE(session()->errorBanner()->isVisibleTo(screen));
    EXPECT_TRUE(session()->gradeBar()->gradesEnabled());
    EXPECT_TRUE(session()->card()->flipped());

    // The failure is removed before grades are held, so the retry stays pending and its effect on
    // the page can be seen before any answer comes.
    graph.api->failures.clear();
    auto held = graph.holdGrades();
    QTest::mouseClick(session()->gradeBar()->button(FlashcardGrade::hard), Qt::LeftButton);
    // The retry's start alone hides the banner; the banner widget itself stays and is only made
    // invisible.
    graph.settle();
    EXPECT_FALSE(session()->errorBanner()->isVisibleTo(screen));
    EXPECT_FALSE(session()->gradeBar()->gradesEnabled()) << "no second grade while one is sent";
    held.setValue(reviewOf(1));
    settle();
    EXPECT_EQ(screen->counter()->text(), QStringLiteral("2 / 2"));
}

TEST_F(FlashcardsScreenTest, ADeletedCardShowsNothingAndARunOfDeletedCardsEndsWithTheNoteOnly) {
    graph.api->answer(QStringLiteral("flashcards"), cards(2));
    // The failure stays registered for the whole test, so both cards are reported as deleted.
    graph.api->failures.insert(QStringLiteral("reviewFlashcard"),
                               ApiException(ApiErrorCode::notFound));
    open();
    flip();
    grade(FlashcardGrade::good);
    ASSERT_EQ(screen->body(), FlashcardsScreen::Body::card);
    EXPECT_EQ(session()->errorBanner(), nullptr) << "the next card, on its question side";
    flip();
    EXPECT_FALSE(session()->errorBanner()->isVisibleTo(screen));
    grade(FlashcardGrade::again);
    ASSERT_EQ(screen->body(), FlashcardsScreen::Body::end);
    auto* end = qobject_cast<SessionEnd*>(screen->bodyView());
    EXPECT_EQ(end->title()->text(), Tr::tr(u"reviews.flashcards.done_title"));
    // Nothing was reviewed, so there are no tiles with counts to show, and the two skipped cards
    // share a single note.
    EXPECT_EQ(end->tiles(), nullptr);
    EXPECT_EQ(end->notes(), QStringList{Tr::tr(u"reviews.flashcards.done_skipped")});
}

TEST_F(FlashcardsScreenTest, LeavingAfterSomeGradesMakesTheHubStaleOnceAndBeforeAnyNot) {
    watchHub();
    graph.api->answer(QStringLiteral("flashcards"), cards(3));
    open();
    // The count is taken with the page already open, so it includes the hub's own first fetch and
    // anything opening the page caused.
    const int before = graph.calls("reviews");
    leave();
    EXPECT_EQ(graph.calls("reviews"), before) << "nothing graded";

    // The page is pushed again on the same navigator rather than through open(), which would
    // replace the navigator.
    navigator->push(ui::Routes::flashcards(4, std::nullopt));
    settle();
    screen = dynamic_cast<FlashcardsScreen*>(navigator->topPage());
    ASSERT_NE(screen, nullptr);
    flip();
    grade(FlashcardGrade::good);
    leave();
    // One of three cards was graded, so the run never finished; the single extra fetch comes from
    // leaving the page.
    EXPECT_EQ(graph.calls("reviews"), before + 1);
}

TEST_F(FlashcardsScreenTest, ClosingThePageDuringAGradeLeavesNothingWaiting) {
    graph.api->answer(QStringLiteral("flashcards"), cards(2));
    open();
    flip();
    auto held = graph.holdGrades();
    QTest::mouseClick(session()->gradeBar()->button(FlashcardGrade::good), Qt::LeftButton);
    graph.settle();
    // The key is copied while the page exists, because leaving destroys the page that holds it.
    const providers::FlashcardsKey key = screen->key();
    leave();
    // The page was the session's only listener, so closing it disposes the controller even though
    // a grade is still out.
    EXPECT_FALSE(graph.container->exists(flashcardSessionControllerProvider(key)));
    held.setValue(reviewOf(1));
    settle();
    EXPECT_EQ(graph.calls("reviewFlashcard"), 1);
    // The late answer finds no session. It must neither send the grade again nor disturb the
    // navigator, which is back to its root page.
    EXPECT_EQ(navigator->depth(), 1);
}

} // namespace
} // namespace orva::features::reviews
