// The quiz player's chrome over fixed values: the question card and its hints, the verdict
// card, the top bar with its timer and track, the navigator's squares and the views shown when
// there is no question.
#include "features/quiz/widgets/motion_size.h"
#include "features/quiz/widgets/question_card.h"
#include "features/quiz/widgets/question_navigator.h"
#include "features/quiz/widgets/quiz_bottom_bar.h"
#include "features/quiz/widgets/quiz_player_views.h"
#include "features/quiz/widgets/quiz_top_bar.h"
#include "features/quiz/widgets/verdict_card.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/progress_track.h"
#include "ui/manual_animation_driver.h"
#include "ui/widgets/modal_sheet.h"

#include "core/async/post_frame.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "quiz_test_support.h"
#include "state/provider_container.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::quiz {
namespace {

using orva::test::question;

// Expected texts are looked up by key, so the tests hold for the current translation and don't
// need a copy of its wording.
QString chromeTr(const char* key, l10n::TrArgs args = {}) {
    return l10n::Tr::tr(QString::fromLatin1(key), args);
}

// The context is built from references to the container and the frame scheduler, so both must stay
// declared above it: members are built in order and destroyed in reverse. Only the question card
// needs the context here; the other widgets are made without it.
struct ChromeTest : ::testing::Test {
    state::ProviderContainer container;
    core::ManualPostFrameScheduler frames;
    ui::ScreenContext context{container, frames};
};

// --- hints and the card ----------------------------------------------------------------------

TEST_F(ChromeTest, TheHintFollowsTheTypeAndTheCountInArabicAgreement) {
    const QString answers = QStringLiteral("answers");
    struct Case {
        const char* type;
        Json payload;
        QString expected;
    };
    // Builds the expected hint in two lookups. The inner one gives the counted phrase, with n
    // filled in when a number is passed, and the outer one sets that phrase into the sentence as
    // "count". The forms for one and two are asked for without n.
    auto count = [](const char* key, std::optional<int> n = std::nullopt) {
        l10n::TrArgs args;
        if (n)
            args.append({QStringLiteral("n"), QString::number(*n)});
        return chromeTr("quiz.hint.multiple_choice_count",
                        {{QStringLiteral("count"), chromeTr(key, args)}});
    };
    // The last two digits choose the form: 103 leaves 3 and takes the "few" form, while 111 leaves
    // 11 and takes "many", as 100 does. Zero, a negative count and the text "3" are no usable
    // count, so the plain hint is expected. In the same way the text "true" doesn't count as a
    // true flag, and an unknown type gets the unsupported hint.
    const Case cases[] = {
        {"multiple_choice", {{"select_count_hint", 2}}, count("quiz.hint.answers_two")},
        {"multiple_choice", {{"select_count_hint", 1}}, count("quiz.hint.answers_one")},
        {"multiple_choice", {{"select_count_hint", 3}}, count("quiz.hint.answers_few", 3)},
        {"multiple_choice", {{"select_count_hint", 103}}, count("quiz.hint.answers_few", 103)},
        {"multiple_choice", {{"select_count_hint", 11}}, count("quiz.hint.answers_many", 11)},
        {"multiple_choice", {{"select_count_hint", 100}}, count("quiz.hint.answers_many", 100)},
        {"multiple_choice", {{"select_count_hint", 111}}, count("quiz.hint.answers_many", 111)},
        {"multiple_choice", {{"select_count_hint", 0}}, chromeTr("quiz.hint.multiple_choice")},
        {"multiple_choice", {{"select_count_hint", -2}}, chromeTr("quiz.hint.multiple_choice")},
        {"multiple_choice", {{"select_count_hint", "3"}}, chromeTr("quiz.hint.multiple_choice")},
        {"fill_blank",
         {{"gaps", Json::array({Json::object()})}},
         chromeTr("quiz.hint.fill_blank_one")},
        {"fill_blank", {{"gaps", Json::array({1, 2, 3})}}, chromeTr("quiz.hint.fill_blank")},
        {"image_choice", {{"multiple", true}}, chromeTr("quiz.hint.image_choice_multiple")},
        {"image_choice", {{"multiple", "true"}}, chromeTr("quiz.hint.image_choice")},
        {"bogus_type", Json::object(), chromeTr("quiz.player.unsupported_hint")},
        {"ordering", Json::object(), chromeTr("quiz.hint.ordering")},
        {"true_false", Json::object(), chromeTr("quiz.hint.true_false")},
    };
    // The type and the payload are printed with a failure, since many rows share a type and the
    // row couldn't be told otherwise.
    for (const Case& c : cases)
        EXPECT_EQ(questionHint(question(1, c.type, c.payload)), c.expected)
            << c.type << " " << c.payload.dump();
    (void)answers;
}

TEST_F(ChromeTest, TheCardLeavesOutWhatTheViewDrawsAndAnEmptyOrigin) {
    models::QuizMedia media;
    media.url = QStringLiteral("https://example.org/figure.png");
    struct Case {
        const char* type;
        Json payload;
        std::optional<QString> originTitle;
        // Whether each part is expected to exist on the card at all; a part left out is a null
        // pointer, not a hidden widget.
        bool stem, image, origin;
    };
    // Each row gets the same picture, so a missing image can only come from the type: the hotspot
    // row loses the image and keeps the stem, the fill_blank row does the reverse.
    const Case cases[] = {
        {"fill_blank", {{"gaps", Json::array({1})}}, std::nullopt, false, true, false},
        {"hotspot", Json::object(), std::nullopt, true, false, false},
        {"single_choice", Json(), QStringLiteral("Newton"), true, true, true},
        {"single_choice", Json(), QString(), true, true, false},
    };
    for (const Case& c : cases) {
        models::QuizQuestion q = question(1, c.type, c.payload);
        q.media = media;
        // No value leaves the question without an origin, while an empty title still sets one.
        // Both must end without an origin line, so the card has to look at the title and not just
        // at whether an origin is there.
        if (c.originTitle)
            q.origin = models::QuestionOrigin{*c.originTitle, std::nullopt};
        QuestionCard card(context, {q, new QWidget});
        EXPECT_EQ(card.stem() != nullptr, c.stem) << c.type;
        EXPECT_EQ(card.media() != nullptr, c.image) << c.type;
        EXPECT_EQ(card.origin() != nullptr, c.origin) << c.type;
    }
    // One gap is enough to reach the singular hint, which shows that the card passes the payload
    // on to the hint and not only the type.
    models::QuizQuestion q = question(1, "fill_blank", {{"gaps", Json::array({1})}});
    QuestionCard card(context, {q, new QWidget});
    EXPECT_EQ(card.hint()->text(), chromeTr("quiz.hint.fill_blank_one"));
}

// --- the verdict card -------------------------------------------------------------------------

TEST_F(ChromeTest, TheVerdictOutcomeAndPointsAreReadInOrder) {
    struct Case {
        const char* what;
        bool answered, correct;
        double fraction, earned;
        qint64 points;
        VerdictOutcome outcome;
        const char* earnedText;
        const char* pointsText;
    };
    // The rows fix the order in which the fields are read. A missing answer comes first, even with
    // a fraction of 0.5 and a point earned; then the correct flag, even with a fraction of 0.8;
    // then a fraction above zero makes it partial, and what is left is wrong. Points are written
    // with at most two decimals and no trailing zeros: 0.333 gives 0.33, 1.5 stays, 2.0 gives 2.
    const Case cases[] = {
        {"answered, not correct, nothing", true, false, 0, 0, 2, VerdictOutcome::wrong, "0", "2"},
        {"no answer, points earned", false, false, 0.5, 1, 2, VerdictOutcome::unanswered, "1", "2"},
        {"correct below 1", true, true, 0.8, 1.5, 2, VerdictOutcome::correct, "1.5", "2"},
        {"partial", true, false, 0.333, 0.333, 1, VerdictOutcome::partial, "0.33", "1"},
        {"whole number as a real", true, true, 1, 2.0, 2, VerdictOutcome::correct, "2", "2"},
    };
    for (const Case& c : cases) {
        models::QuestionVerdict v = test::verdict(1, c.correct);
        // The outcome reads the answer's presence, so the row without one has to clear it and not
        // merely set the flags.
        if (!c.answered)
            v.answer.reset();
        v.scoreFraction = c.fraction;
        v.pointsEarned = c.earned;
        v.points = c.points;
        VerdictCard card(v, true);
        EXPECT_EQ(card.outcome(), c.outcome) << c.what;
        EXPECT_EQ(card.pointsText(),
                  chromeTr("quiz.feedback.earned", {{QStringLiteral("earned"), c.earnedText},
                                                    {QStringLiteral("points"), c.pointsText}}))
            << c.what;
        // The title is checked against the expected outcome's key, so the heading can't drift from
        // the outcome the card reports.
        EXPECT_EQ(card.titleText()->text(), chromeTr(verdictTitleKey(c.outcome))) << c.what;
    }
}

TEST_F(ChromeTest, TheExplanationTogglesAndABlankOneHasNoToggle) {
    models::QuestionVerdict v = test::verdict(1, false, true);
    // Spaces and a line break alone count as no explanation, so neither the row to tap nor the
    // area below it is made.
    v.reveal->explanation = QStringLiteral("  \n ");
    VerdictCard blank(v, true);
    EXPECT_EQ(blank.toggleRow(), nullptr);
    EXPECT_EQ(blank.explanationArea(), nullptr);

    v.reveal->explanation = QStringLiteral("because");
    // The second argument is the state the card starts in. Closed, it already has its explanation
    // area, but the area has no child until the card is opened.
    VerdictCard closed(v, false);
    ASSERT_NE(closed.toggleRow(), nullptr);
    EXPECT_EQ(closed.explanationArea()->child(), nullptr);
    closed.toggle();
    EXPECT_TRUE(closed.isExpanded());
    EXPECT_NE(closed.explanationArea()->child(), nullptr);
    // A new verdict keeps the pupil's choice.
    closed.setVerdict(test::verdict(1, true, true));
    EXPECT_TRUE(closed.isExpanded());
    EXPECT_EQ(closed.outcome(), VerdictOutcome::correct);
}

// --- the top bar -------------------------------------------------------------------------------

TEST_F(ChromeTest, TheTimerWarnsBelowAMinuteAndWritesMinutesPastAnHour) {
    struct Case {
        qint64 seconds;
        bool warning;
        const char* text;
        const char* icon;
    };
    // The limit is strict: 60 seconds is still calm and 59 warns, as does 0. Minutes aren't
    // carried into hours, so 4500 seconds is 75 times 60 and reads 75:00.
    const Case cases[] = {
        {60, false, "01:00", "schedule"},
        {59, true, "00:59", "timer"},
        {0, true, "00:00", "timer"},
        {4500, false, "75:00", "schedule"},
    };
    QWidget host;
    for (const Case& c : cases) {
        // The pill is a local with a parent. It goes at the end of each round, before the host,
        // and so takes itself off the host's children and isn't deleted twice.
        TimerPill pill(c.seconds, &host);
        const ui::AppTheme& theme = ui::themeOf(&pill);
        EXPECT_EQ(pill.isWarning(), c.warning) << c.seconds;
        EXPECT_EQ(pill.timeText(), QString::fromLatin1(c.text));
        EXPECT_EQ(pill.glyph()->icon().ligature, QString::fromLatin1(c.icon));
        // The colour is asked of the pill with a theme passed in, so it can be compared with the
        // tokens without painting.
        EXPECT_EQ(pill.background(theme),
                  c.warning ? theme.tokens->negativeBg : theme.tokens->softFill);
        EXPECT_EQ(pill.accessibleName(),
                  chromeTr("quiz.player.time_left", {{QStringLiteral("time"), c.text}}));
    }
}

// Crossing into the warning eases the colours over the change duration, at once with reduced
// motion; a pill shown for the first time starts in its own colours.
TEST_F(ChromeTest, TheTimerEasesIntoTheWarningColours) {
    // Time moves for the animations only through advanceBy, which lets the test stop halfway
    // through a change without waiting.
    ui::ManualAnimationDriver clock;
    QWidget host;
    host.resize(300, 100);
    host.show();
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        core::AppMotion::setUserReduced(reduced);
        // 61 starts the pill just outside the warning, so the step to 59 crosses the limit in a
        // single call.
        auto* pill = new TimerPill(61, &host);
        pill->show();
        const ui::AppTheme& theme = ui::themeOf(pill);
        pill->setRemainingSeconds(59);
        // The icon changes at once in both modes; only the colours take time.
        EXPECT_EQ(pill->glyph()->icon().ligature, QStringLiteral("timer"));
        if (!reduced) {
            EXPECT_TRUE(pill->isChanging());
            // At 120 the colours must be under way, equal to neither end. The further 200 makes
            // 320 in all, by which the change must be over, so the change duration has to lie
            // between the two.
            clock.advanceBy(120);
            const QColor midway = pill->background(theme);
            EXPECT_NE(midway, theme.tokens->softFill);
            EXPECT_NE(midway, theme.tokens->negativeBg);
            EXPECT_NE(pill->foreground(theme), theme.tokens->negativeInk);
            clock.advanceBy(200);
        }
        // With reduced motion this is reached without moving the clock, so the final colours have
        // to be there straight after the call.
        EXPECT_FALSE(pill->isChanging());
        EXPECT_EQ(pill->background(theme), theme.tokens->negativeBg);
        EXPECT_EQ(pill->foreground(theme), theme.tokens->negativeInk);
        delete pill;
    }
    // The setting is static and outlives the test. It is put back here, before the bar is made,
    // because the check on a first pill means something only while motion is on.
    core::AppMotion::setUserReduced(false);

