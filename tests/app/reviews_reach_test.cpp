// The reviews are reachable from the running app: a reviews link opens the hub in the home
// tab, a mind-map tile opens the map, a deck row the flashcards page, where the keyboard
// alone turns a card, grades it and leaves by Escape.

#include "app_fixture.h"

#include "features/reviews/flashcards_screen.h"
#include "features/reviews/flashcards_views.h"
#include "features/reviews/mind_map_screen.h"
#include "features/reviews/reviews_hub_screen.h"
#include "features/reviews/widgets/flip_card.h"
#include "features/reviews/widgets/grade_bar.h"
#include "ui/blocks/content_views.h"
#include "ui/navigation/open_app_link.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using features::reviews::FlashcardsScreen;
using features::reviews::FlipCard;
using features::reviews::GradeButton;

// Walks through the reviews from a link to the hub, into a mind map and back, then into a deck of
// flashcards that is worked by keyboard alone. The canned data hangs together by id: map 21 and
// deck 4 name the widgets to click, and the deck's two cards carry the same unit. The hub and the
// map live in the home tab's navigator, the flashcards page in the app's. Keyboard steps depend on
// where the focus was left by the step before, so their order matters.
models::ReviewsHub reachHub() {
    models::ReviewsHub hub;
    models::SummaryListItem map;
    map.id = 21;
    map.kind = models::SummaryKind::mindmap;
    map.title = QStringLiteral("Circuits");
    hub.mindmaps << map;
    models::FlashcardDeck deck;
    deck.unitId = 4;
    deck.unitNumber = 1;
    deck.unitTitle = QStringLiteral("Electricity");
    deck.cardsCount = 2;
    deck.dueCount = 2;
    hub.flashcardDecks << deck;
    return hub;
}

// Ids 1 and 2 fix the order the test relies on: card 1 is graded first, and the counter then
// stands at the second of two.
QList<models::Flashcard> reachCards() {
    QList<models::Flashcard> out;
    for (qint64 id : {1, 2}) {
        models::Flashcard c;
        c.id = id;
        c.unitId = 4;
        c.front = QStringLiteral("Front");
        c.back = QStringLiteral("Back");
        out << c;
    }
    return out;
}

// Presses Tab until a widget of type W has the keyboard.
template <class W> W* tabTo(AppHarness& h, int most = 30) {
    // Focus is checked before each press, so a widget that already has the keyboard is returned
    // without moving on. The limit ends the walk when Tab keeps circling without meeting a W.
    for (int i = 0; i < most; ++i) {
        if (auto* w = qobject_cast<W*>(QApplication::focusWidget()))
            return w;
        // With nothing focused yet, the key goes to the active window, from where Tab can enter
        // the page. With no active window either, there is nowhere to send it.
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget()
                                                  : QApplication::activeWindow();
        if (!at)
            return nullptr;
        QTest::keyClick(at, Qt::Key_Tab);
        h.settle();
    }
    // The loop ends on a key press, so the place reached by the last Tab still has to be looked
    // at.
    return qobject_cast<W*>(QApplication::focusWidget());
}

