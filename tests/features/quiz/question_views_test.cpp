// The question views driven by clicks, with the calls they make recorded: choice,
// true/false, image choice, ordering and the unsupported notice; the option tile's looks.

#include "question_view_fixture.h"

#include "core/theme/app_motion.h"
#include "features/quiz/views/choice_views.h"
#include "features/quiz/views/image_choice_view.h"
#include "features/quiz/views/ordering_view.h"
#include "features/quiz/views/unsupported_question_view.h"
#include "features/quiz/widgets/quiz_media_image.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/manual_animation_driver.h"
#include "ui/pictures/app_network_image.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>

namespace orva::test::quiz {
namespace {

using features::quiz::OptionPalette;
using features::quiz::QuizOptionState;
using features::quiz::QuizOptionTile;

QList<models::QuizItem> options() {
    return {item("a", "option", QStringLiteral("أ")), item("b", "option", QStringLiteral("ب")),
            item("c", "option", QStringLiteral("ج"))};
}

models::ChoiceAnswer picked(QStringList keys) {
    return models::ChoiceAnswer{std::move(keys)};
}

QString kA = QStringLiteral("a"), kB = QStringLiteral("b"), kC = QStringLiteral("c");

TEST(OptionTile, paletteTableAndLockChangesOnlyIdle) {
    const ui::AppTheme theme = ui::AppTheme::light({});
    const ui::AppTokens& tokens = *theme.tokens;
    const QColor green(0x16A34A), red(0xDC2626);
    const OptionPalette idle = OptionPalette::of(theme, QuizOptionState::idle, false);
    // Locking greys the idle look only. An option with a choice or a verdict to show must keep its
    // colours, which the loop below checks for the other four states.
    const OptionPalette idleLocked = OptionPalette::of(theme, QuizOptionState::idle, true);
    EXPECT_EQ(idleLocked.background, tokens.softFill);
    EXPECT_EQ(idleLocked.foreground, tokens.textMuted);
    EXPECT_NE(idle.background, idleLocked.background);
    for (auto s : {QuizOptionState::selected, QuizOptionState::correct, QuizOptionState::incorrect,
                   QuizOptionState::missed}) {
        const OptionPalette open = OptionPalette::of(theme, s, false);
        const OptionPalette shut = OptionPalette::of(theme, s, true);
        EXPECT_EQ(open.background, shut.background);
        EXPECT_EQ(open.border, shut.border);
    }
    // Taken locked on purpose: a chosen answer must still look chosen when the question no longer
    // accepts taps.
    const OptionPalette sel = OptionPalette::of(theme, QuizOptionState::selected, true);
    EXPECT_EQ(sel.background, tokens.brandSoft);
    EXPECT_EQ(sel.badgeFill, theme.scheme.primary);
    const OptionPalette right = OptionPalette::of(theme, QuizOptionState::correct, false);
    EXPECT_EQ(right.border, green);
    EXPECT_EQ(right.background, tokens.successWash);
    const OptionPalette wrong = OptionPalette::of(theme, QuizOptionState::incorrect, false);
    EXPECT_EQ(wrong.border, red);
    EXPECT_EQ(wrong.badgeFill, red);
    const OptionPalette missed = OptionPalette::of(theme, QuizOptionState::missed, false);
    EXPECT_EQ(missed.border, green);
    EXPECT_EQ(missed.background, idle.background); // no change of fill
    // A missed option differs from a correct one by what it lacks: the border is green, but
    // neither the tile nor the badge is filled.
    EXPECT_FALSE(missed.badgeFill);
    ASSERT_TRUE(missed.icon);
    EXPECT_EQ(missed.icon->style, ui::IconStyle::outlined);
}

// The empty class only gives these tests a suite name of their own over the shared fixture.
class TileTest : public QuestionViewTest {};

TEST_F(TileTest, lettersWeightsBadgeAndFeedback) {
    // The index counts from zero, so 4 asks for the fifth letter. At 10 the tile shows a number
    // instead, one more than the index: "11".
    QuizOptionTile tile(QStringLiteral("نص"), QuizOptionState::idle, 4, false, false,
                        QStringLiteral("   "), {}, &window);
    EXPECT_EQ(tile.letter(), QStringLiteral("هـ"));
    EXPECT_EQ(tile.textWeight(), 500);
    EXPECT_EQ(tile.feedbackView(), nullptr); // blank feedback hidden
    tile.setIndex(10);
    EXPECT_EQ(tile.letter(), QStringLiteral("11"));
    tile.setState(QuizOptionState::correct);
    EXPECT_EQ(tile.textWeight(), 700);
    // A text with a formula has its own weight: the tile is still in the correct state, which gave
    // 700 for plain text, and now has 600.
    tile.setText(QStringLiteral("$x^2$"));
    EXPECT_EQ(tile.textWeight(), 600);

    tile.setState(QuizOptionState::missed);
    tile.resize(300, tile.heightForWidth(300));
    ui::ManualAnimationDriver clock;
    // Colours move to a new state over time, so the clock is run on before the badge and the
    // palette are read.
    clock.advanceBy(400);
    const features::quiz::LetterBadgeState badge = tile.badge();
    const ui::AppTheme& theme = ui::themeOf(&tile);
    // The fill is fully transparent, so the green must come from the border, the letter and the
    // outlined icon.
    EXPECT_EQ(badge.fill.alpha(), 0);
    ASSERT_TRUE(badge.border);
    EXPECT_EQ(*badge.border, QColor(0x16A34A));
    EXPECT_EQ(badge.letterColor, QColor(0x16A34A));
    ASSERT_TRUE(badge.icon);
    EXPECT_EQ(badge.icon->style, ui::IconStyle::outlined);
    // The background is the plain surface of an option: a missed one was not chosen and must not
    // look as if it were.
    EXPECT_EQ(tile.palette().background, features::quiz::optionSurface(theme));

    tile.setFeedback(QStringLiteral("سبب"));
    EXPECT_NE(tile.feedbackView(), nullptr);
}

TEST_F(TileTest, lockedChosenKeepsSelectedAndReducedMotionRepaintsAtOnce) {
    // With reduced motion a new state must show its colours at once, so they are read below
    // without moving the clock.
    core::AppMotion::setUserReduced(true);
    ui::ManualAnimationDriver clock;
    QuizOptionTile tile(QStringLiteral("نص"), QuizOptionState::idle, 0, false, false, {}, {},
                        &window);
    // The lock comes before the state here, which shows that a locked tile still takes a new state
    // and its colours.
    tile.setLocked(true);
    tile.setState(QuizOptionState::selected);
    const ui::AppTheme& theme = ui::themeOf(&tile);
    EXPECT_EQ(tile.palette().background, theme.tokens->brandSoft); // no frame needed
    // The setting is static and outlives the test, so it is switched back here. The rest of the
    // test also needs the motion.
    core::AppMotion::setUserReduced(false);
    tile.setState(QuizOptionState::incorrect);
    // Straight after the change the wash is not reached yet; it is once the clock has moved on by
    // 400.
    EXPECT_NE(tile.palette().background, theme.tokens->dangerWash); // animating
    clock.advanceBy(400);
    EXPECT_EQ(tile.palette().background, theme.tokens->dangerWash);
}

// An answer under review is a disabled choice with no action, read with its letter, its text
// and its verdict; one still open to a tap is enabled and acts.
TEST_F(TileTest, aReaderHearsTheVerdictOfALockedTileAndCannotPressIt) {
    const QString right = l10n::Tr::tr(u"quiz.feedback.correct_answer");
    const QString wrong = l10n::Tr::tr(u"quiz.feedback.wrong");
    // The role follows from multiple, and checked from whether the option was chosen. A missed
    // option is therefore unchecked although it is right, and is read with the same words as a
    // correct one.
    const struct {
        QuizOptionState state;
        bool multiple, locked;
        QAccessible::Role role;
        bool checked;
        QString verdict;
    } cases[] = {
        {QuizOptionState::idle, false, false, QAccessible::RadioButton, false, {}},
        {QuizOptionState::selected, false, false, QAccessible::RadioButton, true, {}},
        {QuizOptionState::correct, false, true, QAccessible::RadioButton, true, right},
        {QuizOptionState::incorrect, false, true, QAccessible::RadioButton, true, wrong},
        {QuizOptionState::missed, true, true, QAccessible::CheckBox, false, right},
        {QuizOptionState::idle, true, true, QAccessible::CheckBox, false, {}},
    };
    for (const auto& c : cases) {
        // A callback is passed in all rows, so a locked tile without an action lacks it because of
        // the lock. Index 1 gives the letter expected in the name.
        QuizOptionTile tile(
            QStringLiteral("نص"), c.state, 1, c.multiple, c.locked, {}, [] {}, &window);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&tile);
        ASSERT_NE(node, nullptr);
        const QString name = node->text(QAccessible::Name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(node->role(), c.role);
        EXPECT_TRUE(name.startsWith(l10n::Tr::tr(u"quiz.input.option_label", {{"letter", "ب"}})));
        EXPECT_TRUE(name.contains(QStringLiteral("نص")));
        // Rows without a verdict skip this check; endsWith with an empty text would pass for any
        // name.
        if (!c.verdict.isEmpty()) {
            EXPECT_TRUE(name.endsWith(c.verdict));
        }
        EXPECT_EQ(bool(node->state().checked), c.checked);
        EXPECT_EQ(bool(node->state().disabled), c.locked);
        EXPECT_EQ(bool(node->state().focusable), !c.locked);
        QAccessibleActionInterface* actions = node->actionInterface();
        // A tile without an action may have no action interface or one with an empty list. The
        // check accepts both.
        EXPECT_EQ(actions && !actions->actionNames().isEmpty(), !c.locked);
    }
}

class ChoiceViews : public QuestionViewTest {};

TEST_F(ChoiceViews, singleChoiceCommitsANewPickAndClearsTheSameOne) {
    auto* view = show<features::quiz::SingleChoiceView>(
        args(question(QuestionType::singleChoice, options()), picked({kA})));
    // Option a is already the answer, so tapping it clears the answer and sends no commit. Tapping
    // c reports the new answer first and the commit after it.
    click(view->tiles()[0]);
    click(view->tiles()[2]);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("changed:none"),
                                      QStringLiteral(R"(changed:{"selected":["c"]})"),
                                      QStringLiteral("commit")}));
}

