// The typed-answer views driven by clicks and keys, with the calls they make recorded: the
// physics keypad, the numeric answer field, the numeric, short-answer and slider views; and
// the unit table they read.

#include "question_view_fixture.h"

#include "features/quiz/views/numeric_view.h"
#include "features/quiz/views/short_answer_view.h"
#include "features/quiz/views/slider_view.h"
#include "features/quiz/widgets/numeric_answer_field.h"
#include "features/quiz/widgets/physics_keypad.h"
#include "features/quiz/widgets/quiz_answer_kit.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

namespace orva::test::quiz {
namespace {

using features::quiz::DigitKey;
using features::quiz::KeypadKey;
using features::quiz::NumericAnswerField;
using features::quiz::NumericFieldOptions;
using features::quiz::NumericView;
using features::quiz::PhysicsKeypad;
using features::quiz::ShortAnswerView;
using features::quiz::SliderScale;
using features::quiz::SliderView;

// --- Keypad ----------------------------------------------------------------------------

class KeypadTest : public QuestionViewTest {};

// The pad is tried with and without scientific entry, inside a right-to-left window. Its columns
// must not mirror: 7 stays to the left of the delete key. The key at row 2, column 3 is there in
// scientific mode alone, and the cell at row 3, column 2 has no key in either mode.
TEST_F(KeypadTest, gridKeepsItsShapeLeftToRightWithOnePrimaryKey) {
    for (bool scientific : {true, false}) {
        QList<KeypadKey> sent;
        auto* pad = new PhysicsKeypad([&](const KeypadKey& k) { sent << k; }, scientific, &window);
        pad->setLayoutDirection(Qt::RightToLeft);
        window.setLayoutDirection(Qt::RightToLeft);
        pad->setGeometry(0, 0, 320, pad->sizeHint().height());
        pad->show();
        window.show();
        EXPECT_EQ(pad->keyAt(0, 0)->shownText(), QStringLiteral("7"));
        EXPECT_LT(pad->keyAt(0, 0)->x(), pad->keyAt(0, 3)->x());
        EXPECT_EQ(pad->keyAt(0, 3)->accessibleName(), QStringLiteral("حذف"));
        EXPECT_EQ(pad->keyAt(2, 3) != nullptr, scientific);
        EXPECT_EQ(pad->keyAt(3, 2), nullptr);
        // Row 3 is as tall as the others with or without its last key.
        EXPECT_EQ(pad->keyAt(2, 0)->height(), PhysicsKeypad::keyHeight);
        EXPECT_EQ(pad->keyAt(3, 0)->y() - pad->keyAt(2, 0)->y(),
                  pad->keyAt(2, 0)->y() - pad->keyAt(1, 0)->y());
        int primaries = 0;
        // i / 4 is the row and i % 4 the column, so 11 is row 2, column 3. Cells without a key
        // give null and are passed over before isPrimary() is asked.
        for (int i = 0; i < 16; ++i)
            if (auto* key = pad->keyAt(i / 4, i % 4); key && key->isPrimary()) {
                ++primaries;
                EXPECT_EQ(key->shownText(), QStringLiteral("تم"));
            }
        EXPECT_EQ(primaries, 1);
        QTest::mouseClick(pad->keyAt(1, 1), Qt::LeftButton);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first(), KeypadKey(DigitKey{QStringLiteral("5")}));
        // The pad's callback refers to `sent`, which ends with this pass, so the pad must go with
        // it. The next pass also starts without an old pad in the window.
        delete pad;
    }
}

// --- Numeric answer field --------------------------------------------------------------

class FieldTest : public QuestionViewTest {
protected:
    // Builds a field with an owner that logs each reported value and, with `echo`, sets it back on
    // the field at once. The callback is set after construction because it needs the field's own
    // pointer. Fields made in the same test log to the same list, so a test clears `reported`
    // where it needs a fresh start.
    NumericAnswerField* field(QString value, NumericFieldOptions options, bool echo = true) {
        auto* f = new NumericAnswerField(value, options, {}, &window);
        f->setOnChanged([this, f, echo](const QString& wire) {
            reported << wire;
            if (echo)
                f->setValue(wire);
        });
        f->setGeometry(0, 0, 360, 400);
        f->show();
        window.resize(360, 400);
        window.show();
        QCoreApplication::processEvents();
        return f;
    }
    static void type(NumericAnswerField* f, const QString& text) {
        for (QChar c : text)
            QTest::keyClick(f->box(),
                            c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode()))
                                              : Qt::Key_unknown,
                            Qt::NoModifier);
    }
    // The character travels as the event's text with an unknown key code, so the field has to read
    // the text. This is how the Arabic and Persian digits and the true minus sign get typed.
    static void typeText(NumericAnswerField* f, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(f->box(), &press);
        }
    }
    QStringList reported;
};

TEST_F(FieldTest, autoOpenShowsKeypadWithoutFocusAndKeysComeAfterAClick) {
    // Another editor holds the focus, so that opening can be told from focusing. A keypad that
    // opens by itself must leave the focus where it is, and the field shows no caret until it is
    // clicked.
    auto* other = new QLineEdit(&window);
    other->show();
    window.show();
    window.activateWindow();
    other->setFocus();
    NumericFieldOptions open;
    open.autoOpen = true;
    auto* f = field({}, open);
    f->move(0, 60);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(f->isOpen());
    EXPECT_TRUE(f->keypad()->isVisible());
    EXPECT_FALSE(f->box()->hasFocus());
    EXPECT_TRUE(f->box()->showsPlaceholder());
    EXPECT_FALSE(f->box()->showsCaret());
    QTest::mouseClick(f->box(), Qt::LeftButton);
    EXPECT_TRUE(f->isOpen()); // a click while open keeps it open
    EXPECT_TRUE(f->box()->hasFocus());
    typeText(f, QStringLiteral("4"));
    EXPECT_EQ(reported, QStringList{QStringLiteral("4")});

    NumericFieldOptions closed;
    auto* shut = field(QStringLiteral("3e8"), closed);
    EXPECT_FALSE(shut->isOpen());
    EXPECT_FALSE(shut->keypad()->isVisible());
}