TEST(ReviewsReach, FromAReviewsLinkToTheMapAndTheCardsAndOutByKeyboard) {
    AppHarness h;
    h.api->answer(QStringLiteral("reviews"), reachHub());
    h.api->answer(QStringLiteral("flashcards"), reachCards());
    models::SummaryDetail summary;
    summary.id = 21;
    summary.title = QStringLiteral("Circuits");
    // A root with two children, three nodes in all, so the last one has index 2.
    summary.blocks << models::MindmapBlock{
        models::MindNode{QStringLiteral("Current"),
                         {models::MindNode{QStringLiteral("Charge"), {}},
                          models::MindNode{QStringLiteral("Discharge"), {}}}}};
    h.api->answer(QStringLiteral("summary"), summary);
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    // Key focus needs an active window: without one, QApplication::focusWidget() is null and the
    // Tab walk has nowhere to start.
    QApplication::setActiveWindow(h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
    ASSERT_NE(h.authScreen(), nullptr);

    auto link = launch(ui::openAppLink(h.app()->context(), models::AppLink{models::ReviewsLink{}}));
    h.settle();
    h.drawFrame();
    h.advance(std::chrono::milliseconds(1000));
    ui::PageNavigator* home = ui::tabNavigatorKey(ui::AppTab::home).navigator();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->routeNames().constLast(), QStringLiteral("reviews"));
    // Waits in real time for the page change to end, so that the click on the tile meets a page at
    // rest.
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* hub = dynamic_cast<features::reviews::ReviewsHubScreen*>(home->topPage());
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->body(), features::reviews::ReviewsHubScreen::Body::content);

    // The tile's object name ends in the id of the map in the hub, 21.
    QTest::mouseClick(hub->findChild<QWidget*>(QStringLiteral("reviews-tile-21")), Qt::LeftButton);
    h.settle();
    ASSERT_EQ(home->routeNames().constLast(), QStringLiteral("mind-map"));
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* map = dynamic_cast<features::reviews::MindMapScreen*>(home->topPage());
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->mapView(), nullptr);
    // The map grows away from its root on screen (leftwards right to left): the arrow pointing
    // that way walks on to the next chip, the other one back.
    {
        ui::MindMapView* view = map->mapView();
        view->setFocus(Qt::TabFocusReason);
        const bool rtl = view->layoutDirection() == Qt::RightToLeft;
        const Qt::Key outward = rtl ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key inward = rtl ? Qt::Key_Right : Qt::Key_Left;
        QTest::keyClick(view, outward);
        QTest::keyClick(view, outward);
        // The map is only one level deep below its root, so reaching index 2 shows that the arrow
        // goes on from one sibling to the next instead of stopping at the first child.
        EXPECT_EQ(view->currentNode(), 2);
        QTest::keyClick(view, inward);
        EXPECT_EQ(view->currentNode(), 1);
    }
    // Back to the hub, whose page stayed beneath the map; the pointer taken earlier is used again
    // for the deck.
    home->pop();
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();

    QTest::mouseClick(hub->findChild<QWidget*>(QStringLiteral("reviews-deck-4")), Qt::LeftButton);
    h.settle();
    // Flashcards open in the app's navigator and not in the home tab, so the remaining route
    // checks ask this one.
    ui::PageNavigator* root = h.navigator();
    ASSERT_EQ(root->routeNames().constLast(), QStringLiteral("flashcards"));
    EXPECT_TRUE(QTest::qWaitFor([root] { return !root->isTransitioning(); }, 3000));
    h.settle();
    auto* page = dynamic_cast<FlashcardsScreen*>(root->topPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->sessionView(), nullptr);

    // As a pupil back at the keyboard: the window has it.
    QApplication::setActiveWindow(h.root.get());
    FlipCard* card = tabTo<FlipCard>(h);
    ASSERT_NE(card, nullptr);
    QTest::keyClick(card, Qt::Key_Space);
    h.settle();
    EXPECT_TRUE(card->flipped());
    // Looked for only after the card is turned, with Tab going on from the card that has the
    // focus.
    GradeButton* grade = tabTo<GradeButton>(h);
    ASSERT_NE(grade, nullptr);
    QTest::keyClick(grade, Qt::Key_Return);
    h.settle();
    // The call log is searched by text. The comma after the 1 keeps ids such as 10 from matching,
    // and the grade itself is left open, since Tab simply stops at the first grade button it
    // meets.
    EXPECT_TRUE(h.api->calls.filter(QStringLiteral("reviewFlashcard(1,")).size() == 1)
        << h.api->calls.join(u' ').toStdString();
    // Grading card 1 of 2 moves on to the second card.
    EXPECT_EQ(page->counter()->text(), QStringLiteral("2 / 2"));
    // The keyboard stays with the cards: on the next card (or the grade row), not thrown out to
    // the page's header.
    h.advance(std::chrono::milliseconds(1000));
    h.settle();
    QWidget* after = QApplication::focusWidget();
    // Asked again because the session has moved on since the first check and the pointer is used
    // just below.
    ASSERT_NE(page->sessionView(), nullptr);
    // Being inside the session view is not enough: the focus must be on a card or a grade button,
    // so that the next key press carries on with the review. On failure the message names the
    // widget that has it.
    EXPECT_TRUE(after && page->sessionView()->isAncestorOf(after) &&
                (qobject_cast<FlipCard*>(after) || qobject_cast<GradeButton*>(after)))
        << (after ? after->metaObject()->className() : "nothing") << " \""
        << (after ? after->objectName().toStdString() : std::string()) << "\"";

    QWidget* focused = QApplication::focusWidget();
    // Escape goes to whatever has the focus, as a real key press would, and to the window itself
    // when nothing has.
    QTest::keyClick(focused ? focused : h.root.get(), Qt::Key_Escape);
    h.settle();
    EXPECT_NE(root->routeNames().constLast(), QStringLiteral("flashcards"));
}

} // namespace
} // namespace orva::test::app