TEST_F(ChoiceViews, gridTwoSetsTwoColumnsOnlyForSingleChoice) {
    // With a width of 412 and a gap of 12, each of the two columns is (412 - 12) / 2 = 200 wide.
    // The same payload leaves the tiles of a multiple choice at the full 412.
    const Json grid = {{"layout", "grid2"}};
    auto* single = show<features::quiz::SingleChoiceView>(
        args(question(QuestionType::singleChoice, options(), grid)), 412);
    EXPECT_EQ(single->tiles()[0]->width(), (412 - 12) / 2);
    // The first two tiles share a row, and the first one stands on the right.
    EXPECT_EQ(single->tiles()[0]->y(), single->tiles()[1]->y());
    EXPECT_GT(single->tiles()[0]->x(), single->tiles()[1]->x()); // right to left
    auto* multiple = show<features::quiz::MultipleChoiceView>(
        args(question(QuestionType::multipleChoice, options(), grid)), 412);
    EXPECT_EQ(multiple->tiles()[0]->width(), 412);
}

TEST_F(ChoiceViews, multipleKeepsPickOrderUnknownKeysAndNeverCommits) {
    auto* view = show<features::quiz::MultipleChoiceView>(args(
        question(QuestionType::multipleChoice, options()), picked({QStringLiteral("gone"), kC})));
    // The answer given is not updated between the clicks, so both start from "gone" and c. The
    // first adds a at the end; the second removes c and leaves "gone", without the a. The unknown
    // key is kept in both.
    click(view->tiles()[0]);
    click(view->tiles()[2]);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"selected":["gone","c","a"]})"),
                                      QStringLiteral(R"(changed:{"selected":["gone"]})")}));
    log.calls.clear();
    // Taking away the last pick reports no answer, not an answer with an empty list. No commit
    // appears in the log, though the arguments carry a callback for it.
    view->setArgs(args(question(QuestionType::multipleChoice, options()), picked({kB})));
    click(view->tiles()[1]);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("changed:none")});
}