TEST_F(FieldTest, hardwareKeysTypeTheNumberAndThePower) {
    // The same keys give different numbers by mode: with powers allowed 6.02E23 becomes 6.02e23,
    // and without them the E is dropped and the digits run on to 6.0223. Arabic and Persian digits
    // with the Arabic decimal mark become a plain 33.5 on the wire. A lone minus gives no value,
    // and the hint goes on showing.
    struct Case {
        QString typed;
        bool scientific;
        QString wire;
        QString shown;
        QString power;
    };
    // Shown with the Arabic interface's decimal comma.
    const QList<Case> cases = {
        {QStringLiteral("6.02E23"), true, QStringLiteral("6.02e23"), QStringLiteral("6,02"),
         QStringLiteral("\\times 10^{23}")},
        {QStringLiteral("6.02E23"), false, QStringLiteral("6.0223"), QStringLiteral("6,0223"), {}},
        {QStringLiteral("\u0663\u06F3\u066B5"),
         true,
         QStringLiteral("33.5"),
         QStringLiteral("33,5"),
         {}},
        {QStringLiteral("\u22127,5"),
         true,
         QStringLiteral("-7.5"),
         QStringLiteral("\u22127,5"),
         {}},
        {QStringLiteral("2e"), true, QStringLiteral("2"), QStringLiteral("2"),
         QStringLiteral("\\times 10^{\\square}")},
        {QStringLiteral("-"), true, QString(), QStringLiteral("القيمة"), {}},
        {QStringLiteral("1x"), true, QStringLiteral("1"), QStringLiteral("1"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        NumericFieldOptions o;
        o.allowScientific = c.scientific;
        auto* f = field({}, o);
        f->openKeypad();
        reported.clear();
        typeText(f, c.typed);
        EXPECT_EQ(f->entry().wire(), c.wire);
        EXPECT_EQ(f->box()->shownText(), c.shown);
        EXPECT_EQ(f->box()->powerTex(), c.power);
        // Whether typing reports anything is left open here, as for a lone minus; if something was
        // reported, the last of it must be the final value.
        if (!reported.isEmpty()) {
            EXPECT_EQ(reported.last(), c.wire);
        }
        // No report may hold an "e" when the final value has none. "2e" goes out as "2", since a
        // power still empty does not make a complete number.
        EXPECT_FALSE(reported.join(QString()).contains(u'e') && c.wire.indexOf(u'e') < 0);
    }
}

// Screen readers meet an editable text field whose text is the number as shown, with the
// interface's decimal mark.
TEST_F(FieldTest, screenReadersReadTheTypedNumberAsTheFieldsText) {
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"", ""},
        {"6.02E23", "6,02 × 10²³"},
        {"−7,5", "−7,5"},
        // An exponent still empty: the power said in words, its box the placeholder.
        {"2e", "2 × 10 {power} □"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* f = field({}, {});
        f->openKeypad();
        typeText(f, QString::fromUtf8(c.typed));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(f->box());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::EditableText);
        EXPECT_TRUE(node->state().editable);
        // The value is the wire form, such as 6.02e23, while the text interface gives what is
        // seen, 6,02 × 10²³. Length and caret are counted in the seen text, so a caret at the end
        // stands at its size.
        EXPECT_EQ(node->text(QAccessible::Value), f->entry().wire());
        QAccessibleTextInterface* text = node->textInterface();
        ASSERT_NE(text, nullptr);
        const QString expected = QString::fromUtf8(c.text).replace(
            QStringLiteral("{power}"), l10n::Tr::tr(u"widgets.formula.power"));
        EXPECT_EQ(text->text(0, text->characterCount()), expected);
        EXPECT_EQ(text->characterCount(), expected.size());
        EXPECT_EQ(text->cursorPosition(), expected.size());
    }
}