    QuizTopBar bar(&host);
    bar.show();
    // Designated initializers must follow the order in which the struct declares its fields, so
    // new parts can't be put in at will.
    bar.setParts({.index = 0,
                  .cells = {QuestionCellState::unanswered},
                  .onClose = {},
                  .onOpenNavigator = [] {},
                  .remainingSeconds = 600});
    ASSERT_NE(bar.timer(), nullptr);
    EXPECT_FALSE(bar.timer()->isChanging());
    EXPECT_EQ(bar.timer()->background(ui::themeOf(&bar)), ui::themeOf(&bar).tokens->softFill);
}

// Digits take cells as wide as the widest digit: the time keeps its width as it counts.
TEST_F(ChromeTest, TheTimerKeepsItsWidthAsItCounts) {
    QWidget host;
    TimerPill pill(4500, &host);
    const int wide = pill.digits()->sizeHint().width();
    // These read 00:00, 01:11, 11:11, 18:31 and 49:59, with as many characters as 75:00. Times
    // full of ones would come out narrower if each digit took its own width.
    for (qint64 seconds : {0, 71, 671, 1111, 2999}) {
        pill.setRemainingSeconds(seconds);
        EXPECT_EQ(pill.digits()->sizeHint().width(), wide) << pill.timeText().toStdString();
    }
}