TEST_F(ChoiceViews, anAnswerOfAnotherKindShowsNoChoiceAndIsReplaced) {
    // The stored answer is a yes or no, which a single choice cannot show. It must read as no
    // choice and be replaced by the next tap.
    auto* view = show<features::quiz::SingleChoiceView>(
        args(question(QuestionType::singleChoice, options()), models::BoolAnswer{true}));
    for (auto* tile : view->tiles())
        EXPECT_EQ(tile->state(), QuizOptionState::idle);
    click(view->tiles()[1]);
    EXPECT_EQ(log.calls.first(), QStringLiteral(R"(changed:{"selected":["b"]})"));
}

TEST_F(ChoiceViews, revealMarksAndFeedbackOnlyUnderWrongChoices) {
    // Option a was chosen and b is right, and both have a feedback text. Only the one under a is
    // shown: b is missed, not wrong, so its text stays hidden.
    auto* view = show<features::quiz::SingleChoiceView>(
        args(question(QuestionType::singleChoice, options()), picked({kA}),
             verdict({{"correct", {"b"}}}, std::nullopt,
                     {{kA, QStringLiteral("لماذا")}, {kB, QStringLiteral("هنا")}}),
             true));
    EXPECT_EQ(view->tiles()[0]->state(), QuizOptionState::incorrect);
    EXPECT_NE(view->tiles()[0]->feedbackView(), nullptr);
    EXPECT_EQ(view->tiles()[1]->state(), QuizOptionState::missed);
    EXPECT_EQ(view->tiles()[1]->feedbackView(), nullptr);
    EXPECT_EQ(view->tiles()[2]->state(), QuizOptionState::idle);
}

