// The reviews hub: the rows of the today card from the service's counts, the sections a hub
// shows with and without flashcards, and where its tiles and rows lead.
#include "features/reviews/flashcards_screen.h"
#include "features/reviews/mind_map_screen.h"
#include "features/reviews/reviews_hub_model.h"
#include "features/reviews/reviews_hub_screen.h"
#include "features/reviews/reviews_routes.h"
#include "features/reviews/widgets/review_cards.h"

#include "l10n/tr.h"
#include "reviews_graph.h"
#include "ui/app_fonts_fixture.h"
#include "ui/cards/list_card.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::reviews {
namespace {

using l10n::Tr;

// The unit id doubles as its number and its title, and the deck size stays 10 whatever the counts
// are: deck(4, 3, 1) is "Unit 4" with three cards due and one new.
models::FlashcardDeck deck(qint64 unit, qint64 due, qint64 fresh) {
    models::FlashcardDeck d;
    d.unitId = unit;
    d.unitNumber = unit;
    d.unitTitle = QStringLiteral("Unit %1").arg(unit);
    d.cardsCount = 10;
    d.dueCount = due;
    d.newCount = fresh;
    return d;
}

// The title follows from the id, which lets a test recognise the item on the page it opens: item
// 21 arrives there as "Item 21".
models::SummaryListItem item(qint64 id, models::SummaryKind kind) {
    models::SummaryListItem i;
    i.id = id;
    i.kind = kind;
    i.title = QStringLiteral("Item %1").arg(id);
    return i;
}

// An empty limit means an untimed challenge, and an empty result means none came with the state,
// which can happen even when the status is done.
models::DailyChallengeState daily(models::DailyStatus status, qint64 questions = 0,
                                  std::optional<qint64> limit = {},
                                  std::optional<models::DailyResult> result = {}) {
    models::DailyChallengeState d;
    d.status = status;
    d.questionsCount = questions;
    d.timeLimitSeconds = limit;
    d.result = result;
    return d;
}

// Keeps the order of the entries, so comparing the keys checks both which rows exist and how they
// are sorted.
QStringList keysOf(const QList<TodayEntry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << e.key;
    return out;
}

// Each case gives a daily state and a card count, and expects the row keys in order, the value on
// the daily row and where that row leads.
TEST(TodayEntries, RowsFollowTheDailyStatusTheCardsForTodayAndTheMistakes) {
    const QString daily_ = QStringLiteral("reviews-entry-daily");
    const QString cards_ = QStringLiteral("reviews-entry-flashcards");
    const QString mistakes_ = QStringLiteral("reviews-entry-mistakes");
    struct Case {
        const char* name;
        models::DailyChallengeState daily;
        qint64 cardsForToday;
        QStringList keys;
        std::optional<QString> dailyValue;
        TodayOpens dailyOpens;
    };
    // The two available cases differ in more than the cards row: with five questions the daily row
    // opens the challenge, while with none it is still listed but opens nothing. A value such as
    // "7 / 10" appears only when a result came; done without one leaves it empty.
    const Case cases[] = {
        {"unknown", daily(models::DailyStatus::unknown), 0, {mistakes_}, {}, TodayOpens::nothing},
        {"available",
         daily(models::DailyStatus::available, 5),
         3,
         {daily_, cards_, mistakes_},
         {},
         TodayOpens::dailyChallenge},
        {"empty pool",
         daily(models::DailyStatus::available, 0),
         0,
         {daily_, mistakes_},
         {},
         TodayOpens::nothing},
        {"done with result",
         daily(models::DailyStatus::done, 10, {}, models::DailyResult{1, 7, 10, 70, true}),
         0,
         {daily_, mistakes_},
         QStringLiteral("7 / 10"),
         TodayOpens::dailyChallenge},
        {"done without",
         daily(models::DailyStatus::done, 10),
         0,
         {daily_, mistakes_},
         {},
         TodayOpens::dailyChallenge},
        {"no year",
         daily(models::DailyStatus::noYear),
         0,
         {daily_, mistakes_},
         {},
         TodayOpens::dailyChallenge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        models::ReviewsHub hub;
        hub.dailyChallenge = c.daily;
        // The number of cards is passed in separately and the hub has no decks here, so the cards
        // row depends on this argument: 3 brings it up, 0 leaves it out.
        const auto entries = todayEntriesOf(hub, c.cardsForToday);
        EXPECT_EQ(keysOf(entries), c.keys);
        // An unknown status gives no daily row, so the first entry is then the mistakes row and
        // these checks don't apply. The key comparison above already covers that case.
        if (entries.first().key == daily_) {
            EXPECT_EQ(entries.first().value, c.dailyValue);
            EXPECT_EQ(entries.first().opens, c.dailyOpens);
            EXPECT_EQ(entries.first().active, c.dailyOpens != TodayOpens::nothing);
        }
        // The mistakes row is always there and opens, also with nothing to practise.
        EXPECT_EQ(entries.last().opens, TodayOpens::mistakes);
        // Active and opening are separate things on this row: it leads to the mistakes page yet
        // stays inactive without any mistakes. On the daily row the two go together.
        EXPECT_FALSE(entries.last().active);
        EXPECT_EQ(entries.last().subtitle, Tr::tr(u"reviews.entry.mistakes.none"));
    }
}

// 90 seconds are one and a half minutes and read as 2, so the pupil is never told less than the
// limit. Without a limit the line is the question count alone, with no minutes.
TEST(TodayEntries, ATimedChallengeReadsItsQuestionsAndMinutesRoundedUp) {
    const auto d = daily(models::DailyStatus::available, 5, 90);
    EXPECT_EQ(availableLine(d),
              Tr::tr(u"reviews.entry.daily.available", {{"questions", Tr::trCount(u"questions", 5)},
                                                        {"minutes", Tr::trCount(u"minutes", 2)}}));
    EXPECT_EQ(availableLine(daily(models::DailyStatus::available, 5)),
              Tr::trCount(u"questions", 5));
}

struct ReviewsHubTest : ::testing::Test {
    // The config is built inside the initialiser because the graph takes it at construction and
    // overrides the provider with it; changing it in a test body would come too late.
    explicit ReviewsHubTest(bool flashcards = true)
        : graph([flashcards] {
            models::AppConfigData c;
            c.features.flashcards = flashcards;
            return c;
        }()) {}
    // Runs after the fixture is constructed but before open() creates the first widget, so text is
    // laid out with the app's fonts.
    void SetUp() override { ui::test::ensureAppFonts(); }

    // The answer and the routes must be in place before the navigator is made, since it builds the
    // hub page straight from the route. The assertions end only this function: a test that calls
    // it carries on after a failure here.
    void open(models::ReviewsHub hub, std::optional<qint64> year = std::nullopt) {
        graph.api->answer(QStringLiteral("reviews"), hub);
        installReviewsRoutes(graph.context->routes);
        navigator.reset();
        navigator = std::make_unique<ui::PageNavigator>(*graph.context, &ui::rootNavigatorKey(),
                                                        ui::Routes::reviews(year));
        navigator->resize(420, 1400);
        navigator->show();
        settle();
        screen = dynamic_cast<ReviewsHubScreen*>(navigator->topPage());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->body(), ReviewsHubScreen::Body::content);
    }
    // The first pass delivers data and may start transitions, the manual driver then plays a
    // second of them, and the last pass runs whatever their end has queued.
    void settle() {
        graph.settle();
        animations.advanceBy(1000);
        graph.settle();
    }
    // Searches below the page in screen, not the page on top. After pushing another hub, screen
    // has to be set again or the lookup still sees the old one. The result is null when the name
    // is absent or the widget has another type.
    template <class W = QWidget> W* find(const QString& name) const {
        return screen->findChild<W*>(name);
    }
    QString top() const { return navigator->routeNames().constLast(); }

    // Declared first and so destroyed last: the driver is there before any widget animates and
    // outlives the navigator, which in turn goes before the graph it refers to.
    ui::ManualAnimationDriver animations;
    test::reviews::ReviewsGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    ReviewsHubScreen* screen = nullptr;
};

struct ReviewsHubWithoutCardsTest : ReviewsHubTest {
    ReviewsHubWithoutCardsTest()
        : ReviewsHubTest(false) {}
};

// Flashcards are enabled here, so it is the lack of decks that hides their section and row. The
// mistakes row stays, as it doesn't depend on what the hub holds.
TEST_F(ReviewsHubTest, AnEmptyHubShowsTheTodaySectionAndTheNothingYetCard) {
    open(models::ReviewsHub{});
    EXPECT_NE(find("reviews-today"), nullptr);
    ASSERT_NE(find("reviews-nothing-yet"), nullptr);
    EXPECT_EQ(find<ui::KitText>("reviews-nothing-yet-message")->text(),
              Tr::tr(u"reviews.empty.message"));
    EXPECT_EQ(find("reviews-flashcards-section"), nullptr);
    EXPECT_EQ(find("reviews-entry-flashcards"), nullptr);
    EXPECT_NE(find("reviews-entry-mistakes"), nullptr);
}

// With the feature off, decks in the answer are not displayed, yet they still count as content and
// keep the nothing-yet card away.
TEST_F(ReviewsHubWithoutCardsTest, NoDeckSectionNorCardsRowEvenWhenDecksCame) {
    models::ReviewsHub hub;
    hub.flashcardDecks << deck(4, 3, 1);
    open(hub);
    EXPECT_EQ(find("reviews-flashcards-section"), nullptr);
    EXPECT_EQ(find("reviews-entry-flashcards"), nullptr);
    EXPECT_EQ(find("reviews-nothing-yet"), nullptr) << "decks came, so something exists";

    // Invalidating the provider makes the open screen ask again and get the empty hub, so the card
    // now appears on the same page. Its message is the variant for a school without flashcards.
    models::ReviewsHub none;
    graph.api->answer(QStringLiteral("reviews"), none);
    graph.container->invalidate(providers::reviewsProvider);
    settle();
    ASSERT_NE(find<ui::KitText>("reviews-nothing-yet-message"), nullptr);
    EXPECT_EQ(find<ui::KitText>("reviews-nothing-yet-message")->text(),
              Tr::tr(u"reviews.empty.message_no_cards"));
}

TEST_F(ReviewsHubTest, TheCardsRowCountsDueAndNewOverEveryDeckOfThePupilsYearOnly) {
    models::ReviewsHub hub;
    hub.flashcardDecks << deck(4, 3, 1) << deck(5, 0, 0) << deck(6, 0, 2);
    open(hub);
    auto* row = find<ui::ListCardRow>("reviews-entry-flashcards");
    ASSERT_NE(row, nullptr);
    // Unit 4 gives 3 + 1, unit 5 nothing and unit 6 gives 0 + 2, so the row reads six cards.
    EXPECT_EQ(row->meta()->text(),
              Tr::tr(u"reviews.entry.flashcards.due", {{"cards", Tr::trCount(u"cards", 6)}}));
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    auto* page = dynamic_cast<FlashcardsScreen*>(navigator->topPage());
    ASSERT_NE(page, nullptr);
    // No unit together with due means the cards for today across all units, whereas a deck row
    // carries its own unit.
    EXPECT_EQ(page->key().unitId, std::nullopt);
    EXPECT_TRUE(page->key().due);
    navigator->pop();
    settle();

    // Another year's hub shows its decks, but today's cards are the pupil's own.
    navigator->push(ui::Routes::reviews(9));
    settle();
    // The push created a second hub page, and find() must look in that one.
    screen = dynamic_cast<ReviewsHubScreen*>(navigator->topPage());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("reviews(9)")));
    // The fake gives the same decks for year 9, so the deck row proves they arrived and the
    // missing cards row is down to the year, not to empty counts.
    EXPECT_NE(find("reviews-deck-4"), nullptr);
    EXPECT_EQ(find("reviews-entry-flashcards"), nullptr);
}