TEST_F(ChromeTest, TheTopBarCountsLeftToRightAndFillsTheTrackByState) {
    QuizTopBar bar;
    using S = QuestionCellState;
    // The index counts from zero, so 2 among ten cells is shown as 3 / 10. Leaving onClose empty
    // is what disables the close button.
    bar.setParts({.index = 2,
                  .cells = {S::wrong, S::partial, S::unanswered, S::started, S::unanswered,
                            S::answered, S::correct, S::unanswered, S::unanswered, S::unanswered},
                  .onClose = {},
                  .onOpenNavigator = [] {},
                  .remainingSeconds = std::nullopt});
    EXPECT_EQ(bar.counterText(), QStringLiteral("3 / 10"));
    EXPECT_FALSE(bar.closeButton()->isEnabled());
    EXPECT_EQ(bar.timer(), nullptr);
    // Without a timer its place is still kept, 40 wide.
    EXPECT_EQ(bar.timerSpace()->width(), 40);
    // Wrong, partial, answered and correct cells are full, and a started one is half full. Cell 2
    // is unanswered but gets 0.5 because it is the current one; the other unanswered cells stay at
    // 0.
    const QList<double> fills{1, 1, 0.5, 0.5, 0, 1, 1, 0, 0, 0};
    EXPECT_EQ(bar.track()->plan().fractions, fills);
    EXPECT_EQ(cellStateColor(S::wrong), QColor::fromRgb(0xDC2626));
    EXPECT_EQ(cellStateColor(S::partial), QColor::fromRgb(0xF59E0B));
    // A started cell has no colour of its own, so callers must handle the empty value.
    EXPECT_EQ(cellStateColor(S::started), std::nullopt);

    // Moving on leaves the unanswered question empty.
    QuizTopBarParts moved = bar.parts();
    // The parts are copied from the bar, so only the position and the close callback differ. Cell
    // 2 drops from 0.5 to 0 because its half came from being current, not from its state.
    moved.index = 3;
    moved.onClose = [] {};
    bar.setParts(moved);
    EXPECT_EQ(bar.track()->plan().fractions[2], 0.0);
    EXPECT_TRUE(bar.closeButton()->isEnabled());
}