TEST_F(ChoiceViews, trueFalseStatesLabelsAndFeedback) {
    // Nothing was answered, so the true tile is missed rather than correct, and there is no wrong
    // choice to explain.
    auto* view = show<features::quiz::TrueFalseView>(args(
        question(QuestionType::trueFalse, {}), std::nullopt, verdict({{"value", true}}), true));
    EXPECT_EQ(view->trueTile()->state(), QuizOptionState::missed);
    EXPECT_EQ(view->falseTile()->state(), QuizOptionState::idle);
    EXPECT_EQ(view->feedbackView(), nullptr);
    EXPECT_GT(view->trueTile()->x(), view->falseTile()->x()); // true at the right

    struct Case {
        Json labels;
        QString trueText, falseText;
    };
    const QString t = QStringLiteral("صحيح"), f = QStringLiteral("خطأ");
    // Each label falls back on its own: a blank text for true gives the default word while false
    // keeps the one from the payload. A list in place of an object, or a number in place of a
    // text, gives the default as well.
    const Case cases[] = {
        {Json{{"true", "  "}, {"false", "ساكن"}}, t, QStringLiteral("ساكن")},
        {Json::array({"a", "b"}), t, f},
        {Json{{"true", 1}}, t, f},
    };
    for (const Case& c : cases) {
        // These arguments carry no verdict, so the view also has to drop what it showed of the
        // earlier reveal.
        view->setArgs(args(question(QuestionType::trueFalse, {}, {{"labels", c.labels}})));
        EXPECT_EQ(view->label(true), c.trueText);
        EXPECT_EQ(view->label(false), c.falseText);
    }

    // The feedback is looked up under the key "false", since that is the answer given, and is
    // shown because it is wrong.
    view->setArgs(args(question(QuestionType::trueFalse, {}), models::BoolAnswer{false},
                       verdict({{"value", true}}, std::nullopt,
                               {{QStringLiteral("false"), QStringLiteral("لأن")}}),
                       true));
    EXPECT_EQ(view->falseTile()->state(), QuizOptionState::incorrect);
    EXPECT_NE(view->feedbackView(), nullptr);
}

