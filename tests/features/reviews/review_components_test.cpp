// The review components: the card's turn in both directions and under reduced motion, the
// grade buttons enabled and not, the deck's summary line, the tiles at a large text scale and
// the title's wrapping subtitle.
#include "features/reviews/widgets/flip_card.h"
#include "features/reviews/widgets/grade_bar.h"
#include "features/reviews/widgets/review_cards.h"
#include "features/reviews/widgets/review_title.h"

#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"
#include "ui/kit/kit_text.h"
#include "ui/manual_animation_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orva::features::reviews {
namespace {

using l10n::Tr;

// Exercises the flip card, grade bar, deck row, summary tile and title as single widgets, without
// a page or backend. Most tests hand a new widget to show(), which takes ownership, sizes and
// shows it, and deletes the widget shown before. Time is advanced by hand through the manual
// driver, so a turn or fade is caught halfway or finished at will. Colours and rings are judged
// from rendered pixels, and wording by comparing with the translated strings. The reduced-motion
// setting is shared by the whole process, so TearDown switches it off even after a failed test.
struct ReviewComponentsTest : ::testing::Test {
    void SetUp() override { ui::test::ensureAppFonts(); }
    void TearDown() override { core::AppMotion::setUserReduced(false); }
    template <class W> W* show(W* w, QSize size = {360, 420}) {
        holder.reset(w);
        w->resize(size);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // The callback only counts requests to turn. The card does not turn by itself on a tap; its
    // owner answers by calling setFlipped.
    FlipCard* flipCard(bool flipped = false) {
        auto* card = new FlipCard(new QWidget, new QWidget, flipped, [this] { ++flips; });
        return show(card);
    }

    ui::ManualAnimationDriver animations;
    // Declared after the driver, so the widgets are destroyed while the driver still exists.
    std::unique_ptr<QWidget> holder;
    int flips = 0;
};

TEST_F(ReviewComponentsTest, TheTurnGoesTheOtherWayRightToLeft) {
    const QSizeF size(360, 480);
    // One value on each side of the halfway point: at 0.25 the question is still up, at 0.75 the
    // answer is.
    for (qreal turn : {0.25, 0.75}) {
        const FlipCardState ltr = layoutFlipCard(size, turn, Qt::LeftToRight);
        const FlipCardState rtl = layoutFlipCard(size, turn, Qt::RightToLeft);
        EXPECT_EQ(ltr.answerFace, turn >= 0.5);
        EXPECT_NE(ltr.angle, 0);
        EXPECT_DOUBLE_EQ(ltr.angle, -rtl.angle);
        // The card turns about its vertical middle: the centre stays put.
        EXPECT_NEAR(ltr.transform.map(QPointF(180, 240)).x(), 180, 1e-6);
    }
    // At rest on the question side there must be no transform at all, not merely one that is
    // nearly flat.
    EXPECT_TRUE(layoutFlipCard(size, 0, Qt::LeftToRight).transform.isIdentity());
    // At the end the answer's picture reads the right way round.
    EXPECT_NEAR(layoutFlipCard(size, 1, Qt::LeftToRight).transform.map(QPointF(10, 10)).x(), 10,
                1e-6);
}

TEST_F(ReviewComponentsTest, ReducedMotionKeepsTheAnswerAndTheNextTurnCrossFades) {
    FlipCard* card = flipCard();
    card->setFlipped(true);
    EXPECT_TRUE(card->isTurning());
    // The extra 20 ms step safely past the end of the turn, so the check does not hang on the last
    // frame.
    animations.advanceBy(FlipCard::turnMs + 20);
    EXPECT_FALSE(card->isTurning());
    EXPECT_TRUE(card->answerFace()->isVisibleTo(card));

    // Switching to reduced motion while the answer is up must not send the card back to its
    // question.
    core::AppMotion::setUserReduced(true);
    EXPECT_TRUE(card->answerFace()->isVisibleTo(card));
    EXPECT_EQ(card->turn(), 1);
    card->setFlipped(false);
    EXPECT_FALSE(card->isTurning());
    EXPECT_TRUE(card->isFading());
    // Under reduced motion the turn jumps straight to its final value and a cross-fade covers the
    // change, so turn() is 0 while the fade still runs.
    EXPECT_EQ(card->turn(), 0);
    animations.advanceBy(200);
    EXPECT_FALSE(card->isFading());
    EXPECT_TRUE(card->questionFace()->isVisibleTo(card));
    EXPECT_FALSE(card->answerFace()->isVisibleTo(card));
}

TEST_F(ReviewComponentsTest, TheFocusedCardTurnsOnTheActivateKeysAndATap) {
    FlipCard* card = flipCard();
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Return);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    // Space, Return and the click count once each, which also shows that no key press is reported
    // twice.
    EXPECT_EQ(flips, 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::Button);
}

TEST_F(ReviewComponentsTest, ADisabledGradeBarIgnoresClicksAndKeysAndPaintsFaded) {
    QList<FlashcardGrade> graded;
    // Only good has an interval, so the bar also has to build the other buttons without one.
    QMap<FlashcardGrade, GradeInterval> intervals{{FlashcardGrade::good, {"days", 3}}};
    auto* bar =
        show(new GradeBar([&](FlashcardGrade g) { graded << g; }, intervals, false), {360, 80});
    for (FlashcardGrade g : kGrades) {
        GradeButton* button = bar->button(g);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QStringLiteral("grade-") + models::wire(g));
        QTest::mouseClick(button, Qt::LeftButton);
        // Focus is set on each button in turn, so the keys really are aimed at it and the silence
        // is not due to a missing target.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
    }
    EXPECT_TRUE(graded.isEmpty());