// The bar's ends mirror: the timer pill stands as far from the end edge, the close button as
// far from the start edge, and the track as far from both, in either direction.
TEST_F(ChromeTest, TheTopBarKeepsItsInsetsInBothDirections) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(400, 120);
        auto* bar = new QuizTopBar(&host);
        bar->setParts({.index = 0,
                       .cells = {QuestionCellState::unanswered, QuestionCellState::unanswered},
                       .onClose = [] {},
                       .onOpenNavigator = [] {},
                       .remainingSeconds = 300});
        // The host has no layout, so the bar is given its place by hand.
        bar->setGeometry(0, 0, 400, bar->sizeHint().height());
        host.show();
        // The bar's own layout has to run before the children's geometry is read.
        QCoreApplication::processEvents();
        ASSERT_NE(bar->timer(), nullptr);
        const QRect pill = bar->timer()->geometry();
        const QRect close = bar->closeButton()->geometry();
        const QRect track = bar->track()->geometry();
        const bool rtl = direction == Qt::RightToLeft;
        // QRect::right() is the last column inside the rectangle, one less than left plus width.
        // Hence the minus one: in a bar 400 wide, a right of 399 leaves a distance of 0.
        const int pillToEdge = rtl ? pill.left() : bar->width() - 1 - pill.right();
        const int closeToEdge = rtl ? bar->width() - 1 - close.right() : close.left();
        EXPECT_EQ(pillToEdge, ui::AppSpacing::md);
        EXPECT_EQ(closeToEdge, ui::AppSpacing::xs);
        // The track has the same inset on both sides, so its checks need no mirroring.
        EXPECT_EQ(track.left(), ui::AppSpacing::md);
        EXPECT_EQ(bar->width() - 1 - track.right(), ui::AppSpacing::md);
    }
}