TEST_F(ChoiceViews, trueFalseTapsCommitAndClear) {
    auto* view = show<features::quiz::TrueFalseView>(
        args(question(QuestionType::trueFalse, {}), models::BoolAnswer{true}));
    // The answer passed in is true. Tapping false reports it and commits. The answer is not fed
    // back, so tapping true then hits the stored answer, clears it and sends no commit.
    click(view->falseTile());
    click(view->trueTile());
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"value":false})"),
                                      QStringLiteral("commit"), QStringLiteral("changed:none")}));
}

TEST(ImageChoiceReading, columnsAspectAndMultiple) {
    // 3 is taken from the payload, while 4 and the text "3" both give 2 columns. A number outside
    // the range is not cut to the nearest allowed one.
    EXPECT_EQ(features::quiz::imageChoiceColumns({{"columns", 3}}), 3);
    EXPECT_EQ(features::quiz::imageChoiceColumns({{"columns", 4}}), 2);
    EXPECT_EQ(features::quiz::imageChoiceColumns({{"columns", "3"}}), 2);
    // An aspect outside 0.5 to 2 gives 1, not the nearer end: 0.4 does not become 0.5. Both ends
    // are allowed, as the two checks below show.
    for (const Json& aspect : {Json(0.4), Json(2.5), Json("1.5")})
        EXPECT_EQ(features::quiz::imageChoiceAspect({{"aspect", aspect}}), 1) << aspect.dump();
    EXPECT_EQ(features::quiz::imageChoiceAspect({{"aspect", 0.5}}), 0.5);
    EXPECT_EQ(features::quiz::imageChoiceAspect({{"aspect", 2}}), 2);
    // Only a real true allows several picks. The text "true" does not, so such a question stays a
    // single choice.
    EXPECT_TRUE(features::quiz::imageChoiceMultiple({{"multiple", true}}));
    EXPECT_FALSE(features::quiz::imageChoiceMultiple({{"multiple", "true"}}));
}

class ImageChoice : public QuestionViewTest {};

// One option has a picture and an empty text, the other a text and no picture, so both kinds of
// card are covered.
QList<models::QuizItem> pictures() {
    return {item("a", "option", {}, QStringLiteral("asset:assets/none.png")),
            item("b", "option", QStringLiteral("بلا صورة"))};
}

TEST_F(ImageChoice, singlePickCommitsSeveralNever) {
    // "yes" is no boolean, so this question takes one pick, and a tap commits at once.
    auto* single = show<features::quiz::ImageChoiceView>(
        args(question(QuestionType::imageChoice, pictures(), {{"multiple", "yes"}})));
    click(single->cards()[1]);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"selected":["b"]})"),
                                      QStringLiteral("commit")}));
    log.calls.clear();
    auto* several = show<features::quiz::ImageChoiceView>(
        args(question(QuestionType::imageChoice, pictures(), {{"multiple", true}}), picked({kA})));
    // Both taps start from the answer a, which is not updated in between. Adding b gives a and b;
    // taking a away leaves nothing, which is reported as none. Neither tap commits.
    click(several->cards()[1]);
    click(several->cards()[0]);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"selected":["a","b"]})"),
                                      QStringLiteral("changed:none")}));
}