TEST_F(FieldTest, controlKeysBackspaceEnterAndRepeat) {
    auto* f = field(QStringLiteral("12"), {});
    f->openKeypad();
    // Control with Backspace takes one character and not the whole number: 12 becomes 1.
    QTest::keyClick(f->box(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(f->entry().wire(), QStringLiteral("1"));
    // The last argument marks the press as an auto-repeat. A held key goes on typing, so 1 becomes
    // 19, and the release after it must add nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"), true);
    QCoreApplication::sendEvent(f->box(), &repeat);
    EXPECT_EQ(f->entry().wire(), QStringLiteral("19"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QCoreApplication::sendEvent(f->box(), &release);
    EXPECT_EQ(f->entry().wire(), QStringLiteral("19"));
    reported.clear();
    // Return closes the keypad. The value was reported while it was typed, so there is nothing to
    // send again.
    QTest::keyClick(f->box(), Qt::Key_Return);
    EXPECT_FALSE(f->isOpen());
    EXPECT_TRUE(reported.isEmpty()); // done reports nothing
}

TEST_F(FieldTest, theDecimalMarkIsTheLanguagesAndBothMarksTypeThePoint) {
    struct Case {
        const char16_t* language;
        QString mark;
    };
    for (const Case& c : {Case{u"ar", QStringLiteral(",")}, Case{u"fr", QStringLiteral(",")},
                          Case{u"en", QStringLiteral(".")}}) {
        SCOPED_TRACE(QString::fromUtf16(c.language).toStdString());
        // The language is set before the field is built, and it is put back at the end of the
        // pass, after the field has been deleted.
        const l10n::ScopedLanguage language(c.language);
        auto* f = field({}, {});
        f->openKeypad();
        features::quiz::KeypadKeyButton* point = f->keypad()->keyAt(3, 1);
        EXPECT_EQ(point->shownText(), c.mark);
        // Row 2, column 0 is the 1 and row 1, column 1 is the 5. With the mark pressed between
        // them the wire is 1.5 in each language, and the box alone shows the language's own mark.
        QTest::mouseClick(f->keypad()->keyAt(2, 0), Qt::LeftButton);
        QTest::mouseClick(point, Qt::LeftButton);
        QTest::mouseClick(f->keypad()->keyAt(1, 1), Qt::LeftButton);
        EXPECT_EQ(f->entry().wire(), QStringLiteral("1.5"));
        EXPECT_EQ(f->box()->shownText(), QStringLiteral("1") + c.mark + QStringLiteral("5"));
        // Either mark typed on a keyboard is the point.
        for (const QString& typed : {QStringLiteral("2,5"), QStringLiteral("2.5")}) {
            f->setValue(QString());
            typeText(f, typed);
            EXPECT_EQ(f->entry().wire(), QStringLiteral("2.5"));
        }
        delete f;
    }
    // A keypad already shown changes its key with the language.
    auto* f = field({}, {});
    f->openKeypad();
    {
        const l10n::ScopedLanguage english(u"en");
        ui::broadcastLanguageChange();
        EXPECT_EQ(f->keypad()->keyAt(3, 1)->shownText(), QStringLiteral("."));
    }
    // The scope has ended and Arabic is back. The broadcast makes the key already on show read the
    // language again, so the comma returns.
    ui::broadcastLanguageChange();
    EXPECT_EQ(f->keypad()->keyAt(3, 1)->shownText(), QStringLiteral(","));
}
TEST_F(FieldTest, pasteReadsNumbersAndShowsAnErrorForWords) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    struct Case {
        QString text;
        Qt::KeyboardModifier modifier;
        QString wire;
    };
    // A paste replaces the 9 that stood in the field and reports once. The comma becomes a point,
    // and 3×10^8 becomes 3e8 although powers are switched off. The zero of 2.0 stays, which a trip
    // through a floating-point number would lose, and so do all sixteen digits of the long one.
    const QList<Case> cases = {
        {QStringLiteral("1,5"), Qt::ControlModifier, QStringLiteral("1.5")},
        {QStringLiteral("3×10^8"), Qt::MetaModifier, QStringLiteral("3e8")},
        {QStringLiteral("2.0"), Qt::ControlModifier, QStringLiteral("2.0")},
        {QStringLiteral("1234567890123456"), Qt::ControlModifier,
         QStringLiteral("1234567890123456")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        NumericFieldOptions o;
        o.allowScientific = false; // a pasted power stays anyway
        auto* f = field(QStringLiteral("9"), o);
        reported.clear();
        clipboard->setText(c.text);
        QTest::keyClick(f->box(), Qt::Key_V, c.modifier);
        EXPECT_EQ(reported, QStringList{c.wire});
    }
    auto* f = field(QStringLiteral("9"), {});
    reported.clear();
    // A word leaves the old value in place and reports nothing. The error outlasts Done, which
    // changes no text, and goes with the next digit.
    clipboard->setText(QStringLiteral("سرعة"));
    QTest::keyClick(f->box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(f->pasteError());
    EXPECT_FALSE(f->errorLine()->isHidden());
    EXPECT_EQ(f->errorLine()->text(), QStringLiteral("صيغة العدد غير صحيحة"));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(f->entry().wire(), QStringLiteral("9"));
    f->press(features::quiz::DoneKey{});
    EXPECT_TRUE(f->pasteError()); // done leaves it
    f->press(DigitKey{QStringLiteral("1")});
    EXPECT_FALSE(f->pasteError());
    EXPECT_TRUE(f->errorLine()->isHidden());
}

TEST_F(FieldTest, openEmptyPowerSurvivesTheOwnersEcho) {
    auto* f = field(QStringLiteral("6.02"), {});
    f->openKeypad();
    // The power key leaves the wire at 6.02, because an empty power is not sent. The owner echoes
    // that same 6.02, and the field must take it as its own value and not read it again, or the
    // open power would vanish while the user is in it. A different value, 7, does replace
    // everything.
    f->press(features::quiz::ExponentKey{});
    EXPECT_EQ(reported.last(), QStringLiteral("6.02"));
    EXPECT_TRUE(f->entry().editingExponent()); // the echo kept the place of typing
    EXPECT_EQ(f->box()->powerTex(), QStringLiteral("\\times 10^{\\square}"));
    f->setValue(QStringLiteral("7"));
    EXPECT_FALSE(f->entry().exponent()); // another value is read afresh
}

TEST_F(FieldTest, disablingClosesTheKeypadAndIgnoresKeys) {
    auto* f = field({}, {});
    f->openKeypad();
    ASSERT_TRUE(f->isOpen());
    f->setEnabled(false);
    EXPECT_FALSE(f->keypad()->isVisible());
    typeText(f, QStringLiteral("5"));
    // press() and openKeypad() are called directly, past Qt's dropping of key events for a
    // disabled widget, so the field has to refuse them by itself.
    f->press(DigitKey{QStringLiteral("5")});
    f->openKeypad();
    EXPECT_TRUE(reported.isEmpty());
    f->setEnabled(true);
    // Enabling the field again does not bring back the keypad that was open before it was
    // disabled.
    EXPECT_FALSE(f->isOpen());
    EXPECT_FALSE(f->keypad()->isVisible());
}

TEST_F(FieldTest, placeholderKeepsClearOfTheUnitChip) {
    // The Arabic hint reads right to left inside a left-to-right field: laid out across the
    // whole box it ended under the chip.
    struct Case {
        bool compact;
        std::optional<QString> placeholder;
        int width;
        bool elided;
    };
    // At a width of 360 each of the hints fits beside the unit. At 120 the long one does not, and
    // it must be shortened rather than run under the chip.
    const QList<Case> cases = {
        {true, std::nullopt, 360, false},
        {false, std::nullopt, 360, false},
        {true, QStringLiteral("g"), 360, false},
        {true, QStringLiteral("أدخل القيمة المقيسة بدقة"), 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.compact << ' ' << c.width);
        NumericFieldOptions options;
        options.compact = c.compact;
        options.placeholder = c.placeholder;
        options.unit = QStringLiteral("°C");
        auto* f = field({}, options);
        // field() made it 360 by 400; here it gets the width of the case and the height that
        // belongs to that width.
        f->setGeometry(0, 0, c.width, f->heightForWidth(c.width));
        ASSERT_TRUE(f->box()->showsPlaceholder());
        const auto pieces = f->box()->pieces();
        ASSERT_TRUE(pieces.unit);
        // Checked first, because a text piece of no width would pass the next line without showing
        // anything.
        EXPECT_GT(pieces.text.width(), 0);
        EXPECT_LE(pieces.text.right(), pieces.unit->left());
        EXPECT_LE(pieces.unit->right(), f->box()->width());
        EXPECT_EQ(pieces.textElided, c.elided);
        delete f;
    }
}

// --- Numeric view ----------------------------------------------------------------------

class NumericViewTest : public QuestionViewTest {
protected:
    NumericView* hosted(QuestionViewArgs a) { return QuestionViewTest::hosted<NumericView>(a); }
    // The units differ in their names: the first has one, the second has an empty one and the
    // third has none. The last two test the fallback, where the symbol stands in for the name.
    static grading::UnitTable units() {
        return grading::UnitTable::fromJson(Json::parse(R"({"units": [
            {"symbol": "m/s", "family": "speed", "factor": 1, "name": "متر في الثانية"},
            {"symbol": "m/s²", "family": "acceleration", "factor": 1, "name": ""},
            {"symbol": "mol", "family": "amount", "factor": 1}]})"));
    }
};

TEST_F(NumericViewTest, readingLineFollowsTheTypedValue) {
    // The reading line tells the typed form as a plain number, 2e3 as 2000. It is absent for an
    // empty value, for an unreadable one, where an error stands instead, and once the answer is
    // revealed.
    struct Case {
        const char* value;
        bool revealed;
        QString reading; // empty: none
        bool parseError;
    };
    const QList<Case> cases = {
        {"2e3", false, QStringLiteral("= 2000"), false},
        {"1.2.3", false, {}, true},
        {"", false, {}, false},
        {"2e3", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto a = args(question(QuestionType::numeric, {}),
                      *c.value ? std::optional<models::QuizAnswer>(models::NumericAnswer{
                                     QString::fromLatin1(c.value), std::nullopt})
                               : std::nullopt,
                      c.revealed ? std::optional(verdict(Json::object())) : std::nullopt);
        auto* view = show<NumericView>(a);
        EXPECT_EQ(view->readingLine() ? view->readingLine()->text() : QString(), c.reading);
        EXPECT_EQ(view->readingError() != nullptr, c.parseError);
        // The keypad starts open when nothing is typed and nothing is revealed; of these cases
        // that is the third alone.
        EXPECT_EQ(view->field()->isOpen(), !*c.value && !c.revealed);
    }
    auto* view = hosted(args(question(QuestionType::numeric, {})));
    // The second point is dropped, since the number already has one. The unfinished "1." is
    // reported as typed, so that an owner setting the value back does not take away the point.
    view->field()->press(DigitKey{QStringLiteral("1")});
    view->field()->press(features::quiz::PointKey{});
    view->field()->press(features::quiz::PointKey{});
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"value":"1.","unit":null})"));
}

TEST_F(NumericViewTest, revealListsOnlyTheProblemsThatApply) {
    struct Case {
        Json marks;
        QStringList problems;
    };
    const QString unitWrong = QStringLiteral("القيمة صحيحة لكن الوحدة غير مقبولة");
    const QString sigFigs = QStringLiteral("عدد الأرقام المعنوية غير مناسب");
    // Unit and significant figures are named when the value itself is right; a wrong value lists
    // neither. A number that could not be read has a line of its own. In the last case unit_ok is
    // the string "no", which is not a boolean and so counts as no mark at all.
    const QList<Case> cases = {
        {Json{{"value_ok", true}, {"unit_ok", false}, {"sig_figs_ok", true}}, {unitWrong}},
        {Json{{"value_ok", false}, {"unit_ok", false}, {"sig_figs_ok", false}}, {}},
        {Json{{"value_ok", true}, {"unit_ok", false}, {"sig_figs_ok", false}},
         {unitWrong, sigFigs}},
        {Json{{"parse_ok", false}}, {QStringLiteral("صيغة العدد غير صحيحة")}},
        {Json{{"value_ok", true}, {"unit_ok", "no"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks.dump());
        auto* view = show<NumericView>(
            args(question(QuestionType::numeric, {}),
                 models::NumericAnswer{QStringLiteral("5"), QStringLiteral("m")},
                 verdict({{"display", "5 m/s"}, {"tolerance", "1%"}}, c.marks), true));
        ASSERT_NE(view->revealBox(), nullptr);
        const QStringList lines = view->revealLines();
        // The first three lines are the heading, the answer and the tolerance. What follows them
        // is the problems, with the unit before the figures.
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("الإجابة الصحيحة"));
        EXPECT_EQ(lines[1], QStringLiteral("5 m/s"));
        EXPECT_EQ(lines[2], QStringLiteral("السماح: \u20661%\u2069"));
        EXPECT_EQ(lines.mid(3), c.problems);
    }
}

TEST_F(NumericViewTest, toleranceReadsLeftToRightInTheArabicLine) {
    // After an Arabic letter a bare "2%" takes the Arabic number's order and shows "%2"; the
    // tolerance is isolated so that its digits and sign keep their own order.
    for (const char* tolerance : {"2%", "±5%", "0.1"}) {
        SCOPED_TRACE(tolerance);
        auto* view = show<NumericView>(
            args(question(QuestionType::numeric, {}), models::NumericAnswer{QStringLiteral("5")},
                 verdict({{"display", "5"}, {"tolerance", tolerance}}, Json::object()), true));
        ASSERT_NE(view->revealBox(), nullptr);
        const ui::KitText* line = nullptr;
        for (const ui::KitText* t : view->revealBox()->findChildren<ui::KitText*>())
            if (t->text().contains(QString::fromUtf8(tolerance)))
                line = t;
        ASSERT_NE(line, nullptr);
        // The text is laid out at the width the line has now, so the glyph places are those of the
        // line on show.
        const ui::TextBox box = line->layoutAt(line->width());
        // The characters of the tolerance by their place on the line, left to right.
        QList<std::pair<qreal, QChar>> placed;
        for (const QGlyphRun& run : box.layout->glyphRuns()) {
            // A glyph index means something in its own font alone, and one line can draw on
            // several fonts, so each run's font is asked for the character's glyph.
            const QRawFont font = run.rawFont();
            // Each character is looked for among the run's glyphs and noted with its x. This needs
            // tolerances whose characters do not repeat: in "11%" each 1 would match both glyphs,
            // and four would be noted instead of two.
            for (const QChar c : QString::fromUtf8(tolerance)) {
                const QList<quint32> glyph = font.glyphIndexesForString(QString(c));
                for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                    if (!glyph.isEmpty() && run.glyphIndexes()[i] == glyph[0])
                        placed.append({run.positions()[i].x(), c});
            }
        }
        // Sorted by x, the characters stand in the order the eye meets them, whatever order the
        // runs came in. A percent sign moved to the wrong side would then read "%2".
        std::sort(placed.begin(), placed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        QString shown;
        for (const auto& p : placed)
            shown += p.second;
        EXPECT_EQ(shown, QString::fromUtf8(tolerance));
        delete view;
    }
}

TEST_F(NumericViewTest, freeUnitReportsTrimmedBlanksAsNoUnitAndSuggests) {
    auto a = args(question(QuestionType::numeric, {}, {{"unit_mode", "free"}}));
    a.units = units();
    auto* view = hosted(a);
    QLineEdit* edit = view->unitEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 20);
    // The unit is reported as typed, with its leading space, while the suggestions are looked up
    // without it: " m" offers m/s, m/s² and mol.
    QTest::keyClicks(edit, QStringLiteral(" m"));
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"value":"","unit":" m"})"));
    QStringList offered;
    for (auto* chip : view->suggestionChips())
        offered << chip->label() + u'|' + chip->accessibleName();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("m/s|متر في الثانية"),
                                    QStringLiteral("m/s²|m/s²"), QStringLiteral("mol|mol")}));
    log.calls.clear();
    // A chip puts its whole symbol in the edit and reports once. The change of text that it causes
    // must not send a second report.
    QTest::mouseClick(view->suggestionChips().first(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("m/s"));
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"value":"","unit":"m/s"})")});
    // The typed spaces replace the selected unit. A blank unit is no unit, and as the value is
    // empty too, the whole answer becomes none.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("  "));
    EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));

    // No table: nothing offered, any text taken.
    auto bare = args(question(QuestionType::numeric, {}, {{"unit_mode", "free"}}));
    auto* plain = hosted(bare);
    QTest::keyClicks(plain->unitEdit(), QStringLiteral("m"));
    EXPECT_TRUE(plain->suggestionChips().isEmpty());
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"value":"","unit":"m"})"));
}

