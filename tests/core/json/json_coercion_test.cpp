/*
 * Checks how loosely typed JSON is turned into typed values, where a value of the wrong kind gives
 * nothing, a default or an empty container. The single-value functions are tested first, then
 * dates, and last the shorthands that look up a field and apply the same conversions to it. The
 * tables fix the accepted spellings exactly, since the refused rows matter as much as the accepted
 * ones. Texts without a zone are read in the machine's zone, so the date tests pin it.
 */
#include "core/json/json_coercion.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva;
using namespace orva::core;

namespace {

// The argument is JSON source, so a JSON text needs its own quotes inside the C++ literal.
Json parse(const char* text) {
    return Json::parse(text);
}

} // namespace

TEST(AsInt, FollowsTheCoercionTable) {
    struct Case {
        const char* json;
        std::optional<qint64> expected;
    };
    // Fractions round half away from zero, so 2.5 gives 3 and -2.5 gives -3. Texts are trimmed and
    // may be decimal, hexadecimal or have an exponent. The largest qint64 must be read as an
    // integer, because a double would round it up to a value that no longer fits. A larger number
    // gives nothing instead of being clamped.
    const Case cases[] = {
        {"7", 7},
        {"7.5", 8},
        {"2.5", 3},
        {"-2.5", -3},
        {"\"12\"", 12},
        {"\" 12 \"", 12},
        {"\"12.5\"", 13},
        {"\"0x1F\"", 31},
        {"\"-0X10\"", -16},
        {"\"1e3\"", 1000},
        {"\"abc\"", {}},
        {"true", {}},
        {"null", {}},
        {"[1]", {}},
        {"\"NaN\"", {}},
        {"\"\"", {}},
        {"\"9223372036854775807\"", 9223372036854775807LL},
        {"\"99999999999999999999\"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asInt(parse(c.json)), c.expected) << c.json;
}

TEST(AsDouble, ReadsNumbersAndDecimalTexts) {
    EXPECT_EQ(asDouble(parse("3")), 3.0);
    EXPECT_EQ(asDouble(parse("\" -1.5e2 \"")), -150.0);
    EXPECT_EQ(asDouble(parse("\".5\"")), 0.5);
    // Infinity and NaN are accepted as texts here, while asInt has no value for NaN.
    EXPECT_TRUE(std::isinf(*asDouble(parse("\"-Infinity\""))));
    EXPECT_TRUE(std::isnan(*asDouble(parse("\"NaN\""))));
    // Hexadecimal is for integers alone: asInt reads this same text as 31.
    EXPECT_EQ(asDouble(parse("\"0x1F\"")), std::nullopt);
    // An exponent sign needs digits after it, and a point needs a digit on at least one side.
    EXPECT_EQ(asDouble(parse("\"1e\"")), std::nullopt);
    EXPECT_EQ(asDouble(parse("\".\"")), std::nullopt);
    EXPECT_EQ(asDouble(parse("false")), std::nullopt);
}

TEST(AsString, GivesTextForms) {
    EXPECT_EQ(asString(parse("3")), QStringLiteral("3"));
    // A whole double keeps its ".0", so 3 and 3.0 stay distinguishable as text.
    EXPECT_EQ(asString(parse("3.0")), QStringLiteral("3.0"));
    EXPECT_EQ(asString(parse("2.5")), QStringLiteral("2.5"));
    EXPECT_EQ(asString(parse("0.1")), QStringLiteral("0.1"));
    // Very large doubles switch to exponent form, while the value with twelve digits before the
    // point is written out.
    EXPECT_EQ(asString(parse("1e21")), QStringLiteral("1e+21"));
    EXPECT_EQ(asString(parse("123456789012.25")), QStringLiteral("123456789012.25"));
    EXPECT_EQ(asString(parse("true")), QStringLiteral("true"));
    EXPECT_EQ(asString(parse("\"x\"")), QStringLiteral("x"));
    EXPECT_EQ(asString(parse("null")), std::nullopt);
    // A null alone gives nothing, but inside a list it becomes the text "null" unless the caller
    // asks for nulls to be dropped.
    EXPECT_EQ(asStringList(parse("[\"a\", 1, 2.0, null, false]")),
              (QStringList{"a", "1", "2.0", "null", "false"}));
    EXPECT_EQ(asStringList(parse("[\"a\", 1, 2.0, null, false]"), NullItems::dropped),
              (QStringList{"a", "1", "2.0", "false"}));
    // stringList keeps only the items that are texts.
    EXPECT_EQ(stringList(parse(R"(["t", 1, null])")), QStringList{QStringLiteral("t")});
    // A single text is not treated as a list of one.
    EXPECT_TRUE(stringList(parse(R"("t")")).isEmpty());
}

TEST(AsBool, FollowsTheCoercionTable) {
    // Case does not matter for "true", but blanks do: the text is not trimmed, unlike in asInt.
    EXPECT_TRUE(asBool(parse("\"TRUE\"")));
    EXPECT_TRUE(asBool(parse("\"1\"")));
    EXPECT_FALSE(asBool(parse("\"yes\"")));
    EXPECT_FALSE(asBool(parse("\"0\"")));
    EXPECT_FALSE(asBool(parse("\" true\"")));
    EXPECT_FALSE(asBool(parse("0.0")));
    // A number is true when it is not zero, whatever its sign.
    EXPECT_TRUE(asBool(parse("-2")));
    // For null the caller's default decides.
    EXPECT_TRUE(asBool(parse("null"), true));
    EXPECT_FALSE(asBool(parse("[]")));
}

TEST(AsMapAndLists, KeepOnlyObjects) {
    // The result is an object even for the wrong kind of input, so callers can look up keys
    // without checking first.
    EXPECT_TRUE(asMap(parse("[1]")).is_object());
    EXPECT_TRUE(asMap(parse("[1]")).empty());
    const auto list = asMapList(parse("[{\"a\":1}, 7, \"t\", {\"b\":2}]"));
    ASSERT_EQ(list.size(), 2);
    // The skipped items leave no gaps, so the second object moves from index 3 to index 1.
    EXPECT_EQ(list[1]["b"], 2);
    EXPECT_TRUE(asMapList(parse("{\"a\":1}")).isEmpty());
}

TEST(AsDate, ParsesIsoFormsWithAndWithoutZone) {
    // Algiers is one hour ahead of UTC, so 08:05 without a zone must come out as 07:05 UTC. On a
    // machine running in UTC a mix-up of the two would go unnoticed.
    test::TimeZonePin tz("Africa/Algiers");
    const auto blank = asDate(parse("\"2025-01-09 08:05:00\""));
    const auto tee = asDate(parse("\"2025-01-09T08:05:00\""));
    ASSERT_TRUE(blank && tee);
    EXPECT_EQ(*blank, *tee);
    EXPECT_EQ(blank->toUTC(), QDateTime(QDate(2025, 1, 9), QTime(7, 5), Qt::UTC));

    const auto z = asDate(parse("\"2025-01-09T07:05:00.250Z\""));
    ASSERT_TRUE(z);
    // QDateTime compares equal for the same instant in different zones, so the kind of time is
    // checked separately.
    EXPECT_EQ(z->timeSpec(), Qt::UTC);
    EXPECT_EQ(*z, QDateTime(QDate(2025, 1, 9), QTime(7, 5, 0, 250), Qt::UTC));

    const auto offset = asDate(parse("\"20250109T0805+0100\""));
    ASSERT_TRUE(offset);
    EXPECT_EQ(*offset, QDateTime(QDate(2025, 1, 9), QTime(7, 5), Qt::UTC));
    // A negative offset lies behind UTC, so 02:30 is added: 08:05 becomes 10:35.
    EXPECT_EQ(asDate(parse("\"2025-01-09 08:05 -02:30\""))->toUTC(),
              QDateTime(QDate(2025, 1, 9), QTime(10, 35), Qt::UTC));
    // Month 13 is not refused but carries over into January of the next year.
    EXPECT_EQ(asDate(parse("\"2025-13-01T00:00Z\"")),
              QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));

    EXPECT_EQ(asDate(parse("\"\"")), std::nullopt);
    EXPECT_EQ(asDate(parse("\"yesterday\"")), std::nullopt);
    EXPECT_EQ(asDate(parse("null")), std::nullopt);

    EXPECT_EQ(utcDate(Json("")), std::nullopt);
    EXPECT_EQ(utcDate(Json("2025-01-09T08:05:00+01:00"))->timeSpec(), Qt::UTC);
    // Even a text without a zone, which asDate reads as local time, is handed out in UTC.
    EXPECT_EQ(utcDate(parse("\"2025-01-09 08:05:00\""))->timeSpec(), Qt::UTC);
}

TEST(ParseIsoDate, AcceptsTheIsoFormsAndNothingElse) {
    test::TimeZonePin tz("Africa/Algiers");
    // Builds an expected UTC instant, with midnight for the fields left out. The next helper does
    // the same in local time, for texts that name no zone.
    const auto utc = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return std::optional(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
    };
    const auto local = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return std::optional(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime));
    };
    // Month and day take the last four digits, so 2025010910 is year 202501, 10 September. A year
    // of seven digits is refused. A fraction is scaled to milliseconds, so ",5" is 500 and ".05"
    // is 50, and digits past the third are cut. In the row 99:99, 99 hours are 4 days and 3 hours
    // and 99 minutes are 1:39, giving 13 January, 04:39. A fraction needs seconds before it. A
    // small z is accepted, but a small t is not.
    const struct {
        const char16_t* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        // Dates, with either dash left out.
        {u"2025-01-09", local(2025, 1, 9)},
        {u"20250109", local(2025, 1, 9)},
        {u"2025-0109", local(2025, 1, 9)},
        {u"202501-09", local(2025, 1, 9)},
        // The year takes as many digits as leave a month and a day.
        {u"2025010910", local(202501, 9, 10)},
        {u"+12025-01-01T00Z", utc(12025, 1, 1)},
        {u"-0001-12-31T00:00Z", utc(-1, 12, 31)},
        // Times: hours alone, minutes, seconds, fractions, each colon optional.
        {u"2025-01-09T08", local(2025, 1, 9, 8)},
        {u"2025-01-09 0805", local(2025, 1, 9, 8, 5)},
        {u"2025-01-09T08:0530", local(2025, 1, 9, 8, 5, 30)},
        {u"2025-01-09T08:05:30,5Z", utc(2025, 1, 9, 8, 5, 30, 500)},
        {u"2025-01-09T08:05:30.05Z", utc(2025, 1, 9, 8, 5, 30, 50)},
        {u"2025-01-09T08:05:30.123456z", utc(2025, 1, 9, 8, 5, 30, 123)},
        {u"2025-01-09T08:05:30.5", local(2025, 1, 9, 8, 5, 30, 500)},
        // Zones: Z or an offset, hours with or without minutes, after an optional blank.
        {u"2025-01-09T08 Z", utc(2025, 1, 9, 8)},
        {u"2025-01-09T08:05+01", utc(2025, 1, 9, 7, 5)},
        {u"2025-01-09T08:05 -0130", utc(2025, 1, 9, 9, 35)},
        {u"2025-01-09T08:05:30-01:30", utc(2025, 1, 9, 9, 35, 30)},
        // Out-of-range fields carry over.
        {u"2025-01-09T24:00Z", utc(2025, 1, 10)},
        {u"2025-01-09T08:05:60Z", utc(2025, 1, 9, 8, 6)},
        {u"2025-01-09T99:99Z", utc(2025, 1, 13, 4, 39)},
        {u"2025-02-30T00Z", utc(2025, 3, 2)},
        {u"2025-00-10T00Z", utc(2024, 12, 10)},
        // One final line feed is allowed, as a regular expression's "$" allows it.
        {u"2025-01-09\n", local(2025, 1, 9)},
        {u"2025-01-09T08:05Z\n", utc(2025, 1, 9, 8, 5)},

        {u"", std::nullopt},
        {u"2025", std::nullopt},
        {u"2025-1-09", std::nullopt},
        {u"2025-01-9", std::nullopt},
        {u"2025/01/09", std::nullopt},
        {u"1234567-01-01", std::nullopt},
        {u"0000-01-01T00Z", std::nullopt}, // no year zero
        {u" 2025-01-09", std::nullopt},
        {u"2025-01-09 ", std::nullopt},
        {u"2025-01-09\n\n", std::nullopt},
        {u"2025-01-09\r", std::nullopt},
        {u"2025-01-09t08:05", std::nullopt},
        {u"2025-01-09 T08", std::nullopt},
        {u"2025-01-09T", std::nullopt},
        {u"2025-01-09T8:05", std::nullopt},
        {u"2025-01-09T08:5", std::nullopt},
        {u"2025-01-09T08::05", std::nullopt},
        {u"2025-01-09T08:05:30.", std::nullopt},
        {u"2025-01-09T08:05.5", std::nullopt},
        {u"2025-01-09T08Z:05", std::nullopt},
        {u"2025-01-09T08:05+1", std::nullopt},
        {u"2025-01-09T08:05+01:0", std::nullopt},
        {u"2025-01-09T08:05+01::00", std::nullopt},
        {u"2025-01-09T08:05  Z", std::nullopt},
        {u"2025-01-09T08:05ZZ", std::nullopt},
        {u"2025-01-09T08:05Z+01", std::nullopt},
        {u"2025-01-09T08:05 ", std::nullopt},
        {u"\u0662\u0660\u0662\u0665-01-09", std::nullopt}, // digits of another script
        {u"2025-01-09T08:05\uff3a", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Names the row in a failure message, since every row runs through the same lines.
        SCOPED_TRACE(text.toStdString());
        const auto parsed = parseIsoDate(text);
        EXPECT_EQ(parsed, c.expected);
        // A failed EXPECT does not stop the loop, so both values must be present before they are
        // dereferenced.
        if (parsed && c.expected) {
            EXPECT_EQ(parsed->timeSpec(), c.expected->timeSpec());
        }
    }
}