// --- the bottom bar ----------------------------------------------------------------------------

TEST_F(ChromeTest, TheBottomBarKeepsTheCardPerKeyAndLimitsItsHeight) {
    QWidget window;
    window.resize(400, 500);
    auto* bar = new QuizBottomBar(&window);
    bar->resize(400, 300);
    window.show();
    models::QuestionVerdict v = test::verdict(1, false, true);
    // 17 characters repeated 200 times give 3400, far more than the card could show without
    // scrolling.
    v.reveal->explanation = QString(QStringLiteral("long explanation ")).repeated(200);
    QuizBottomBarParts parts{.previousLabel = ui::LiveText("quiz.player.previous"),
                             .primaryLabel = ui::LiveText("quiz.player.next"),
                             .verdict = v,
                             .verdictKey = 1};
    bar->setParts(parts);
    VerdictCard* first = bar->verdictCard();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isExpanded());
    // No callback for going back was given, so the button is there but disabled.
    EXPECT_FALSE(bar->previousButton()->isEnabled());
    // The limit is a share of the window's height, not the bar's: 0.42 of 500 is 210.
    EXPECT_LE(bar->verdictScroller()->height(), static_cast<int>(500 * 0.42));
    first->toggle();
    bar->setParts(parts); // same key: same card, still closed
    EXPECT_EQ(bar->verdictCard(), first);
    EXPECT_FALSE(first->isExpanded());
    // The verdict itself stays the same, so the fresh card can come only from the changed key.
    // Whoever fills the parts must change the key with the question, or the next card would keep
    // the last one's folded state.
    parts.verdictKey = 2; // the next question: a fresh card, open
    bar->setParts(parts);
    EXPECT_TRUE(bar->verdictCard()->isExpanded());
    // Once the verdict is gone the card goes too, although the key is still set, and the hint is
    // shown.
    parts.verdict.reset();
    parts.hint = QStringLiteral("left");
    bar->setParts(parts);
    EXPECT_EQ(bar->verdictCard(), nullptr);
    EXPECT_TRUE(bar->hintRow()->isVisible());
}

