// The numeric entry without a display: key sequences to entries and wire texts, and wire
// texts read back.

#include "features/quiz/widgets/numeric_entry.h"

#include <gtest/gtest.h>

#include <random>

namespace orva::features::quiz {
namespace {

// "6.02E23<±" : digits, "." point, "E" exponent, "±" sign, "<" backspace, "=" done.
NumericEntry typeKeys(const char* keys, bool allowScientific = true, NumericEntry e = {}) {
    // The sign key is typed as 's' here. A character the switch does not name goes in as a digit
    // without a check, so a slip in a test's key string becomes a DigitKey.
    for (const char* k = keys; *k; ++k) {
        // The key starts as DoneKey, which is why the case for '=' has nothing to assign.
        KeypadKey key = DoneKey{};
        switch (*k) {
        case '.':
            key = PointKey{};
            break;
        case 'E':
            key = ExponentKey{};
            break;
        case 's':
            key = SignKey{};
            break;
        case '<':
            key = BackspaceKey{};
            break;
        case '=':
            break;
        default:
            key = DigitKey{QString(QChar::fromLatin1(*k))};
        }
        // apply returns the next entry, and that entry takes the following key, so "5E2" passes
        // through three entries in turn.
        e = e.apply(key, allowScientific);
    }
    return e;
}

TEST(NumericEntry, keySequencesGiveEntriesAndWireTexts) {
    struct Case {
        const char* keys;
        bool scientific;
        const char* wire;
        bool negative;
        const char* mantissa;
        // nullopt means no exponent at all. An empty text means an exponent that is open but has
        // no digit yet, as after "6.02E".
        std::optional<QString> exponent;
        bool editing;
    };
    // The mantissa takes twelve digits, the point and the sign not counted: "12345.67890123" has
    // thirteen and loses its last 3. The exponent takes three, so "6.02E2345" ends at 234. A
    // second E drops an empty exponent, but after digits it only goes back to the mantissa:
    // "E12E3" keeps 12, puts 3 in front and gives "3e12". One backspace in "6.02Es<" removes the
    // open exponent together with its sign.
    const QList<Case> cases = {
        {"s", true, "", true, "", std::nullopt, false},
        {".", true, "0.", false, "0.", std::nullopt, false},
        {"..", true, "0.", false, "0.", std::nullopt, false},
        {"1234567890123", true, "123456789012", false, "123456789012", std::nullopt, false},
        {"12345.67890123", true, "12345.6789012", false, "12345.6789012", std::nullopt, false},
        {"123456789012.s", true, "-123456789012.", true, "123456789012.", std::nullopt, false},
        {"123456789012<", true, "12345678901", false, "12345678901", std::nullopt, false},
        {"5E", false, "5", false, "5", std::nullopt, false},
        {"5E2", false, "52", false, "52", std::nullopt, false},
        {"6.02E23", true, "6.02e23", false, "6.02", QStringLiteral("23"), true},
        {"6.02E234", true, "6.02e234", false, "6.02", QStringLiteral("234"), true},
        {"6.02E2345", true, "6.02e234", false, "6.02", QStringLiteral("234"), true},
        {"6.02E23s", true, "6.02e-23", false, "6.02", QStringLiteral("23"), true},
        {"6.02EE", true, "6.02", false, "6.02", std::nullopt, false},
        {"6.02E", true, "6.02", false, "6.02", QStringLiteral(""), true},
        {"6.02Es<", true, "6.02", false, "6.02", std::nullopt, false},
        {"6.02Es<7", true, "6.027", false, "6.027", std::nullopt, false},
        {"5.<", true, "5", false, "5", std::nullopt, false},
        {"s<", true, "", false, "", std::nullopt, false},
        {"E12", true, "", false, "", QStringLiteral("12"), true},
        {"E12E3", true, "3e12", false, "3", QStringLiteral("12"), false},
        {"007=", true, "007", false, "007", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const NumericEntry e = typeKeys(c.keys, c.scientific);
        // The wire leaves out what is not yet a number: a lone sign, an exponent without digits,
        // or "E12" without a mantissa. The parts are therefore checked apart from it.
        EXPECT_EQ(e.wire(), QString::fromLatin1(c.wire));
        EXPECT_EQ(e.negative(), c.negative);
        EXPECT_EQ(e.mantissa(), QString::fromLatin1(c.mantissa));
        EXPECT_EQ(e.exponent(), c.exponent);
        EXPECT_EQ(e.editingExponent(), c.editing);
    }
}

TEST(NumericEntry, keysWithoutEffectGiveAnEqualEntry) {
    // Twelve digits fill the mantissa, so the 3 that follows must change nothing.
    const NumericEntry full = typeKeys("123456789012");
    EXPECT_EQ(full.apply(DigitKey{QStringLiteral("3")}, true), full);
    EXPECT_EQ(full.apply(DoneKey{}, true), full);
    // This entry is inside its exponent, where a point has no effect. With allowScientific true a
    // second E would close the empty exponent, as "6.02EE" does above; with false it is ignored.
    const NumericEntry power = typeKeys("1E");
    EXPECT_EQ(power.apply(PointKey{}, true), power);
    EXPECT_EQ(power.apply(ExponentKey{}, false), power);
}

TEST(NumericEntry, readsWireText) {
    struct Case {
        const char* text;
        const char* wire;
        bool negative;
        const char* mantissa;
        std::optional<QString> exponent;
        bool exponentNegative;
    };
    // Outer spaces and a plus sign are dropped. So are a comma and a capital E, with the digits
    // around them joined: "1,5" reads as 15 and "2E3" as 23. Repeated points stay as they are.
    const QList<Case> cases = {
        {" -1.5e-3 ", "-1.5e-3", true, "1.5", QStringLiteral("3"), true},
        {"1e", "1", false, "1", QStringLiteral(""), false},
        {"1e+4", "1e4", false, "1", QStringLiteral("4"), false},
        {"", "", false, "", std::nullopt, false},
        {"+5", "5", false, "5", std::nullopt, false},
        {"1,5", "15", false, "15", std::nullopt, false},
        {"2E3", "23", false, "23", std::nullopt, false},
        {"1.2.3", "1.2.3", false, "1.2.3", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NumericEntry e = NumericEntry::fromWire(QString::fromUtf8(c.text));
        EXPECT_EQ(e.wire(), QString::fromLatin1(c.wire));
        EXPECT_EQ(e.negative(), c.negative);
        EXPECT_EQ(e.mantissa(), QString::fromLatin1(c.mantissa));
        EXPECT_EQ(e.exponent(), c.exponent);
        EXPECT_EQ(e.exponentNegative(), c.exponentNegative);
        // A text that carries an exponent still reads back outside exponent editing, unlike the
        // same number typed key by key.
        EXPECT_FALSE(e.editingExponent());
    }
}

TEST(NumericEntry, wireOfAnyKeySequenceReadsBack) {
    // The fixed seed gives the same engine output on each run, so a failing sequence can be met
    // again.
    std::mt19937 random(20240611);
    const char keys[] = "0123456789.Es<=";
    // sizeof counts the closing zero byte: 15 keys give 16, and 16 - 2 = 14 is the index of the
    // last key, '='.
    std::uniform_int_distribution<int> pick(0, int(sizeof(keys)) - 2);
    std::uniform_int_distribution<int> length(0, 24);
    for (int run = 0; run < 500; ++run) {
        std::string typed;
        for (int i = length(random); i > 0; --i)
            typed += keys[pick(random)];
        const QString wire = typeKeys(typed.c_str()).wire();
        SCOPED_TRACE(typed);
        // Wires are compared rather than entries because the wire can hold less: the key "s" gives
        // a negative entry with an empty wire, and its sign does not come back.
        EXPECT_EQ(NumericEntry::fromWire(wire).wire(), wire);
    }
}

} // namespace
} // namespace orva::features::quiz