TEST_F(ImageChoice, zoomOnlyWithAPictureAndMarksWithoutDashes) {
    // The arguments are locked and revealed with b chosen and a right, so the card with the
    // picture is missed and the one without is incorrect.
    auto* view = show<features::quiz::ImageChoiceView>(
        args(question(QuestionType::imageChoice, pictures(), {{"columns", 3}}), picked({kB}),
             verdict({{"correct", {"a"}}}, std::nullopt,
                     {{kA, QStringLiteral("x")}, {kB, QStringLiteral("y")}}),
             true));
    features::quiz::ImageCard* withPicture = view->cards()[0];
    features::quiz::ImageCard* without = view->cards()[1];
    EXPECT_NE(withPicture->zoomButton(), nullptr);
    EXPECT_EQ(without->zoomButton(), nullptr);
    // The names are read through the accessibility interface, as a screen reader would get them,
    // so the zoom must be offered there and not only as a button.
    auto names = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->actionInterface()->actionNames();
    };
    EXPECT_TRUE(names(withPicture).contains(QStringLiteral("تكبير الصورة")));
    EXPECT_FALSE(names(without).contains(QStringLiteral("تكبير الصورة")));
    EXPECT_EQ(withPicture->state(), QuizOptionState::missed);
    // A missed card is marked by its border, whose width is checked here, and shows no feedback
    // even though the verdict has a text for it.
    EXPECT_EQ(withPicture->borderWidth(), 2.5);
    EXPECT_EQ(withPicture->feedbackView(), nullptr);
    EXPECT_EQ(without->state(), QuizOptionState::incorrect);
    EXPECT_NE(without->feedbackView(), nullptr);
    // Three columns share 400 less two gaps of 12: 376 / 3 is 125 in whole numbers.
    EXPECT_EQ(view->cards()[0]->width(), (400 - 2 * 12) / 3);
}

class MediaImage : public QuestionViewTest {};

TEST_F(MediaImage, showsOnlyImagesInTheirFrame) {
    models::QuizMedia media;
    media.url = QStringLiteral("asset:assets/none.png");
    media.kind = QStringLiteral("video");
    // A video is given an address that would do for a picture, so it is the kind that keeps it
    // from being shown.
    EXPECT_FALSE(features::quiz::QuizMediaImage(context, media).showsImage());
    EXPECT_FALSE(features::quiz::QuizMediaImage(context, std::nullopt).showsImage());
    // Without a medium the widget must take no room at all.
    EXPECT_EQ(features::quiz::QuizMediaImage(context, std::nullopt).heightForWidth(400), 0);
    media.kind = QStringLiteral("image");
    // With no size given, the frame falls back to 16 to 9.
    EXPECT_NEAR(features::quiz::mediaAspect(media), 16.0 / 9, 1e-9);
    media.width = 800;
    // A height of 0 must not reach the division. The fallback applies until both sides are usable;
    // then 800 by 600 gives 4 to 3.
    media.height = 0;
    EXPECT_NEAR(features::quiz::mediaAspect(media), 16.0 / 9, 1e-9);
    media.height = 600;
    EXPECT_NEAR(features::quiz::mediaAspect(media), 4.0 / 3, 1e-9);
    features::quiz::QuizMediaImage shown(context, media);
    EXPECT_TRUE(shown.showsImage());
    EXPECT_NE(shown.zoomButton(), nullptr);
}

TEST_F(MediaImage, zoomStaysBetweenFittedAndFiveTimes) {
    features::quiz::ImageZoomViewer viewer(context, QStringLiteral("asset:assets/none.png"),
                                           QStringLiteral("صورة"));
    viewer.resize(300, 200);
    // The scale is held between 1 and 5, so 0.2 ends at 1 and 9 at 5.
    viewer.zoomTo(0.2, {150, 100});
    EXPECT_EQ(viewer.scale(), 1);
    viewer.zoomTo(9, {150, 100});
    EXPECT_EQ(viewer.scale(), 5);
    // A pan far to the right and down would pull the left and top edges of the picture into view.
    // It stops where they meet those of the viewer, at offset 0.
    viewer.panBy({5000, 5000}); // no gap at an edge
    EXPECT_EQ(viewer.offset(), QPointF(0, 0));
    // The picture cannot be loaded, and the limits above hold for the fallback shown in its place
    // too.
    EXPECT_EQ(viewer.image()->shown(), ui::ImageShown::fallback);
}

class Ordering : public QuestionViewTest {};

QList<models::QuizItem> steps() {
    return {item("x", "item", QStringLiteral("١")), item("y", "item", QStringLiteral("٢")),
            item("z", "item", QStringLiteral("٣"))};
}

QStringList keysOf(const QList<models::QuizItem>& items) {
    QStringList keys;
    for (const auto& i : items)
        keys << i.key;
    return keys;
}