    // Draws the button on a transparent image without the window background, so its opacity ends
    // up in the alpha of the pixels. The sample is taken at half the width, 6 pixels below the
    // top, on the button's fill.
    const auto fillAlpha = [](GradeButton* b) {
        QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        b->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return qAlpha(img.pixel(img.width() / 2, 6));
    };
    const int faded = fillAlpha(bar->button(FlashcardGrade::hard));
    bar->setGradesEnabled(true);
    const int full = fillAlpha(bar->button(FlashcardGrade::hard));
    // The same pixel is compared before and after enabling, so the theme's own alpha cancels out;
    // 2 steps are allowed for rounding.
    EXPECT_NEAR(faded, full * GradeButton::disabledOpacity, 2);
    QTest::mouseClick(bar->button(FlashcardGrade::easy), Qt::LeftButton);
    EXPECT_EQ(graded, QList<FlashcardGrade>{FlashcardGrade::easy});
}

TEST_F(ReviewComponentsTest, AGradeWithoutIntervalIsReadByItsLabelAlone) {
    GradeButton bare(FlashcardGrade::hard, std::nullopt);
    EXPECT_EQ(bare.spokenLabel(), Tr::tr(u"reviews.grade.hard"));
    // The accessible name has to follow the spoken label, since that is what a screen reader
    // receives.
    EXPECT_EQ(bare.accessibleName(), bare.spokenLabel());
    GradeButton timed(FlashcardGrade::again, GradeInterval{"minutes", 10});
    EXPECT_EQ(timed.spokenLabel(), Tr::tr(u"reviews.flashcards.grade_semantics",
                                          {{"grade", Tr::tr(u"reviews.grade.again")},
                                           {"interval", Tr::trCount(u"minutes", 10)}}));
}

// The keyboard's ring must stand out from every grade's own border, "good"'s too, whose border
// has the ring's hue: along the whole edge the picture changes plainly, not by a shade.
TEST_F(ReviewComponentsTest, AKeyboardFocusedGradeShowsARingApartFromItsOwnBorder) {
    // Counts the pixels in which at least one colour channel changes by 64 or more. A change from
    // (200, 200, 200) to (200, 130, 200) differs by 70 and counts; one to (200, 150, 200) differs
    // by 50 and does not.
    const auto strongChanges = [](const QImage& a, const QImage& b) {
        int changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int diff =
                    std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
                changed += diff >= 64;
            }
        return changed;
    };
    for (FlashcardGrade g : kGrades) {
        SCOPED_TRACE(models::wire(g).toStdString());
        auto* holderWidget = new QWidget;
        auto* grade = new GradeButton(g, GradeInterval{"days", 3}, holderWidget);
        grade->setGeometry(10, 10, 90, 64);
        // Takes the focus first, so that the plain picture shows the grade without focus in an
        // otherwise identical active window.
        auto* other = new QPushButton(holderWidget);
        other->setGeometry(10, 90, 40, 20);
        show(holderWidget, {110, 120});
        QApplication::setActiveWindow(holderWidget);
        ASSERT_TRUE(QTest::qWaitForWindowActive(holderWidget));
        // Qt sets this attribute when the keyboard moves the focus. Here code moves it, so it is
        // set by hand to let the style treat the focus as coming from the keys.
        holderWidget->setAttribute(Qt::WA_KeyboardFocusChange);
        other->setFocus(Qt::TabFocusReason);
        const QImage plain = grade->grab().toImage();
        grade->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(grade->hasFocus());
        const QImage ringed = grade->grab().toImage();
        // Most of the way round the edge (a rounded corner cuts a few pixels).
        EXPECT_GE(strongChanges(plain, ringed), grade->width() + grade->height());
    }
}