TEST(FieldShorthands, ReadOneFieldWithItsDefault) {
    const Json map = parse(
        R"({"n": "12", "t": 3.0, "null": null, "b": "TRUE", "when": "2025-01-09T08:05:00+01:00"})");
    // The shorthand gives the same text as asString, so the double keeps its ".0".
    EXPECT_EQ(read::text(map, "t"), QStringLiteral("3.0"));
    EXPECT_EQ(read::text(map, "missing", QStringLiteral("fb")), QStringLiteral("fb"));
    // A null field gets the fallback just like a missing one.
    EXPECT_EQ(read::text(map, "null", QStringLiteral("fb")), QStringLiteral("fb"));
    EXPECT_EQ(read::optText(map, "null"), std::nullopt);
    EXPECT_EQ(read::optText(parse("[1]"), "t"), std::nullopt);
    EXPECT_EQ(read::integer(map, "n"), 12);
    // The key exists, but its text is not a number, so the fallback applies here too.
    EXPECT_EQ(read::integer(map, "b", 7), 7);
    EXPECT_EQ(read::optInteger(map, "missing"), std::nullopt);
    EXPECT_TRUE(read::flag(map, "b"));
    EXPECT_TRUE(read::flag(map, "null", true));
    EXPECT_EQ(read::instant(map, "when"), QDateTime(QDate(2025, 1, 9), QTime(7, 5), Qt::UTC));
    // This asks whether the key is present, so a null value counts. It is the way to tell a null
    // field from a missing one.
    EXPECT_TRUE(read::has(map, "null"));
    EXPECT_FALSE(read::has(map, "missing"));
    // An array that contains the text is not an object that has the key.
    EXPECT_FALSE(read::has(parse(R"(["null"])"), "null"));

    // Keys given as std::string or QString find the same entry, also past a NUL.
    const Json nul = Json::object({{std::string("a\0b", 3), 1}, {"a", 2}});
    // The length is passed because the constructor would otherwise stop at the NUL. A lookup that
    // dropped the length would find the key "a" and return 2.
    EXPECT_EQ(field(nul, std::string("a\0b", 3)), 1);
    EXPECT_EQ(field(nul, QStringLiteral("a")), 2);
    // Looking up a key in something other than an object gives null.
    EXPECT_TRUE(field(parse("[]"), std::string("a")).is_null());
}

TEST(Pick, TakesTheFirstNonNullFormulaKey) {
    // A null is passed over in favour of a later key, and "text" does not win although it has a
    // value.
    EXPECT_EQ(pick(parse(R"({"text":"t","tex":null,"equation":"e"})")), Json("e"));
    // An empty text is not null, so it is taken and "tex" is not tried.
    EXPECT_EQ(pick(parse(R"({"latex":"","tex":"x"})")), Json(""));
    EXPECT_EQ(pick(parse(R"({"other":1})")), std::nullopt);
}