TEST_F(Ordering, shownSequenceAndMoves) {
    // Without an answer the items stand in the order of the record. Showing them is no answer, so
    // nothing may be reported yet.
    auto* view =
        show<features::quiz::OrderingView>(args(question(QuestionType::ordering, steps())));
    EXPECT_EQ(keysOf(view->shownItems()), (QStringList{"x", "y", "z"}));
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_FALSE(view->tiles()[0]->upButton()->isEnabled());
    EXPECT_FALSE(view->tiles()[2]->downButton()->isEnabled());
    // A move to the same place changes nothing and must not be reported as an answer.
    view->move(1, 1);
    EXPECT_TRUE(log.calls.isEmpty());
    click(view->tiles()[0]->downButton());
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"order":["y","x","z"]})")});

    // An answer may not fit the items. Its known keys come first, "gone" is dropped, and the items
    // it does not name follow in the order of the record: z, then x and y.
    view->setArgs(args(question(QuestionType::ordering, steps()),
                       models::OrderAnswer{{QStringLiteral("z"), QStringLiteral("gone")}}));
    EXPECT_EQ(keysOf(view->shownItems()), (QStringList{"z", "x", "y"}));
    // The second argument is the gap the item is dropped into. Taking the item out first moves
    // later places up by one, so gap 3 becomes index 2 for the first item. Going up, nothing
    // shifts and gap 0 stays 0.
    EXPECT_EQ(features::quiz::dropTarget(0, 3), 2); // dropped after the third
    EXPECT_EQ(features::quiz::dropTarget(2, 0), 0);
}

TEST_F(Ordering, theFocusGoesWithTheItemItMoved) {
    // Moving by keyboard keeps the focus on the same control of the moved item, at its new
    // place; a button that can no longer move it hands it to the other arrow.
    window.show();
    // Keyboard focus needs an active window, and the focus checks below depend on it.
    window.activateWindow();
    using features::quiz::OrderTile;
    using Pick = std::function<QWidget*(OrderTile*)>;
    // The casts give both functions the return type that Pick asks for, so one table can hold
    // either arrow.
    const Pick up = [](OrderTile* t) { return static_cast<QWidget*>(t->upButton()); };
    const Pick down = [](OrderTile* t) { return static_cast<QWidget*>(t->downButton()); };
    struct Case {
        const char* name;
        int from;
        Pick pressed;
        QStringList order;
        int to;
        Pick focused;
    };
    // In the first row y goes from place 1 to 0. Its up arrow can do nothing there, so the focus
    // passes to the down arrow. In the second row x goes to place 1, where down still works and
    // keeps the focus.
    const QList<Case> cases = {
        {"up from the middle to the top", 1, up, {"y", "x", "z"}, 0, down},
        {"down from the top", 0, down, {"y", "x", "z"}, 1, down},
        {"up from the bottom", 2, up, {"x", "z", "y"}, 1, up},
        {"down to the bottom", 1, down, {"x", "z", "y"}, 2, up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new order has to come back to the view as its answer, or the tiles would not move.
        // That is why this uses hosted() and not show().
        auto* view =
            hosted<features::quiz::OrderingView>(args(question(QuestionType::ordering, steps())));
        QWidget* pressed = c.pressed(view->tiles()[c.from]);
        pressed->setFocus();
        // Space presses the button that has the focus, so the move is made from the keyboard
        // alone.
        QTest::keyClick(pressed, Qt::Key_Space);
        QCoreApplication::processEvents();
        // If the order is wrong, the tile looked up next would be another item, so the test stops
        // here.
        ASSERT_EQ(keysOf(view->shownItems()), c.order);
        // The tile is looked up after the move and at the new place, since the focus must follow
        // the item and not stay with the position.
        QWidget* expected = c.focused(view->tiles()[c.to]);
        EXPECT_TRUE(expected->hasFocus())
            << "focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        // The view is removed before the next row, so that it cannot hold the focus or cover the
        // next one in the shared window.
        delete view;
    }
}

TEST_F(Ordering, dragFromFirstToAfterThird) {
    auto* view =
        show<features::quiz::OrderingView>(args(question(QuestionType::ordering, steps())));
    const auto& tiles = view->tiles();
    // The drag is driven through the view's own methods with heights inside the view, without
    // mouse events. It starts in the middle of the first tile.
    view->dragStart(0, tiles[0]->geometry().center().y());
    // 4 below the lower edge of the third tile is past all items, so x is to land after z.
    view->dragMove(tiles[2]->geometry().bottom() + 4);
    view->dragEnd(tiles[2]->geometry().bottom() + 4);
    // The single entry shows that moving reports nothing by itself; only the drop gives an answer.
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"order":["y","z","x"]})")});
}