TEST_F(ReviewComponentsTest, ADecksLineCountsItsCardsThenWhatIsDue) {
    const auto deck = [](qint64 cards, qint64 due, qint64 fresh) {
        models::FlashcardDeck d;
        d.cardsCount = cards;
        d.dueCount = due;
        d.newCount = fresh;
        return d;
    };
    const QString sep = QStringLiteral(" • ");
    // Due cards take precedence, new cards are named when nothing is due, and "up to date" needs
    // both counts to be 0.
    EXPECT_EQ(DeckRow::metaOf(deck(12, 3, 0)),
              Tr::trCount(u"cards", 12) + sep + Tr::tr(u"reviews.deck.due", {{"n", "3"}}));
    EXPECT_EQ(DeckRow::metaOf(deck(5, 0, 2)),
              Tr::trCount(u"cards", 5) + sep + Tr::tr(u"reviews.deck.new", {{"n", "2"}}));
    EXPECT_TRUE(DeckRow::metaOf(deck(5, 0, 0)).endsWith(Tr::tr(u"reviews.deck.up_to_date")));
    EXPECT_FALSE(DeckRow::metaOf(deck(5, 1, 1)).contains(Tr::tr(u"reviews.deck.up_to_date")));
}

TEST_F(ReviewComponentsTest, TilesGrowTallerAtALargeTextScaleAndKeepTheirWidth) {
    models::SummaryListItem item;
    item.id = 3;
    item.kind = models::SummaryKind::mindmap;
    item.title = QStringLiteral("Ohm");
    auto* window = new QWidget;
    // The scale is set on the parent before the tile is built, so the tile can already use it when
    // it works out its height.
    window->setProperty("orva.textScale", 2.0);
    auto* tile = new SummaryTile(
        item, [] {}, window);
    show(window);
    EXPECT_GT(SummaryTile::heightOf(tile), 120);
    EXPECT_GT(tile->minimumHeight(), 120);
    // Only the height follows the text scale; a fixed width keeps the tiles of a row even.
    EXPECT_EQ(tile->width(), 148);
    // Title and kind are joined with the Arabic comma.
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Ohm، ") + Tr::tr(u"reviews.tile.mindmap"));
}

TEST_F(ReviewComponentsTest, ALongSubtitleWrapsWhileTheTitleKeepsOneLine) {
    auto* title = show(new ReviewTitle(ui::LiveText("reviews.flashcards.title"),
                                       QStringLiteral("الظواهر الكهربائية ").repeated(8)),
                       {200, 200});
    ASSERT_NE(title->subtitleText(), nullptr);
    // Eight repetitions cannot fit on one line of 200 pixels. The subtitle has to wrap and show
    // all of its text, while the title above it stays on a single line.
    EXPECT_GT(title->subtitleText()->layoutAt(200).lines, 1);
    EXPECT_FALSE(title->subtitleText()->layoutAt(200).elided);
    EXPECT_EQ(title->titleText()->layoutAt(200).lines, 1);
    EXPECT_EQ(title->titleText()->role(), ui::TextRole::header);
    auto* bare = new ReviewTitle(ui::LiveText("reviews.flashcards.title"), QString());
    EXPECT_EQ(bare->subtitleText(), nullptr);
    // This title was never passed to show() and has no parent, so nothing else would free it.
    delete bare;
}

} // namespace
} // namespace orva::features::reviews
