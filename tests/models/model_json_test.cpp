/*
 * Pins the shared helpers that turn loose JSON into strings, integers, lists and dates. They
 * tolerate bad input: an unusable entry is dropped, and a value of the wrong shape gives an empty
 * result.
 */
#include "models/model_json.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

TEST(ModelJson, StringMapAndLists) {
    // The null entry is dropped, leaving three of four; 1.0 keeps its decimal when turned into
    // text.
    const auto map = stringMap(Json::parse(R"({"a":5,"b":null,"c":"x","d":1.0})"));
    EXPECT_EQ(map.size(), 3);
    EXPECT_EQ(map.value(QStringLiteral("a")), QStringLiteral("5"));
    EXPECT_EQ(map.value(QStringLiteral("d")), QStringLiteral("1.0"));
    EXPECT_TRUE(stringMap(Json::parse("[1]")).isEmpty());

    // Halves round up, not to even: 2.5 gives 3 and "4.5" gives 5. Text without a number, null and
    // booleans are dropped.
    EXPECT_EQ(intList(Json::parse(R"([1, 2.5, "3", "4.5", "x", null, true])")),
              (QList<qint64>{1, 3, 3, 5}));
    EXPECT_TRUE(intList(Json::parse("7")).isEmpty());
}

TEST(ModelJson, JsonCopyIsDeepAndKeepsOrder) {
    Json source = Json::parse(R"({"z":1,"a":{"list":[1,{"k":"v"}]},"m":2})");
    Json copy = jsonCopy(source);
    source["a"]["list"][1]["k"] = "changed";
    EXPECT_EQ(copy["a"]["list"][1]["k"], "v");
    EXPECT_EQ(copy.dump(), R"({"z":1,"a":{"list":[1,{"k":"v"}]},"m":2})");
    EXPECT_FALSE(mapOrNull(Json::parse("[]")).has_value());
    EXPECT_TRUE(mapOrNull(Json::parse("{}")).has_value());
}

TEST(ModelJson, IsoUtcWritesWholeSecondsInUtc) {
    // The conversion from local time depends on the zone, so it is pinned: 08:05 becomes 07:05
    // UTC. The 999 ms are cut off, not rounded up.
    test::TimeZonePin tz("Africa/Algiers"); // UTC+1, no daylight saving
    const QDateTime local(QDate(2025, 1, 9), QTime(8, 5, 0, 999), Qt::LocalTime);
    EXPECT_EQ(isoUtc(local), QStringLiteral("2025-01-09T07:05:00Z"));
    EXPECT_EQ(isoUtc(QDateTime(QDate(800, 3, 4), QTime(1, 2, 3), Qt::UTC)),
              QStringLiteral("0800-03-04T01:02:03Z"));
    EXPECT_EQ(isoUtcOrNull(std::nullopt), std::nullopt);
}

TEST(ModelJson, FirstOfAndParseLists) {
    const Json map = Json::parse(R"({"url":null,"video_url":"v"})");
    EXPECT_EQ(firstOf(map, {"url", "video_url"}), Json("v"));
    EXPECT_EQ(firstOf(map, {"url"}), std::nullopt);

    // The bare 5 is dropped by both functions; -1 goes only where the callback may return nullopt.
    const Json rows = Json::parse(R"([{"id":1},{"id":-1},5,{"id":3}])");
    const auto ids = parseList(rows, [](const Json& m) { return asInt(m["id"]).value_or(0); });
    EXPECT_EQ(ids, (QList<qint64>{1, -1, 3}));
    const auto positive = parseListSkipping(rows, [](const Json& m) -> std::optional<qint64> {
        const auto id = asInt(m["id"]);
        return id && *id > 0 ? id : std::nullopt;
    });
    EXPECT_EQ(positive, (QList<qint64>{1, 3}));
    EXPECT_TRUE(
        parseListSkipping(Json("x"), [](const Json&) { return std::optional<int>(1); }).isEmpty());
}