// --- the navigator -----------------------------------------------------------------------------

TEST_F(ChromeTest, NavigatorSquaresSayTheirNumberAndStateAndWrapInAScroll) {
    // At 52 wide, at most eight squares fit across 420 even without gaps, so 40 squares need five
    // rows or more.
    QList<QuestionCellState> cells(40, QuestionCellState::unanswered);
    cells[4] = QuestionCellState::wrong;
    QList<int> picked;
    QuestionNavigatorSheet sheet(cells, 4, [&](int i) { picked.append(i); });
    sheet.resize(420, 400);
    sheet.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet.cells().size(), 40);
    QuestionNavigatorCell* fifth = sheet.cells()[4];
    // Index 4 is spoken as question 5, followed by the state, with an Arabic comma between them.
    EXPECT_EQ(fifth->accessibleName(),
              chromeTr("quiz.player.question_n", {{QStringLiteral("n"), QStringLiteral("5")}}) +
                  QStringLiteral("، ") + chromeTr("quiz.player.cell.wrong"));
    EXPECT_TRUE(fifth->isCurrent());
    EXPECT_GT(sheet.cells()[39]->y(), sheet.cells()[0]->y()); // wrapped onto later rows
    EXPECT_EQ(fifth->width(), 52);
    auto* scroll = sheet.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The squares are taller together than the viewport, so the later rows are reached by
    // scrolling and aren't squeezed in.
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
    QTest::mouseClick(fifth, Qt::LeftButton);
    // The callback gets the index from zero, not the number shown on the square.
    EXPECT_EQ(picked, QList<int>{4});
}

// Opened as the player opens it, a sheet of a few rows shows every square whole.
TEST_F(ChromeTest, TheNavigatorOpensHighEnoughForEveryRow) {
    // With reduced motion the sheet is at its final place once the events have run; otherwise the
    // squares could be measured while it is still sliding in.
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(440, 860);
    window.show();
    // No more than eight squares of 52 fit across 440, so 14 take at least two rows, which the
    // position check below confirms.
    QList<QuestionCellState> cells(14, QuestionCellState::unanswered);
    auto* sheet = new QuestionNavigatorSheet(cells, 0, [](int) {});
    ui::openSheet(&window, sheet, true);
    QCoreApplication::processEvents();
    auto* scroll = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(sheet->cells().last()->y(), sheet->cells().first()->y());
    for (int i = 0; i < sheet->cells().size(); ++i) { // nothing clipped by the sheet
        const QuestionNavigatorCell* cell = sheet->cells()[i];
        // The visible region leaves out what the parents clip, so a square cut off by even one row
        // of pixels would have a smaller box than its own rectangle.
        EXPECT_EQ(cell->visibleRegion().boundingRect(), cell->rect()) << i;
    }
    // A maximum of 0 means the scroll bar has nowhere to go: the content fits in full.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(scroll->widget()->autoFillBackground()); // the sheet's surface shows through
    core::AppMotion::setUserReduced(false);
}