TEST_F(NumericViewTest, unitModesChipsAndFixedUnit) {
    struct Case {
        Json mode;
        features::quiz::NumericUnitMode expected;
    };
    // The mode has to match exactly: "Fixed" with a capital and the number 3 are both read as no
    // unit.
    for (const Case& c : QList<Case>{{"fixed", features::quiz::NumericUnitMode::fixed},
                                     {"Fixed", features::quiz::NumericUnitMode::none},
                                     {3, features::quiz::NumericUnitMode::none},
                                     {"choose", features::quiz::NumericUnitMode::choose}}) {
        auto* view =
            show<NumericView>(args(question(QuestionType::numeric, {}, {{"unit_mode", c.mode}})));
        EXPECT_EQ(view->mode(), c.expected);
    }
    // A fixed unit shows in the field and never joins the answer.
    auto* fixed =
        hosted(args(question(QuestionType::numeric, {}, {{"unit_mode", "fixed"}, {"unit", "N"}})));
    EXPECT_EQ(fixed->field()->options().unit, QStringLiteral("N"));
    fixed->field()->press(DigitKey{QStringLiteral("4")});
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"value":"4","unit":null})"));

    // The 3 among the choices is not a string and is dropped, so two chips are left. The answer
    // already holds m/s, so that chip starts out checked.
    auto choose = args(question(QuestionType::numeric, {},
                                {{"unit_mode", "choose"}, {"unit_choices", {"m/s", 3, "mol"}}}),
                       models::NumericAnswer{QStringLiteral("2"), QStringLiteral("m/s")});
    choose.units = units();
    auto* view = hosted(choose);
    const auto chips = view->unitChoices();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_TRUE(chips[0]->isChecked());
    EXPECT_EQ(chips[0]->accessibleName(), QStringLiteral("متر في الثانية"));
    EXPECT_EQ(chips[1]->accessibleName(), QStringLiteral("mol"));
    // Pressing the chosen chip takes the choice back: the value 2 stays and the unit becomes null.
    QTest::mouseClick(chips[0], Qt::LeftButton);
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"value":"2","unit":null})"));

    // The choices are a plain string here and not a list, so no chips are made.
    auto notList = args(
        question(QuestionType::numeric, {}, {{"unit_mode", "choose"}, {"unit_choices", "m/s"}}));
    EXPECT_TRUE(show<NumericView>(notList)->unitChoices().isEmpty());

    // The last argument locks the view. The value is empty, which would otherwise open the keypad
    // at once, so a closed keypad here is the lock's doing.
    auto locked = args(
        question(QuestionType::numeric, {}, {{"unit_mode", "choose"}, {"unit_choices", {"m/s"}}}),
        std::nullopt, std::nullopt, true);
    auto* shut = show<NumericView>(locked);
    EXPECT_FALSE(shut->unitChoices().first()->isEnabled());
    EXPECT_FALSE(shut->field()->isEnabled());
    EXPECT_FALSE(shut->field()->isOpen());
}