TEST_F(ReviewsHubTest, TilesAndDeckRowsOpenTheirPages) {
    models::ReviewsHub hub;
    hub.summaries << item(11, models::SummaryKind::summary);
    hub.mindmaps << item(21, models::SummaryKind::mindmap);
    hub.flashcardDecks << deck(4, 3, 0);
    open(hub);

    QTest::mouseClick(find("reviews-tile-21"), Qt::LeftButton);
    settle();
    ASSERT_EQ(top(), QStringLiteral("mind-map"));
    auto* map = dynamic_cast<MindMapScreen*>(navigator->topPage());
    ASSERT_NE(map, nullptr);
    // The title from the hub's list travels along with the tap and shows on the opened page.
    EXPECT_EQ(map->subtitle(), QStringLiteral("Item 21"));
    navigator->pop();
    settle();

    QTest::mouseClick(find("reviews-tile-11"), Qt::LeftButton);
    settle();
    EXPECT_EQ(top(), QStringLiteral("summary"));
    navigator->pop();
    settle();

    auto* row = find<DeckRow>("reviews-deck-4");
    ASSERT_NE(row, nullptr);
    // The deck row is opened from the keyboard, which covers focus and Return where the tiles
    // above cover the mouse.
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Return);
    settle();
    ASSERT_EQ(top(), QStringLiteral("flashcards"));
    auto* cards = dynamic_cast<FlashcardsScreen*>(navigator->topPage());
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->key().unitId, 4);
}

} // namespace
} // namespace orva::features::reviews
