/*
 * Checks the helpers that read loosely typed JSON from keys, payloads and answers. Two styles
 * appear: the coerce functions for numbers, maps and string lists return no value when the type is
 * wrong, while the list and key readers skip bad entries and fall back to an empty result.
 */
#include "grading/grading_coercion.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;

namespace {
Json j(const char* text) {
    return Json::parse(text);
}
} // namespace

TEST(GradingCoercion, ReadsLooselyTypedValues) {
    EXPECT_EQ(coerceNum(j("3")), 3.0);
    EXPECT_EQ(coerceNum(j("-2.5")), -2.5);
    EXPECT_EQ(coerceNum(j("\"3\"")), std::nullopt);
    EXPECT_EQ(coerceNum(j("true")), std::nullopt);

    // An empty array stands for an empty map, but an array with content does not.
    EXPECT_EQ(coerceMap(j("[]")), Json::object());
    EXPECT_EQ(coerceMap(j("[1]")), std::nullopt);
    EXPECT_EQ(coerceMap(j("\"a\"")), std::nullopt);
    EXPECT_EQ(coerceMap(j(R"({"1":"a","0":"b"})"))->dump(), R"({"1":"a","0":"b"})");
    const Json list = j(R"([{"a":1}, [], [2], "x", null, {}])");
    // The result points into the list, so the list must outlive it. The empty array in second
    // place comes back as an empty object, and [2], "x" and null are skipped.
    const QList<const Json*> maps = coerceMapRefs(list);
    ASSERT_EQ(maps.size(), 3);
    EXPECT_EQ(maps[0], &list[0]); // the item itself, not a copy
    EXPECT_EQ(*maps[1], Json::object());
    EXPECT_EQ(*maps[2], Json::object());
    EXPECT_TRUE(coerceMapRefs(j(R"({"a":{}})")).isEmpty());

    // Repeats stay here; removing them is a separate step that keeps the first occurrence.
    EXPECT_EQ(stringList(j(R"(["a", 1, null, "b", "a"])")), (QStringList{"a", "b", "a"}));
    EXPECT_TRUE(stringList(j(R"({"a":"b"})")).isEmpty());
    EXPECT_EQ(dedupeStrings({"b", "a", "b", "c", "a"}), (QStringList{"b", "a", "c"}));
}

// Unlike stringList, this tells an empty list from a value that is no list at all.
TEST(GradingCoercion, CoerceStrListReadsOnlyLists) {
    const struct {
        const char* json;
        std::optional<QStringList> list;
    } cases[] = {
        {R"(["a", "b"])", QStringList{"a", "b"}},
        {R"(["a", 1, null, {}, "", "a"])", QStringList{"a", "", "a"}}, // order kept, no dedupe
        {"[]", QStringList{}},
        {R"("a, b")", std::nullopt}, // a text is no list
        {R"({"0":"a"})", std::nullopt},
        {"null", std::nullopt},
        {"3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coerceStrList(j(c.json)), c.list) << c.json;
}

TEST(GradingCoercion, ItemKeysOfRole) {
    const Json payload = j(R"({"items": [
        {"key": "a", "role": "option"}, {"key": "b", "role": "option"},
        {"key": "a", "role": "option"}, {"role": "option"}, {"key": 4, "role": "option"},
        {"key": "c", "role": "left"}, "d"]})");
    // The second a, the entry without a key, the numeric key and the bare "d" are all dropped.
    EXPECT_EQ(itemKeysOf(payload, "option"), (QStringList{"a", "b"}));
    EXPECT_EQ(itemKeysOf(payload, "left"), (QStringList{"c"}));
    EXPECT_TRUE(itemKeysOf(j(R"({"items": {"key": "a"}})"), "option").isEmpty());
    EXPECT_TRUE(itemKeysOf(j("[]"), "option").isEmpty());
}

TEST(GradingCoercion, KeySwitchesAndTargets) {
    EXPECT_EQ(feedbackOf(j(R"({"feedback": {"a": "no", "b": 1, "c": "why"}})")).dump(),
              R"({"a":"no","c":"why"})");
    EXPECT_EQ(feedbackOf(j(R"({"feedback": "x"})")), Json::object());

    // The second argument is the default for a key without "scoring". A stated "partial" overrides
    // a default of true, and the match is case-sensitive.
    EXPECT_TRUE(isAllOrNothing(j(R"({"scoring":"all_or_nothing"})"), false));
    EXPECT_FALSE(isAllOrNothing(j(R"({"scoring":"partial"})"), true));
    EXPECT_FALSE(isAllOrNothing(j(R"({"scoring":"ALL_OR_NOTHING"})"), false));
    EXPECT_TRUE(isAllOrNothing(j(R"({})"), true));

    // The text "5" is read as a number here, although coerceNum refuses quoted numbers. The
    // alternative 5 then repeats it and is dropped, as is "x".
    EXPECT_EQ(targetsOf(j(R"({"value": "5", "alternatives": [5, "x", 0.5]})")),
              (QList<double>{5.0, 0.5}));
    EXPECT_EQ(targetsOf(j(R"({"value": 2, "alternatives": 3})")), (QList<double>{2.0}));
    EXPECT_TRUE(targetsOf(j("{}")).isEmpty());
}