TEST_F(NumericViewTest, chosenUnitWithEmptyValueIsRemovedWhenUnchosen) {
    // A unit without a value is still an answer. Once the unit is taken back nothing is left, and
    // none is reported rather than an answer made of two empty parts.
    auto a = args(
        question(QuestionType::numeric, {}, {{"unit_mode", "choose"}, {"unit_choices", {"m/s"}}}),
        models::NumericAnswer{QString(), QStringLiteral("m/s")});
    auto* view = hosted(a);
    QTest::mouseClick(view->unitChoices().first(), Qt::LeftButton);
    EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));
}

// --- Short answer ----------------------------------------------------------------------

class ShortAnswerTest : public QuestionViewTest {};

TEST_F(ShortAnswerTest, lengthLimitAndPlaceholderFallBack) {
    struct Case {
        Json maxLen;
        int expected;
    };
    // A limit counts when it is a whole number from 1 to 1000, both ends included. 0, 1001, 2.5
    // and the string "50" all fall back to 300.
    for (const Case& c :
         QList<Case>{{0, 300}, {1001, 300}, {2.5, 300}, {"50", 300}, {1000, 1000}, {1, 1}}) {
        SCOPED_TRACE(c.maxLen.dump());
        auto* view = show<ShortAnswerView>(
            args(question(QuestionType::shortAnswer, {}, {{"max_len", c.maxLen}})));
        EXPECT_EQ(view->maxLength(), c.expected);
        EXPECT_EQ(view->lineEdit()->maxLength(), c.expected);
    }
    // A hint of nothing but spaces would leave the field without one, so the default is used. A
    // hint with words is shown as given, outer spaces included.
    auto* blank = show<ShortAnswerView>(
        args(question(QuestionType::shortAnswer, {}, {{"placeholder", "   "}})));
    EXPECT_EQ(blank->lineEdit()->placeholderText(), QStringLiteral("اكتب إجابتك…"));
    auto* own = show<ShortAnswerView>(
        args(question(QuestionType::shortAnswer, {}, {{"placeholder", " اكتب "}})));
    EXPECT_EQ(own->lineEdit()->placeholderText(), QStringLiteral(" اكتب "));
}