// A tap on a square of the sheet the player opens closes it and moves there. The awaited sheet
// once freed the captured cells twice on the way out (the sanitizer build reports it).
TEST_F(ChromeTest, ATappedSquareClosesTheNavigatorAndPicksItsQuestion) {
    // Looks through all descendants with a dynamic cast, so the search doesn't depend on the sheet
    // having its own meta-object. It returns null when no sheet is open, which the last check of
    // each round relies on.
    const auto sheetIn = [](QWidget& window) -> QuestionNavigatorSheet* {
        for (QWidget* w : window.findChildren<QWidget*>())
            if (auto* sheet = dynamic_cast<QuestionNavigatorSheet*>(w))
                return sheet;
        return nullptr;
    };
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(440, 860);
    window.show();
    // The targets lie on either side of the current question, 1. The second round also shows that
    // the same window can open the navigator again after the first has closed.
    for (const int target : {3, 0}) {
        SCOPED_TRACE(target);
        QList<QuestionCellState> cells(6, QuestionCellState::unanswered);
        cells[1] = QuestionCellState::answered;
        QList<int> picked;
        // The task is kept so that its end can be seen: it becomes ready only once the sheet has
        // closed.
        QCoro::Task<void> opened =
            showQuestionNavigator(&window, cells, 1, [&picked](int i) { picked.append(i); });
        QCoreApplication::processEvents();
        QuestionNavigatorSheet* sheet = sheetIn(window);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->cells().size(), 6);
        QTest::mouseClick(sheet->cells()[target], Qt::LeftButton);
        // Closing may take several turns of the event loop. The limit of five makes a sheet that
        // never closes fail the check below and not hang the test.
        for (int i = 0; i < 5 && !opened.isReady(); ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(opened.isReady());
        // The whole list is compared, so a tap reported twice would fail as well as a wrong index.
        EXPECT_EQ(picked, QList<int>{target});
        // processEvents() called outside a running event loop doesn't carry out deleteLater(), so
        // the deferred deletions are sent by hand before the sheet is looked for again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(sheetIn(window), nullptr);
    }
    core::AppMotion::setUserReduced(false);
}

// --- no question to show -----------------------------------------------------------------------

TEST_F(ChromeTest, TheUnavailableViewExplainsEachReason) {
    struct Case {
        QuizUnavailable reason;
        models::QuizSource source;
        const char* title;
        const char* message;
        const char* icon;
        const char* hue;
        bool action;
    };
    // The empty reason takes its title from the source, so a daily paper and a quiz read
    // differently. The reason none is treated like empty, so the view still has something to say.
    // Only noYear offers an action.
    const Case cases[] = {
        {QuizUnavailable::noMistakes, models::QuizSource::mistakes, "quiz.mistakes.player_empty",
         "", "check_circle", "green", false},
        {QuizUnavailable::dailyDone, models::QuizSource::daily, "quiz.daily.done",
         "quiz.daily.come_back", "emoji_events", "amber", false},
        {QuizUnavailable::noYear, models::QuizSource::daily, "quiz.daily.no_year", "", "school",
         "blue", true},
        {QuizUnavailable::empty, models::QuizSource::quiz, "quiz.player.empty", "", "inbox", "blue",
         false},
        {QuizUnavailable::empty, models::QuizSource::daily, "quiz.daily.empty", "", "inbox", "blue",
         false},
        {QuizUnavailable::none, models::QuizSource::quiz, "quiz.player.empty", "", "inbox", "blue",
         false},
    };
    for (const Case& c : cases) {
        QuizPaper paper;
        paper.unavailable = c.reason;
        paper.source = c.source;
        // Counted afresh for each row, so a call left over from one view can't satisfy the next.
        int closed = 0, chosen = 0;
        QuizUnavailableView view(
            QuizSessionState::initial(paper, false), [&] { ++closed; }, [&] { ++chosen; });
        const ui::EmptyStateOptions& o = view.emptyState()->options();
        EXPECT_EQ(o.title.key, QString::fromLatin1(c.title));
        EXPECT_EQ(o.message.key, QString::fromLatin1(c.message));
        EXPECT_EQ(o.icon.ligature, QString::fromLatin1(c.icon));
        // The hue is optional and is dereferenced next, so the test has to stop here when it is
        // missing.
        ASSERT_TRUE(o.hue);
        EXPECT_EQ(o.hue->name, QString::fromLatin1(c.hue));
        EXPECT_EQ(view.emptyState()->button() != nullptr, c.action);
        if (c.action) {
            view.emptyState()->button()->click();
            EXPECT_EQ(chosen, 1);
        }
        view.findChild<ui::IconButton*>()->click();
        // Exactly one call, also in the row whose action button was clicked first: choosing the
        // action must not close the view as well.
        EXPECT_EQ(closed, 1);
    }
}

} // namespace
} // namespace orva::features::quiz