TEST_F(Ordering, marksAndTheCorrectOrderBlock) {
    const Json key = {{"order", {"x", "y", "z"}}};
    // With no answer the tiles stand as x, y, z. The block is governed by the marks: three true
    // ones leave nothing to correct, so it is not built.
    auto* view = show<features::quiz::OrderingView>(
        args(question(QuestionType::ordering, steps()), std::nullopt,
             verdict(key, Json{{"positions", {true, true, true}}}), true));
    EXPECT_EQ(view->correctOrderBlock(), nullptr);
    EXPECT_EQ(view->tiles()[2]->mark(), true);
    // A single false mark brings the block. The list is shorter than the items, and the tiles past
    // its end get no mark instead of a wrong one.
    view->setArgs(args(question(QuestionType::ordering, steps()), std::nullopt,
                       verdict(key, Json{{"positions", {false}}}), true));
    EXPECT_NE(view->correctOrderBlock(), nullptr);
    EXPECT_EQ(view->tiles()[0]->mark(), false);
    EXPECT_EQ(view->tiles()[1]->mark(), std::nullopt);
}

class Locked : public QuestionViewTest {};

TEST_F(Locked, nothingChangesTheAnswer) {
    // An answer but no verdict is given, so the lock works alone here: the chosen tile must stay
    // selected and show no verdict.
    auto* single = show<features::quiz::SingleChoiceView>(
        args(question(QuestionType::singleChoice, options()), picked({kA}), {}, true));
    click(single->tiles()[1]);
    auto* tile = QAccessible::queryAccessibleInterface(single->tiles()[1]);
    EXPECT_TRUE(tile->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(single->tiles()[0]->state(), QuizOptionState::selected);

    auto* order = show<features::quiz::OrderingView>(
        args(question(QuestionType::ordering, steps()), std::nullopt, {}, true));
    // A locked tile has no arrows and no handle at all, rather than disabled ones.
    EXPECT_EQ(order->tiles()[1]->upButton(), nullptr);
    EXPECT_EQ(order->tiles()[1]->handle(), nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(order->tiles()[1])
                    ->actionInterface()
                    ->actionNames()
                    .isEmpty());
    // The view's methods are called directly, past the missing controls. The lock must hold in
    // them too, not only in what can be clicked.
    order->dragStart(0, 0);
    order->dragEnd(500);
    order->move(0, 2);

    auto* image = show<features::quiz::ImageChoiceView>(
        args(question(QuestionType::imageChoice, pictures()), {}, {}, true));
    click(image->cards()[1]);
    // The lock stops answers, not reading: looking at the picture in full size remains possible.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(image->cards()[0])
                    ->actionInterface()
                    ->actionNames()
                    .contains(QStringLiteral("تكبير الصورة"))); // zoom stays
    // The three views write to the same log, so this one check covers the clicks, the drag and the
    // move above.
    EXPECT_TRUE(log.calls.isEmpty()) << log.calls.join(u' ').toStdString();
}

TEST_F(Locked, unknownTypesShowTheNoticeAndReportNothing) {
    // show() asks for the view of the unknown type, so this also checks that such a type leads to
    // the notice and not to a failure.
    auto* view = show<features::quiz::UnsupportedQuestionView>(
        args(question(QuestionType::unknown, options())));
    EXPECT_EQ(view->noticeText(), QStringLiteral("هذا النوع من الأسئلة يتطلب تحديث التطبيق."));
    // The record does hold options, but the view offers nothing to answer with, so a click in its
    // middle must leave the log empty.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_TRUE(log.calls.isEmpty());
}

} // namespace
} // namespace orva::test::quiz