TEST_F(ShortAnswerTest, typingReportsUntrimmedTextAndBlanksAsNone) {
    auto* view = show<ShortAnswerView>(args(question(QuestionType::shortAnswer, {})));
    // Blank text is no answer, but the spaces stay in the edit. When "ab " follows, the report
    // holds them in front: "  ab ".
    QTest::keyClicks(view->lineEdit(), QStringLiteral("  "));
    EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));
    QTest::keyClicks(view->lineEdit(), QStringLiteral("ab "));
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"text":"  ab "})"));

    auto* multi = show<ShortAnswerView>(
        args(question(QuestionType::shortAnswer, {}, {{"multiline", true}, {"max_len", 4}})));
    ASSERT_NE(multi->textEdit(), nullptr);
    EXPECT_EQ(multi->lineEdit(), nullptr);
    // Six letters are typed against a limit of four. The last two are dropped before anything is
    // reported, so the text, the report and the counter agree.
    QTest::keyClicks(multi->textEdit(), QStringLiteral("abcdef"));
    EXPECT_EQ(multi->textEdit()->toPlainText(), QStringLiteral("abcd"));
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"text":"abcd"})"));
    EXPECT_EQ(multi->counter()->text(), QStringLiteral("4/4"));
}

// The columns of `w` where its text is drawn: leftmost and rightmost.
std::pair<int, int> inkSpan(QWidget* w) {
    // The text is found by its contrast with the ground, so the helper needs to know nothing of
    // the widget's layout. With nothing drawn it returns {width, -1}, the left beyond the right.
    const QImage image = w->grab().toImage();
    // The ground is the most common colour.
    QHash<QRgb, int> counts;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    const QColor ground = QColor::fromRgba(most);
    int left = image.width(), right = -1;
    // Inside a frame, if the edit draws one.
    for (int x = 4; x < image.width() - 4; ++x)
        for (int y = 4; y < image.height() - 4; ++y) {
            const QColor c = image.pixelColor(x, y);
            // Ink is what differs in lightness by more than 60 on a scale of 0 to 255, which
            // leaves out faint changes such as the softest edges of the glyphs.
            if (std::abs(c.lightness() - ground.lightness()) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {left, right};
}

TEST_F(ShortAnswerTest, theKitsFieldReadsRightToLeftWhateverItsText) {
    auto* view = show<ShortAnswerView>(args(question(QuestionType::shortAnswer, {})));
    ASSERT_NE(view->textField(), nullptr);
    QLineEdit* edit = view->lineEdit();
    EXPECT_EQ(edit->parentWidget(), view->textField());
    EXPECT_EQ(view->textField()->labelText()->text(), QStringLiteral("إجابتك"));
    const auto typed = [&](const QString& text) {
        edit->clear();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        QCoreApplication::processEvents();
        return inkSpan(edit);
    };
    // The texts are shorter than half the field. One that starts at the right edge therefore has
    // even its leftmost ink beyond the middle, while one that starts at the left does not.
    const int middle = edit->width() / 2;
    edit->clearFocus(); // no caret in the picture
    // The hint, an Arabic answer and a Latin one all start at the right edge.
    const auto [hintLeft, hintRight] = inkSpan(edit);
    EXPECT_GT(hintLeft, middle);
    const auto [arabicLeft, arabicRight] = typed(QStringLiteral("سرعة"));
    EXPECT_GT(arabicLeft, middle);
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"text":"سرعة"})"));
    const auto [latinLeft, latinRight] = typed(QStringLiteral("v=2"));
    EXPECT_GT(latinLeft, middle);
    // The Latin text ends where the Arabic one begins, at the right edge. The 3 pixels allow for
    // the blank margin that differs from glyph to glyph.
    EXPECT_NEAR(latinRight, arabicRight, 3);
}

TEST_F(ShortAnswerTest, theSeveralLinesBoxIsTheKitsAndReadsRightToLeft) {
    auto* view =
        show<ShortAnswerView>(args(question(QuestionType::shortAnswer, {}, {{"multiline", true}})));
    QPlainTextEdit* edit = view->textEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(qobject_cast<ui::InputBox*>(edit->parentWidget()), nullptr);
    // The box around the edit draws the frame; one of the edit's own would make a second border
    // inside it.
    EXPECT_EQ(edit->frameShape(), QFrame::NoFrame);
    const auto typed = [&](const QString& text) {
        edit->clear();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        QCoreApplication::processEvents();
        // A plain text edit draws its text in the viewport, so that is what gets pictured, and the
        // middle is taken from it too.
        return inkSpan(edit->viewport());
    };
    const int middle = edit->viewport()->width() / 2;
    edit->clearFocus(); // no caret in the picture
    const auto [hintLeft, hintRight] = inkSpan(edit->viewport());
    EXPECT_GT(hintLeft, middle);
    const auto [arabicLeft, arabicRight] = typed(QStringLiteral("سرعة"));
    EXPECT_GT(arabicLeft, middle);
    const auto [latinLeft, latinRight] = typed(QStringLiteral("v=2"));
    EXPECT_GT(latinLeft, middle);
    // A change of language gives the hint again and reports no answer.
    const qsizetype calls = log.calls.size();
    // Setting the hint in the new language touches the edit, and that must not be taken for
    // typing.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(view, &change);
    EXPECT_EQ(log.calls.size(), calls);
}

