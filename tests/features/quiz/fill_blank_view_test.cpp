// The fill-blank view over fixed records: parsing of gaps and bank, placing words with the
// answer fed back as a host would, the input rows, the marks and the corrections block.

#include "question_view_fixture.h"

#include "core/theme/app_motion.h"
#include "features/quiz/views/fill_blank_view.h"
#include "features/quiz/widgets/drag_token.h"
#include "features/quiz/widgets/numeric_answer_field.h"
#include "ui/kit/popup_list.h"
#include "ui/manual_animation_driver.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRawFont>
#include <QTextLayout>

namespace orva::test::quiz {
namespace {

using features::quiz::FillBlankView;
using features::quiz::FillGapChip;

// A null bank leaves "word_bank" out altogether, and the view then runs in input mode. A braced
// list such as {"أ", "ب"} arrives as a Json array and turns on bank mode.
Json gapsPayload(Json gaps, Json bank = nullptr) {
    Json p = {{"gaps", std::move(gaps)}};
    if (!bank.is_null())
        p["word_bank"] = std::move(bank);
    return p;
}

// The stem is set afterwards because the payload holds just the gaps and the bank. The two are
// tied by id: "[[g1]]" in the stem stands for the gap whose "id" is "g1".
models::QuizQuestion fillQuestion(const QString& stem, Json payload) {
    auto q = question(QuestionType::fillBlank, {}, std::move(payload));
    q.stem = stem;
    return q;
}

// The order of the entries matters, since the logged answers are compared as text with their keys
// in order.
models::QuizAnswer gaps(std::initializer_list<models::TextMap::Entry> e) {
    return models::GapsAnswer{models::TextMap(e)};
}

// Tests that need the answer to move on from one action to the next use host(); those that check a
// fixed state call show() directly and get no feedback loop.
class FillBlankViewTest : public QuestionViewTest {
protected:
    // Shows the record and feeds every reported answer back, as the host does.
    FillBlankView* host(QuestionViewArgs a) {
        m_args = a;
        m_view = show<FillBlankView>(a);
        // Taken from the shown view and not from the parameter, so the loop wraps whatever
        // callback the view really holds.
        QuestionViewArgs looped = m_view->args();
        const auto record = looped.onChanged;
        // The answer is logged first and then set on the view. The lambda reads m_view when it
        // runs, so after a second host() call in one test the earlier view must not be driven any
        // more: its answers would land on the newer view.
        looped.onChanged = [this, record](std::optional<models::QuizAnswer> answer) {
            record(answer);
            // Starts from the view's current args, which keeps the looping callback and the
            // question in place and changes the answer alone.
            QuestionViewArgs next = m_view->args();
            next.answer = answer;
            m_view->setArgs(next);
        };
        m_view->setArgs(looped);
        return m_view;
    }
    // A click, then the queued work (old chips go, new ones show).
    static void tap(QWidget* w) {
        click(w);
        // Chips may be replaced here, so a chip pointer taken before a tap must not be used after
        // it. The tests fetch chips from the view again each time.
        QCoreApplication::processEvents();
    }
    QuestionViewArgs m_args;
    FillBlankView* m_view = nullptr;
};

// The last marker follows a letter with no space and is followed by a full stop, so markers have
// to be found inside running text.
const QString kStem = QStringLiteral("الماء [[g1]] عند [[g2]] و[[g3]].");

// No gap names an "input". Without a bank these become text rows; with a bank they are filled from
// the chips.
Json threeGaps() {
    return Json::array({{{"id", "g1"}}, {{"id", "g2"}}, {{"id", "g3"}}});
}

// Six entries go in and three come out: the string, the entry with a numeric id and the second
// "g1" are dropped. Bad values inside a kept gap are dropped or replaced without losing the gap.
TEST(FillBlankParse, GapsAndBank) {
    const auto gaps = features::quiz::parseFillGaps(gapsPayload(Json::array(
        {{{"id", "g1"}, {"input", "choice"}, {"choices", {"a", 3, "b"}}, {"size", "long"}},
         "not a map",
         {{"id", 5}},
         {{"id", "g1"}, {"input", "number"}}, // a repeated id: the first wins
         {{"id", "g2"}, {"input", "number"}, {"unit_suffix", "kg"}},
         {{"id", "g3"}, {"input", "radio"}, {"choices", "x"}}})));
    // An assert and not an expect, because the lines below index into the list.
    ASSERT_EQ(gaps.size(), 3);
    EXPECT_EQ(gaps[0].input, QStringLiteral("choice"));
    // The number 3 among the choices is left out, not turned into text.
    EXPECT_EQ(gaps[0].choices, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(gaps[0].isLong);
    EXPECT_EQ(gaps[1].n, 2); // positions count kept gaps only
    EXPECT_EQ(gaps[1].unitSuffix, QStringLiteral("kg"));
    // An unknown input kind, here "radio", falls back to a text field, and choices that are not a
    // list count as none.
    EXPECT_EQ(gaps[2].input, QStringLiteral("text"));
    EXPECT_TRUE(gaps[2].choices.isEmpty());
    EXPECT_TRUE(features::quiz::parseFillGaps(Json{{"gaps", "x"}}).isEmpty());
    // The blank word and the number are dropped. A kept word is not trimmed, so the spaced and the
    // plain form stay two separate entries.
    EXPECT_EQ(features::quiz::parseWordBank(Json{{"word_bank", {" يغلي ", "  ", 4, "يغلي"}}}),
              (QStringList{QStringLiteral(" يغلي "), QStringLiteral("يغلي")}));
    // Circled digits are used up to 10; from 11 on the marker is the plain number.
    EXPECT_EQ(features::quiz::gapMarker(10), QStringLiteral("⑩"));
    EXPECT_EQ(features::quiz::gapMarker(1), QStringLiteral("①"));
    EXPECT_EQ(features::quiz::gapMarker(11), QStringLiteral("11"));
}

TEST_F(FillBlankViewTest, BankModeShowsNoInputsAndInputModeARowPerGap) {
    // The third gap has no marker in the stem.
    const QString stem = QStringLiteral("[[g1]] و[[g2]] و[[g9]] و[[g11]]");
    // Two of the four bracketed names have a gap entry, so two chips appear. The gap g3 exists in
    // the payload but has no place in the text, and therefore no chip.
    auto* bank =
        show<FillBlankView>(args(fillQuestion(stem, gapsPayload(threeGaps(), {"أ", "ب"}))), 400);
    EXPECT_TRUE(bank->bankMode());
    EXPECT_TRUE(bank->inputRows().isEmpty());
    EXPECT_TRUE(bank->textFields().isEmpty());
    EXPECT_EQ(bank->bankChips().size(), 2);
    // The keys are gap ids, which is how the other tests reach a given chip.
    EXPECT_EQ(bank->gapChips().keys(), (QStringList{QStringLiteral("g1"), QStringLiteral("g2")}));

    auto* inputs = show<FillBlankView>(
        args(fillQuestion(stem, gapsPayload(Json::array({{{"id", "g1"}, {"input", "choice"}},
                                                         {{"id", "g2"}, {"input", "number"}},
                                                         {{"id", "g3"}}})))),
        400);
    EXPECT_FALSE(inputs->bankMode());
    // Rows follow the payload's gaps and not the stem, so g3 gets a row here although it had no
    // chip in bank mode.
    EXPECT_EQ(inputs->inputRows().size(), 3);
    EXPECT_EQ(inputs->textFields().keys(), QStringList{QStringLiteral("g3")});
    // The choice gap has no "choices" and still gets its box.
    EXPECT_EQ(inputs->choiceBoxes().size(), 1);
    EXPECT_EQ(inputs->numberFields().size(), 1);
    // "[[g9]]" names no gap and shows nothing; "[[g11]]" is no marker and stays text.
    const auto* text = inputs->findChild<ui::RichMathText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->accessibleName().contains(QStringLiteral("g9")));
    EXPECT_TRUE(text->accessibleName().contains(QStringLiteral("[[g11]]")));
}

TEST_F(FillBlankViewTest, ChipShowsMarkerOrValueAndItsMark) {
    Json many = Json::array();
    // Eleven gaps take the numbering one past the circled digits. The stem shows three of them, so
    // the eleventh is read from gaps() and not from a chip.
    for (int i = 1; i <= 11; ++i)
        many.push_back({{"id", "g" + std::to_string(i)}});
    // One view covers three cases: g1 is filled and marked false, g2 is empty and marked false,
    // g10 is empty and has no mark. The closing true locks the view.
    auto* view = show<FillBlankView>(
        args(fillQuestion(QStringLiteral("[[g1]] [[g2]] [[g10]]"), gapsPayload(many, {"x"})),
             gaps({{QStringLiteral("g1"), QStringLiteral("x")}}),
             verdict(Json::object(), Json{{"gaps", {{"g1", false}, {"g2", false}}}}), true));
    EXPECT_EQ(view->gapChips()[QStringLiteral("g10")]->shownText(), QStringLiteral("⑩"));
    EXPECT_EQ(features::quiz::gapMarker(view->gaps()[10].n), QStringLiteral("11"));
    const ui::AppTheme& theme = ui::themeOf(view);
    // A false gap is red on the danger wash, filled or empty; an unmarked empty gap is soft.
    for (const char* id : {"g1", "g2"}) {
        const FillGapChip* chip = view->gapChips()[QString::fromLatin1(id)];
        EXPECT_EQ(chip->borderColor(), features::quiz::quizWrong()) << id;
        EXPECT_EQ(chip->fillColor(), theme.tokens->dangerWash) << id;
    }
    // A filled gap shows its word in place of the marker, also when it is marked wrong.
    EXPECT_EQ(view->gapChips()[QStringLiteral("g1")]->shownText(), QStringLiteral("x"));
    EXPECT_EQ(view->gapChips()[QStringLiteral("g10")]->fillColor(), theme.tokens->softFill);
}

// The bank holds the same word at indexes 0 and 2. The answer stores texts and no indexes, so the
// test follows how the view decides which copy counts as used.
TEST_F(FillBlankViewTest, BankWordsFillGapsAndTappedGapBecomesTarget) {
    auto* view = host(args(fillQuestion(kStem, gapsPayload(threeGaps(), {"يغلي", "100", "يغلي"}))));
    // The same word twice fills two gaps; then only its second copy stays enabled.
    tap(view->bankChips()[0]);
    // With no gap chosen by hand a word goes to the next empty gap: the first tap fills g1, this
    // one g2, and g3 becomes the active gap.
    tap(view->bankChips()[2]);
    // Maps a gap id to the index of the bank chip that its word takes up.
    EXPECT_EQ(view->bankUse(),
              (QMap<QString, int>{{QStringLiteral("g1"), 0}, {QStringLiteral("g2"), 2}}));
    EXPECT_FALSE(view->bankChips()[0]->active());
    EXPECT_TRUE(view->bankChips()[1]->active());
    EXPECT_FALSE(view->bankChips()[2]->active());
    EXPECT_EQ(view->activeGap(), QStringLiteral("g3"));
    // A click on a filled gap empties it and makes it the target of the next word.
    tap(view->gapChips()[QStringLiteral("g1")]);
    EXPECT_EQ(view->activeGap(), QStringLiteral("g1"));
    // The word left in g2 now counts as the first copy.
    EXPECT_EQ(view->bankUse(), (QMap<QString, int>{{QStringLiteral("g2"), 0}}));
    // Chip 0 was the one placed in g1, yet chip 2 is freed: use is matched from the texts left in
    // the answer, which gives the one remaining copy to index 0.
    EXPECT_TRUE(view->bankChips()[2]->active());
    // g3 is empty too, but the tapped gap takes the word first.
    tap(view->bankChips()[1]);
    // g1 comes last because emptying it removed its entry and the new word was added at the end.
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"gaps":{"g2":"يغلي","g1":"100"}})"));
}