// Every editor a question shows is framed as the kit's fields are, never a bare native box.
TEST_F(QuestionViewTest, EditorsStandInTheKitsInputBox) {
    const struct {
        const char* name;
        models::QuizQuestion question;
    } cases[] = {
        {"short answer", question(QuestionType::shortAnswer, {})},
        {"several lines", question(QuestionType::shortAnswer, {}, {{"multiline", true}})},
        {"free unit", question(QuestionType::numeric, {}, {{"unit_mode", "free"}})},
        {"text gap",
         [] {
             // The stem's [[g1]] marks the place of the gap whose id is g1, so the two have to
             // agree. A lambda called on the spot builds the question, because the stem is set
             // after the question has been made.
             auto q =
                 question(QuestionType::fillBlank, {}, {{"gaps", Json::array({{{"id", "g1"}}})}});
             q.stem = QStringLiteral("الماء [[g1]].");
             return q;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* view = show(args(c.question));
        QList<QWidget*> editors;
        for (QLineEdit* e : view->findChildren<QLineEdit*>())
            editors << e;
        for (QPlainTextEdit* e : view->findChildren<QPlainTextEdit*>())
            editors << e;
        // Without this a view with no editor would pass, as the loop below would have nothing to
        // check.
        ASSERT_FALSE(editors.isEmpty());
        for (QWidget* e : editors) {
            QWidget* frame = e->parentWidget();
            EXPECT_TRUE(qobject_cast<ui::AppTextField*>(frame) ||
                        qobject_cast<ui::InputBox*>(frame))
                << frame->metaObject()->className();
        }
    }
}

TEST_F(ShortAnswerTest, revealShowsAnswerModelAndKeywordsOnlyInKeywordMode) {
    const QString yours = QStringLiteral("إجابتك"), model = QStringLiteral("الإجابة النموذجية");
    struct Case {
        std::optional<models::QuizAnswer> answer;
        Json key;
        Json marks;
        QStringList lines;
        int hit, missed;
    };
    // Keyword chips need keyword mode: the exact case shows none, although its marks list a hit
    // and a miss. A model answer of spaces gets no line. An entry that is not a string, 3, is
    // skipped, and a "hit" that is a plain string and not a list counts as empty, which leaves the
    // two missed ones.
    const QList<Case> cases = {
        {std::nullopt,
         Json::object(),
         Json::object(),
         {yours, QStringLiteral("لم تُجب عن هذا السؤال")},
         0,
         0},
        {models::TextAnswer{QStringLiteral("نص")},
         {{"mode", "exact"}, {"model_answer", "م"}},
         {{"hit", {"a"}}, {"missed", {"b"}}},
         {yours, QStringLiteral("نص"), model, QStringLiteral("م")},
         0,
         0},
        {models::TextAnswer{QStringLiteral("نص")},
         {{"mode", "keywords"}, {"model_answer", "  "}},
         {{"hit", {"a", 3}}, {"missed", Json::array()}},
         {yours, QStringLiteral("نص"), QStringLiteral("الكلمات المفتاحية التي ذكرتها")},
         1,
         0},
        {models::TextAnswer{QStringLiteral("نص")},
         {{"mode", "keywords"}},
         {{"hit", "a"}, {"missed", {"b", "c"}}},
         {yours, QStringLiteral("نص"), QStringLiteral("الكلمات المفتاحية التي فاتتك")},
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.dump());
        auto* view = show<ShortAnswerView>(
            args(question(QuestionType::shortAnswer, {}), c.answer, verdict(c.key, c.marks), true));
        EXPECT_EQ(view->revealLines(), c.lines);
        int hit = 0, missed = 0;
        for (auto* chip : view->keywordChips())
            (chip->hit() ? hit : missed)++;
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(missed, c.missed);
        // The revealed answer stands as a line of text, so the edit must be out of sight, whether
        // it is hidden itself or lies in a hidden parent.
        EXPECT_TRUE(view->lineEdit()->isHidden() || !view->lineEdit()->isVisibleTo(view));
    }
}

// --- Slider ----------------------------------------------------------------------------

TEST(SliderScaleTest, payloadEntriesFallBack) {
    struct Case {
        Json payload;
        double min, max, step;
        int decimals, divisions;
    };
    // Each entry falls back by itself. A max no greater than min becomes min + 1, so 5 to 5 turns
    // into 5 to 6. A step of 0 or below becomes 1, and the string "9" leaves the max at 100.
    // Divisions are the range over the step, so 1 over 0.3 gives 3, and 20000 is capped at 1000.
    // Decimals are held between 0 and 6, and 2.5 gives 0.
    const QList<Case> cases = {
        {Json::object(), 0, 100, 1, 0, 100},
        {{{"min", 5}, {"max", 5}}, 5, 6, 1, 0, 1},
        {{{"step", 0}}, 0, 100, 1, 0, 100},
        {{{"step", -2}, {"max", "9"}}, 0, 100, 1, 0, 100},
        {{{"max", 20000}, {"step", 1}}, 0, 20000, 1, 0, 1000},
        {{{"decimals", 9}}, 0, 100, 1, 6, 100},
        {{{"decimals", 2.5}}, 0, 100, 1, 0, 100},
        {{{"decimals", -1}, {"max", 1}, {"step", 0.3}}, 0, 1, 0.3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        const SliderScale s = SliderScale::of(c.payload);
        EXPECT_EQ(s.min, c.min);
        EXPECT_EQ(s.max, c.max);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.decimals, c.decimals);
        EXPECT_EQ(s.divisions(), c.divisions);
    }
    // With 1000 divisions over 20000 one division is 20 wide, yet 123.4 snaps to 123 and not to
    // 120. Snapping goes by the step, so the cap on divisions costs no values.
    const SliderScale wide = SliderScale::of({{"max", 20000}, {"step", 1}});
    EXPECT_EQ(wide.snap(123.4), 123);
    // Floating-point sums of tenths can give 0.30000000000000004. Snapping clears that away, so
    // the value equals 0.3 exactly and is sent and shown as such.
    const SliderScale tenths = SliderScale::of({{"max", 1}, {"step", 0.1}, {"decimals", 1}});
    EXPECT_EQ(tenths.snap(0.30000000000000004), 0.3);
    EXPECT_EQ(tenths.withUnit(0.3), QStringLiteral("0.3"));
}

class SliderTest : public QuestionViewTest {
protected:
    SliderView* hosted(QuestionViewArgs a) { return QuestionViewTest::hosted<SliderView>(a); }
};

TEST_F(SliderTest, dragSendsSnappedValuesFirstMoveAlways) {
    auto* view = hosted(args(question(QuestionType::slider, {},
                                      {{"min", 0}, {"max", 1}, {"step", 0.1}, {"decimals", 1}})));
    EXPECT_FALSE(view->decreaseButton()->isEnabled()); // at min before any touch
    EXPECT_EQ(view->pillText(), QStringLiteral("حرّك المؤشر لاختيار قيمة"));
    features::quiz::QuizSlider* slider = view->slider();
    // Turns a fraction of the scale into a point on the slider. The track leaves an inset free at
    // both ends, so fraction 0 is at the inset and 1 is at the width less the inset.
    const auto xOf = [slider](double t) {
        return QPoint(int(features::quiz::QuizSlider::inset +
                          t * (slider->width() - 2 * features::quiz::QuizSlider::inset)),
                      slider->height() / 2);
    };
    // The press sends 0.3. The move to 0.31 snaps to 0.3 again, so nothing more is sent, and one
    // report stands for the whole drag.
    QTest::mousePress(slider, Qt::LeftButton, {}, xOf(0.3));
    QTest::mouseMove(slider, xOf(0.31));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, xOf(0.31));
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"value":0.3})")});
    EXPECT_EQ(view->pillText(), QStringLiteral("0.3"));
    EXPECT_EQ(view->pillRegion()->text(), QStringLiteral("0.3"));

    // The first press sends even at the initial position.
    log.calls.clear();
    // The thumb already stands at 40, but that is a starting place and not an answer. A press on
    // the same spot must therefore still send 40.
    auto* fresh = hosted(args(question(QuestionType::slider, {}, {{"initial", 40}})));
    QTest::mouseClick(
        fresh->slider(), Qt::LeftButton, {},
        QPoint(int(features::quiz::QuizSlider::inset +
                   0.4 * (fresh->slider()->width() - 2 * features::quiz::QuizSlider::inset)),
               10));
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"value":40})")});
}