TEST_F(FillBlankViewTest, PlacingWithEveryGapFilled) {
    // The bank has two words for three gaps. The answer fills g3 with a word that is not in the
    // bank, so no gap is left empty.
    const auto q = fillQuestion(kStem, gapsPayload(threeGaps(), {"أ", "ب"}));
    const auto full = gaps({{QStringLiteral("g1"), QStringLiteral("أ")},
                            {QStringLiteral("g2"), QStringLiteral("ب")},
                            {QStringLiteral("g3"), QStringLiteral("ج")}});
    auto* view = host(args(q, full));
    view->placeWord(0); // nothing active, nothing empty
    EXPECT_TRUE(log.calls.isEmpty());
    // "ب" already sits in g2 and is placed again. Naming a gap skips the search for an empty one,
    // and a used word is not refused at this level.
    view->placeWord(1, QStringLiteral("g3")); // a given gap: replaced
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"gaps":{"g1":"أ","g2":"ب","g3":"ب"}})"));
    // A drop carries the bank index onto a gap.
    QMimeData* mime = features::quiz::dragIndexData(0);
    FillGapChip* chip = view->gapChips()[QStringLiteral("g2")];
    const QPoint at = chip->rect().center();
    // Events are sent straight to the chip, as no real drag runs here. The enter comes first, as
    // in a real drag, and must light the chip up before the drop.
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(chip, &enter);
    EXPECT_TRUE(chip->hovered());
    QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(chip, &dropped);
    // The drag events only point at the mime data and do not own it, so it has to outlive both of
    // them and is freed here.
    delete mime;
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"gaps":{"g1":"أ","g2":"أ","g3":"ب"}})"));
}

// An answer with no filled gap is reported as no answer and not as an empty map. Checked once for
// a tapped chip and once for a typed field.
TEST_F(FillBlankViewTest, ClearingTheLastGapReportsNoAnswer) {
    auto* bank = host(args(fillQuestion(kStem, gapsPayload(threeGaps(), {"أ"})),
                           gaps({{QStringLiteral("g2"), QStringLiteral("أ")}})));
    tap(bank->gapChips()[QStringLiteral("g2")]);
    EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));
    log.calls.clear();
    // This second host() takes over m_view, so the bank view above is not touched again.
    auto* typed = host(args(fillQuestion(kStem, gapsPayload(threeGaps())),
                            gaps({{QStringLiteral("g3"), QStringLiteral("ab")}})));
    QLineEdit* edit = typed->textFields()[QStringLiteral("g3")];
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Works only if feeding "a" back leaves the text cursor behind the letter; with the cursor
    // moved to the start this Backspace would delete nothing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The whole log is compared, so a fed-back answer that caused a further report would fail
    // here.
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"gaps":{"g3":"a"}})"),
                                      QStringLiteral("changed:none")}));
}

// Checks the lock at three levels: the input controls are disabled, the chips do not react to
// clicks or drops, and a direct placeWord() call is ignored.
TEST_F(FillBlankViewTest, LockedChangesNothing) {
    const Json payload =
        gapsPayload(Json::array({{{"id", "g1"}, {"input", "choice"}, {"choices", {"a", "b"}}},
                                 {{"id", "g2"}, {"input", "number"}},
                                 {{"id", "g3"}}}));
    auto* inputs = show<FillBlankView>(args(fillQuestion(kStem, payload), {}, {}, true));
    EXPECT_FALSE(inputs->choiceBoxes().first()->isEnabled());
    EXPECT_FALSE(inputs->numberFields().first()->isEnabled());
    EXPECT_FALSE(inputs->textFields().first()->isEnabled());
    auto* bank = show<FillBlankView>(
        args(fillQuestion(kStem, gapsPayload(threeGaps(), {"أ"})), {}, {}, true));
    EXPECT_FALSE(bank->bankChips()[0]->active());
    click(bank->bankChips()[0]);
    click(bank->gapChips()[QStringLiteral("g1")]);
    // Goes past the chips, so the view itself has to check the lock and cannot rely on disabled
    // chips.
    bank->placeWord(0, QStringLiteral("g1"));
    EXPECT_FALSE(bank->gapChips()[QStringLiteral("g1")]->acceptDrops());
    // The bank chip sits inside its drag wrapper, hence the parent. A class template cannot carry
    // Q_OBJECT, so qobject_cast is no use here and dynamic_cast does the check.
    auto* token =
        dynamic_cast<features::quiz::DragToken<int>*>(bank->bankChips()[0]->parentWidget());
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(token->dragEnabled());
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(FillBlankViewTest, AcceptedNumbersKeepTheirOrderAfterTheArabicWords) {
    // After an Arabic letter a bare "2%" takes the Arabic number's order and reads "%2".
    const Json key = {{"gaps", {{"g1", {"2%", "-5", "9.8 m/s"}}}}};
    auto* view = show<FillBlankView>(args(fillQuestion(kStem, gapsPayload(threeGaps())), {},
                                          verdict(key, Json{{"gaps", {{"g1", false}}}}), true));
    ASSERT_EQ(view->correctionLines().size(), 1);
    // The correction line is laid out again from its own text, so the check reads glyph positions
    // and does not depend on pixels.
    ui::TextRequest request{view->correctionLines()[0]->text(), ui::themeOf(view).text.bodyMedium};
    request.direction = Qt::RightToLeft;
    const ui::TextBox box = ui::layoutText(request);
    // Where each character is drawn (the characters checked occur once in the line).
    const auto xOf = [&box](QChar c) -> qreal {
        // A line may be split into runs with different fonts, and a glyph index has meaning only
        // within its font. The character is therefore looked up anew in the font of each run.
        for (const QGlyphRun& run : box.layout->glyphRuns()) {
            const QList<quint32> glyph = run.rawFont().glyphIndexesForString(QString(c));
            for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                if (!glyph.isEmpty() && run.glyphIndexes()[i] == glyph[0])
                    return run.positions()[i].x();
        }
        // No glyph position in the line is expected below 0, so -1 marks a character that was not
        // found and the assert below catches it.
        return -1;
    };
    // The last value leaves out the space of the accepted text: a space occurs several times in
    // the line, so its place would be unclear. The 8 is then compared directly with the m.
    for (const QString& value :
         {QStringLiteral("2%"), QStringLiteral("-5"), QStringLiteral("9.8m/s")}) {
        SCOPED_TRACE(value.toStdString());
        for (int i = 0; i + 1 < value.size(); ++i) {
            ASSERT_GE(xOf(value[i]), 0);
            // Each character must stand left of the one after it. For "2%" that means the 2 is
            // drawn left of the percent mark, although the line runs right to left.
            EXPECT_LT(xOf(value[i]), xOf(value[i + 1])) << i;
        }
    }
}

// The runs of inked columns (left, right) in the middle band of a widget's picture, its
// outer frame left out.
QList<std::pair<int, int>> inkRuns(QWidget* w) {
    const QImage image = w->grab().toImage();
    // The background colour is sampled near the top of the middle column, below the frame and
    // above the text.
    const QColor ground = image.pixelColor(image.width() / 2, 4);
    const auto inked = [&](int x) {
        // Scans 21 rows around the middle, so the picture must be taller than that. One pixel that
        // differs by more than 80 grey levels from the background makes the column inked.
        for (int y = image.height() / 2 - 10; y <= image.height() / 2 + 10; ++y)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(ground.rgb())) > 80)
                return true;
        return false;
    };
    QList<std::pair<int, int>> runs;
    for (int x = 4; x < image.width() - 4; ++x) {
        if (!inked(x))
            continue;
        // Grows the last run while columns are adjacent. Inked columns 10, 11, 12 and 20 give (10,
        // 12) and (20, 20); one empty column is enough to start a new run.
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

TEST_F(FillBlankViewTest, ChoiceAndGapDrawTheirTextInItsOwnDirection) {
    // The views read right to left in French too, where the application's direction is left
    // to right: "ببب!!!!" puts its marks left of the letters.
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    // The direction belongs to the whole application, so the old value is kept above and set again
    // at the end for the tests that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Exclamation marks have no direction of their own and follow the text's base direction, which
    // makes a wrong one visible: they would move to the right of the letters.
    const QString word = QStringLiteral("ببب!!!!");
    const Json choice = gapsPayload(
        Json::array({{{"id", "g1"}, {"input", "choice"}, {"choices", {core::toStdString(word)}}}}));
    auto* inputs = show<FillBlankView>(
        args(fillQuestion(QStringLiteral("[[g1]]"), choice), gaps({{QStringLiteral("g1"), word}})));
    auto* bank = show<FillBlankView>(
        args(fillQuestion(QStringLiteral("[[g1]]"),
                          gapsPayload(Json::array({{{"id", "g1"}}}), {core::toStdString(word)})),
             gaps({{QStringLiteral("g1"), word}})));
    const QList<QWidget*> drawn = {inputs->choiceBoxes()[QStringLiteral("g1")],
                                   bank->gapChips()[QStringLiteral("g1")]};
    for (QWidget* w : drawn) {
        SCOPED_TRACE(w->metaObject()->className());
        const auto runs = inkRuns(w);
        // At least one run for the letters and one for the marks. The three letters join in Arabic
        // script and so form one wide run.
        ASSERT_GE(runs.size(), 2);
        // The letters are the widest run; they stand right of the marks.
        const auto widest = std::max_element(runs.begin(), runs.end(), [](auto a, auto b) {
            return a.second - a.first < b.second - b.first;
        });
        // Runs are collected from left to right, so the last one is the rightmost.
        EXPECT_EQ(widest, runs.end() - 1);
    }
    QGuiApplication::setLayoutDirection(before);
}

// The entries of a choice gap open as a list drawn inside the view's window (a window of
// their own drew as a black box without a compositor), by pointer and by keyboard.
TEST_F(FillBlankViewTest, ChoiceListOpensInsideTheWindowAndChooses) {
    const Json payload = gapsPayload(
        Json::array({{{"id", "g1"}, {"input", "choice"}, {"choices", {"يغلي", "يتجمد", "H2O"}}},
                     {{"id", "g2"}}}));
    auto* view = host(args(fillQuestion(kStem, payload)));
    // A widget has the keyboard focus only in an active window, and the checks below use
    // hasFocus().
    window.activateWindow();
    QComboBox* combo = view->choiceBoxes()[QStringLiteral("g1")];
    // Searches the window each time instead of keeping a pointer, since a list that was closed may
    // be gone. Null means no list is showing.
    const auto openList = [&]() -> ui::PopupList* {
        for (ui::PopupList* list : window.findChildren<ui::PopupList*>())
            if (list->isVisible())
                return list;
        return nullptr;
    };

    // By pointer: opens as a child of the window, inside it, as wide as the box (the window
    // allowing); a click on
    // an entry chooses it and closes the list.
    QTest::mouseClick(combo, Qt::LeftButton);
    QCoreApplication::processEvents();
    ui::PopupList* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isWindow());
    EXPECT_EQ(list->window(), &window);
    EXPECT_TRUE(window.rect().contains(list->geometry()));
    // The list may be narrower than the box by a margin of sm on both sides, where the window
    // leaves no more room.
    EXPECT_GE(list->width(), combo->width() - 2 * ui::AppSpacing::sm);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->text(2), QStringLiteral("H2O"));
    // Row 1 is the second entry.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(1).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(openList(), nullptr);
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"gaps":{"g1":"يتجمد"}})"));
    // The box shows the new entry after the answer has gone through the host loop.
    EXPECT_EQ(combo->currentText(), QStringLiteral("يتجمد"));

    // By keyboard: F4 opens on the chosen entry, Down and Enter choose the next; the focus
    // comes back to the box.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    list = openList();
    ASSERT_NE(list, nullptr);
    // Row 1 was chosen with the pointer above, so Down leads to row 2, "H2O".
    EXPECT_EQ(list->current(), 1);
    // The keys that follow are sent to the list itself, which has to hold the focus for a real
    // user's keys to arrive there.
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(openList(), nullptr);
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"gaps":{"g1":"H2O"}})"));
    EXPECT_TRUE(combo->hasFocus());

    // Escape and a press outside close it with nothing chosen.
    log.calls.clear();
    // The log was emptied just before, so any report from here on comes from closing the list.
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_NE(openList(), nullptr);
    QTest::keyClick(openList(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(openList(), nullptr);
    EXPECT_TRUE(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_NE(openList(), nullptr);
    // The text field of g2 lies outside the list, so the press closes it without choosing an
    // entry.
    QTest::mouseClick(view->textFields()[QStringLiteral("g2")], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(openList(), nullptr);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(combo->currentText(), QStringLiteral("H2O"));
}

TEST_F(FillBlankViewTest, EnterMovesToTheNextGapAndLeavesTheLast) {
    // Next goes to the following gap's control, whatever its kind; the last gap is done.
    const Json payload =
        gapsPayload(Json::array({{{"id", "g1"}},
                                 {{"id", "g2"}, {"input", "choice"}, {"choices", {"a", "b"}}},
                                 {{"id", "g3"}},
                                 {{"id", "g4"}}}));
    auto* view = host(args(fillQuestion(QStringLiteral("[[g1]] [[g2]] [[g3]] [[g4]]"), payload)));
    QLineEdit* first = view->textFields()[QStringLiteral("g1")];
    QLineEdit* third = view->textFields()[QStringLiteral("g3")];
    QLineEdit* last = view->textFields()[QStringLiteral("g4")];
    // One row of the table: the field where Enter is pressed, where the focus should be afterwards
    // and which gap should then be active.
    struct Step {
        QWidget* from;
        QWidget* focused; // null: the focus left the field
        const char* active;
    };
    // Covers text to choice, text to text, and the last gap, where g4 stays the active gap
    // although its field gives up the focus.
    const QList<Step> steps = {
        {first, view->choiceBoxes()[QStringLiteral("g2")], "g2"},
        {third, last, "g4"},
        {last, nullptr, "g4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.active);
        step.from->setFocus();
        QTest::keyClick(step.from, Qt::Key_Return);
        QCoreApplication::processEvents();
        // window.focusWidget() is asked instead of hasFocus(), since it gives the window's focus
        // child even while the window is not active.
        if (step.focused)
            EXPECT_EQ(window.focusWidget(), step.focused);
        else
            EXPECT_NE(window.focusWidget(), step.from);
        EXPECT_EQ(view->activeGap(), QString::fromLatin1(step.active));
    }
    EXPECT_TRUE(log.calls.isEmpty()); // Enter reports nothing
}

// Unlike the lock test above, the fields hold answers here, so a lost or added character would
// show. The keys are sent straight to the fields.
TEST_F(FillBlankViewTest, TypingIntoALockedViewChangesNothing) {
    const Json payload =
        gapsPayload(Json::array({{{"id", "g1"}}, {{"id", "g2"}, {"input", "number"}}}));
    auto* view = show<FillBlankView>(args(fillQuestion(QStringLiteral("[[g1]] [[g2]]"), payload),
                                          gaps({{QStringLiteral("g1"), QStringLiteral("ماء")},
                                                {QStringLiteral("g2"), QStringLiteral("12")}}),
                                          {}, true));
    QLineEdit* edit = view->textFields()[QStringLiteral("g1")];
    features::quiz::NumericAnswerField* number = view->numberFields()[QStringLiteral("g2")];
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    number->box()->setFocus();
    QTest::keyClicks(number->box(), QStringLiteral("34"));
    QTest::keyClick(number->box(), Qt::Key_Backspace);
    // A click would otherwise open the number field's entry panel, which isOpen() checks below.
    QTest::mouseClick(number->box(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("ماء"));
    EXPECT_EQ(number->entry().wire(), QStringLiteral("12"));
    EXPECT_FALSE(number->isOpen());
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(FillBlankViewTest, ChipColoursEaseOnTheAnimationClock) {
    // A placed word eases its gap over 120 ms and its bank chip over 200 ms; nothing eases
    // under reduced motion.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Set before the view is built and the word placed, so the whole pass runs under one
        // setting.
        core::AppMotion::setUserReduced(reduced);
        // Time moves only through advanceBy(), which makes the points between start and end exact.
        // The view is deleted before this clock goes out of scope.
        ui::ManualAnimationDriver clock;
        log.calls.clear();
        auto* view = host(args(fillQuestion(kStem, gapsPayload(threeGaps(), {"أ", "ب"}))));
        const ui::AppTheme& theme = ui::themeOf(view);
        tap(view->bankChips()[0]);
        const FillGapChip* gap = view->gapChips()[QStringLiteral("g1")];
        const features::quiz::FillBankChip* word = view->bankChips()[0];
        // stateLook() is the look the state asks for and changes at once; shownLook() is the one
        // drawn now and moves towards it.
        EXPECT_EQ(gap->stateLook().fill, theme.tokens->brandSoft);
        EXPECT_EQ(word->stateLook().fill, theme.tokens->softFill);
        // Right after the tap the two looks are equal only under reduced motion.
        EXPECT_EQ(gap->shownLook() == gap->stateLook(), reduced);
        EXPECT_EQ(word->shownLook() == word->stateLook(), reduced);
        // 130 ms is past the gap's 120 but short of the chip's 200, so the gap has arrived and the
        // chip is still on its way.
        clock.advanceBy(130);
        EXPECT_EQ(gap->shownLook(), gap->stateLook());
        EXPECT_EQ(word->shownLook() == word->stateLook(), reduced);
        // Now 230 ms in total, past the 200 of the bank chip.
        clock.advanceBy(100);
        EXPECT_EQ(word->shownLook(), word->stateLook());
        delete view;
    }
    // The setting outlives the test and the last pass left it on.
    core::AppMotion::setUserReduced(false);
}

TEST_F(FillBlankViewTest, CorrectionsListAcceptedTextsOfWrongGaps) {
    // g1 accepts three texts, as the number 2 in its list is skipped. g2 accepts one, and g3 is
    // marked right and so needs no line.
    const Json key = {{"gaps", {{"g1", {"أ", 2, "ب", "ج"}}, {"g2", {"د"}}, {"g3", {"هـ"}}}}};
    const Json marks = {{"gaps", {{"g1", false}, {"g2", false}, {"g3", true}}}};
    auto* view = show<FillBlankView>(
        args(fillQuestion(kStem, gapsPayload(threeGaps())), {}, verdict(key, marks), true));
    ASSERT_EQ(view->correctionLines().size(), 2);
    // Each accepted text is isolated (first strong, pop).
    EXPECT_EQ(view->correctionLines()[0]->text(),
              QStringLiteral("الفراغ 1: \u2068أ\u2069 — مقبول أيضًا: \u2068ب\u2069، \u2068ج\u2069"));
    EXPECT_EQ(view->correctionLines()[1]->text(), QStringLiteral("الفراغ 2: \u2068د\u2069"));
    // No key map: no block.
    auto* none = show<FillBlankView>(args(fillQuestion(kStem, gapsPayload(threeGaps())), {},
                                          verdict(Json::object(), marks), true));
    EXPECT_TRUE(none->correctionLines().isEmpty());
}

} // namespace
} // namespace orva::test::quiz