TEST_F(SliderTest, buttonsStopAtTheEnds) {
    auto* view = hosted(args(question(QuestionType::slider, {}, {{"max", 10}, {"step", 5}}),
                             models::SliderAnswer{qint64(5)}));
    // One step of 5 takes the value from 5 to 10, the max, so the increase button goes off and the
    // decrease button stays on.
    QTest::mouseClick(view->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(log.calls.last(), QStringLiteral(R"(changed:{"value":10})"));
    EXPECT_FALSE(view->increaseButton()->isEnabled());
    EXPECT_TRUE(view->decreaseButton()->isEnabled());
    // 50 lies in the middle of the default scale of 0 to 100, so it is the lock and not an end of
    // the scale that turns both buttons off.
    auto* locked = show<SliderView>(args(question(QuestionType::slider, {}),
                                         models::SliderAnswer{qint64(50)}, std::nullopt, true));
    EXPECT_FALSE(locked->increaseButton()->isEnabled());
    EXPECT_FALSE(locked->decreaseButton()->isEnabled());
    EXPECT_FALSE(locked->slider()->isEnabled());
}

TEST_F(SliderTest, revealedStripTicksAndAnswerLine) {
    // Of the ticks, 150 lies outside the scale and "x" is not a number, so 0 and 50 are left.
    const Json payload = {{"min", 0}, {"max", 100}, {"unit", "cm"}, {"ticks", {0, 50, 150, "x"}}};
    auto untouched = args(question(QuestionType::slider, {}, payload), std::nullopt,
                          verdict({{"target", 40}}, Json::object()), true);
    auto* view = show<SliderView>(untouched);
    EXPECT_EQ(view->pillText(), QStringLiteral("لم تُحدَّد قيمة"));
    EXPECT_FALSE(view->slider()->showsThumb());
    EXPECT_EQ(view->shownTicks(), (QList<double>{0, 50}));
    auto strip = view->strip();
    ASSERT_TRUE(strip);
    // No answer was given and the key has no bounds, so the strip holds the target alone, with no
    // mark for the pupil and no band.
    EXPECT_TRUE(strip->target);
    EXPECT_FALSE(strip->pupil);
    EXPECT_FALSE(strip->bandStart);
    EXPECT_EQ(view->answerLine(), nullptr); // no tolerance text

    // Again no answer is passed, but the marks carry a snapped value of 45, and that gives the
    // strip its pupil mark. The bounds 30 and 50 give it the band.
    auto snapped =
        args(question(QuestionType::slider, {}, payload), std::nullopt,
             verdict({{"min_ok", 30}, {"max_ok", 50}, {"tolerance", "10"}, {"target", 40}},
                     Json{{"snapped", 45}}),
             true);
    auto* graded = show<SliderView>(snapped);
    strip = graded->strip();
    ASSERT_TRUE(strip && strip->pupil && strip->bandStart && strip->bandEnd);
    EXPECT_EQ(strip->dotColor, QColor(0xDC2626));
    ASSERT_NE(graded->answerLine(), nullptr);
    // The value with its unit and the tolerance are each wrapped in directional isolates, so they
    // keep their left-to-right order inside the Arabic line.
    EXPECT_EQ(graded->answerLine()->text(),
              QStringLiteral("الإجابة الصحيحة: \u206640 cm\u2069 · السماح: \u206610\u2069"));
}

TEST(RevealStrip, drawsOnlyWhatItHas) {
    // The image is 100 pixels wide, so a target of 50 is drawn at x = 50. It starts out
    // transparent, so a pixel's alpha tells whether anything was drawn there.
    const auto paint = [](const features::quiz::RevealStripPainter& s) {
        QImage image(100, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        s.paint(p, QSizeF(100, 20));
        return image;
    };
    features::quiz::RevealStripPainter lineOnly;
    lineOnly.target = 50;
    QImage a = paint(lineOnly);
    EXPECT_GT(qAlpha(a.pixel(50, 2)), 200);
    EXPECT_EQ(qAlpha(a.pixel(30, 10)), 0);
    features::quiz::RevealStripPainter bandOnly;
    bandOnly.bandStart = 20;
    bandOnly.bandEnd = 80;
    QImage b = paint(bandOnly);
    // The band covers x = 30 at mid height but leaves the top of the strip clear, where the target
    // line does reach.
    EXPECT_GT(qAlpha(b.pixel(30, 10)), 0);
    EXPECT_EQ(qAlpha(b.pixel(50, 1)), 0);
    EXPECT_TRUE(bandOnly.shouldRepaint(lineOnly));
    EXPECT_FALSE(bandOnly.shouldRepaint(bandOnly));
}

// --- Unit table ------------------------------------------------------------------------

TEST_F(QuestionViewTest, unitTableIsReadOnceAndKnowsTheDemoUnits) {
    const auto first = container.read(providers::quizUnitTableProvider);
    ASSERT_TRUE(first.valueOrNull());
    const grading::UnitTable& table = *first.valueOrNull();
    // The file is read here without the provider, so that the table is held against the raw list
    // and not against itself.
    QFile demo(QStringLiteral(ORVA_SOURCE_DIR "/assets/demo/physics_units.json"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QJsonArray units = QJsonDocument::fromJson(demo.readAll()).object()[u"units"].toArray();
    ASSERT_FALSE(units.isEmpty());
    for (const auto& u : units) {
        const QString symbol = u.toObject()[u"symbol"].toString();
        EXPECT_TRUE(table.bySymbol(symbol)) << symbol.toStdString();
    }
    // Kept without listeners: a second read gives the same table at once.
    const auto again = container.read(providers::quizUnitTableProvider);
    ASSERT_TRUE(again.valueOrNull());
    EXPECT_EQ(again.valueOrNull()->units(), table.units());

    // An empty folder has no unit file to load. The provider must still give a table, one with no
    // units, and not an error.
    QTemporaryDir empty;
    state::ProviderContainer bare(
        QList<state::Override>{providers::assetBundleProvider.overrideWithValue(
            std::make_shared<const core::AssetBundle>(empty.path()))});
    const auto none = bare.read(providers::quizUnitTableProvider);
    ASSERT_TRUE(none.valueOrNull());
    EXPECT_TRUE(none.valueOrNull()->units().isEmpty());
}

} // namespace
} // namespace orva::test::quiz
