/*
 * Checks the readers for school years, units and lessons, mostly with small inline JSON. Many
 * cases feed incomplete or oddly typed input, such as a number sent as text or an array in place
 * of an object, and expect a default like zero, an empty list or std::nullopt instead of a
 * failure. The last tests look up a user's stream name in a year, using user structs declared
 * here, and read a difficulty.
 */
#include "models/curriculum.h"

#include "core/json/json.h"
#include "fixture_json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {} // namespace

TEST(Curriculum, YearDetailFlatAndNestedGiveTheSameYear) {
    const YearDetail flat = YearDetail::fromJson(test::fixtureJson("year_flat.json"));
    EXPECT_EQ(flat.year.id, 5); // "5" as text
    EXPECT_EQ(flat.year.slug, QStringLiteral("3as"));
    EXPECT_EQ(flat.year.unitsCount, 5); // 4.6 rounded
    ASSERT_EQ(flat.year.streams.size(), 2);
    // A stream whose id reads as 0 keeps its place and its name, so an id of 0 can occur in the
    // list.
    EXPECT_EQ(flat.year.streams[1].id, 0);
    EXPECT_EQ(flat.year.streams[1].name, QStringLiteral("رياضيات"));
    ASSERT_EQ(flat.units.size(), 2);
    // Reading keeps the value as sent; a caller that needs 0 to 100 has to limit it itself.
    EXPECT_EQ(flat.units[0].progressPercent, 130); // not clamped
    EXPECT_EQ(flat.units[0].domain, QStringLiteral("chemistry"));
    EXPECT_EQ(flat.units[1].id, 12);
    EXPECT_EQ(flat.units[1].progressPercent, 0);
    EXPECT_EQ(flat.units[1].description, std::nullopt);

    const YearDetail nested = YearDetail::fromJson(test::fixtureJson("year_nested.json"));
    EXPECT_EQ(nested.year.id, 5);
    EXPECT_EQ(nested.year.name, flat.year.name);
    EXPECT_EQ(nested.year.streams.size(), 1);
    EXPECT_EQ(nested.units.size(), 1);
}

TEST(Curriculum, StreamsThatAreNotObjectListsAreEmpty) {
    for (const char* streams : {R"("x")", "[1, 2]", "null", "{}"}) {
        // The fragment is pasted in as the raw value, so it must be valid JSON by itself, which is
        // why "x" carries its own quotes. The temporary string lives to the end of the full
        // expression, so c_str() holds while parse runs.
        const auto year = SchoolYear::fromJson(
            Json::parse((std::string(R"({"streams":)") + streams + "}").c_str()));
        EXPECT_TRUE(year.streams.isEmpty()) << streams;
    }
}

TEST(Curriculum, IdsAreCoerced) {
    struct Case {
        const char* json;
        qint64 id;
    };
    // Halves round away from zero: 16.5 gives 17 and -2.5 gives -3. Unreadable text, a boolean and
    // a missing key give 0, which cannot be told from an id sent as 0.
    for (const Case& c :
         {Case{R"({"id": "17"})", 17}, Case{R"({"id": 16.5})", 17}, Case{R"({"id": -2.5})", -3},
          Case{R"({"id": "abc"})", 0}, Case{R"({"id": true})", 0}, Case{R"({})", 0}}) {
        EXPECT_EQ(UnitSummary::fromJson(Json::parse(c.json)).id, c.id) << c.json;
        EXPECT_EQ(UnitRef::fromJson(Json::parse(c.json)).id, c.id) << c.json;
    }
}

TEST(Curriculum, UnitDetailCounts) {
    const auto none = UnitDetail::fromJson(Json::parse(R"({"id": 3, "title": "t"})"));
    EXPECT_EQ(none.id, 3);
    EXPECT_EQ(none.counts.lessons, 0);
    EXPECT_EQ(none.counts.exerciseSeries, 0);
    const auto bad = UnitDetail::fromJson(Json::parse(R"({"counts": [1, 2]})"));
    EXPECT_EQ(bad.counts.quizzes, 0);

    const auto full = UnitDetail::fromJson(Json::parse(
        R"({"id": 3, "progress_percent": 130, "counts": {"lessons": 6, "summaries": 2, "mindmaps": 1,
            "exercises": "9", "exams": 3, "quizzes": 4, "prep": 5, "exercise_series": 7}})"));
    EXPECT_EQ(full.progressPercent, 130);
    const UnitCounts& c = full.counts;
    // The eight values all differ, so two fields read from each other's keys would show up here.
    EXPECT_EQ((QList<qint64>{c.lessons, c.summaries, c.mindmaps, c.exercises, c.exams, c.quizzes,
                             c.prep, c.exerciseSeries}),
              (QList<qint64>{6, 2, 1, 9, 3, 4, 5, 7}));
    // A unit page stands wherever a unit row is expected.
    const UnitSummary& row = full;
    EXPECT_EQ(row.id, 3);
}

TEST(Curriculum, ReferencesOnlyFromObjects) {
    for (const char* v : {"[]", "3", "null", R"("x")"}) {
        EXPECT_FALSE(UnitRef::maybe(Json::parse(v))) << v;
        EXPECT_FALSE(LessonRef::maybe(Json::parse(v))) << v;
    }
    // An empty object still makes a reference, so having one does not prove that its id is usable.
    const auto empty = UnitRef::maybe(Json::parse("{}"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->id, 0);
    EXPECT_TRUE(empty->title.isEmpty());

    const auto lesson = LessonRef::maybe(Json::parse(R"({"id": 4, "unit_id": "2", "title": "n"})"));
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->unitId, 2);
    EXPECT_EQ(LessonRef::fromJson(Json::parse("{}")).unitId, std::nullopt);
}

namespace {

// The lookup is a template that accepts these structs, so a further user member read there must be
// added here too.
struct FakeStream {
    qint64 id = 0;
    QString name;
};
struct FakeUser {
    std::optional<qint64> streamId;
    std::optional<FakeStream> stream;
};

} // namespace

TEST(Curriculum, StreamNameOfUser) {
    // Id 7 occurs twice, first with an empty name, so the lookup has to go past the first match to
    // find one.
    const auto year = SchoolYear::fromJson(Json::parse(
        R"({"streams": [{"id": 7, "name": ""}, {"id": 7, "name": "رياضيات"}, {"id": 8, "name": "آداب"}]})"));
    const QString math = QStringLiteral("رياضيات");

    // The reference has the right id but no name: the year's streams decide, skipping blanks.
    FakeUser user{7, FakeStream{7, QString()}};
    EXPECT_EQ(year.streamNameOf(&user), math);
    user.stream = FakeStream{7, QStringLiteral("ref")};
    EXPECT_EQ(year.streamNameOf(&user), QStringLiteral("ref"));
    user.stream = FakeStream{8, QStringLiteral("other")}; // not the user's stream
    EXPECT_EQ(year.streamNameOf(&user), math);
    user = FakeUser{9, std::nullopt};
    EXPECT_EQ(year.streamNameOf(&user), std::nullopt);
    // Without a streamId the reference is not used, even though it has a name.
    user = FakeUser{std::nullopt, FakeStream{7, QStringLiteral("ref")}};
    EXPECT_EQ(year.streamNameOf(&user), std::nullopt);
    // The cast gives the null pointer a type from which the template argument can be deduced.
    EXPECT_EQ(year.streamNameOf(static_cast<const FakeUser*>(nullptr)), std::nullopt);
}

TEST(Curriculum, DifficultyFromWire) {
    struct Case {
        std::optional<QString> wire;
        Difficulty expected;
    };
    for (const Case& c :
         {Case{QStringLiteral(" Hard "), Difficulty::hard},
          Case{QStringLiteral("EASY"), Difficulty::easy},
          Case{QStringLiteral("medium"), Difficulty::medium},
          Case{QStringLiteral("brutal"), Difficulty::medium}, Case{QString(), Difficulty::medium},
          Case{std::nullopt, Difficulty::medium}})
        EXPECT_EQ(difficultyFromWire(c.wire), c.expected)
            << c.wire.value_or(QStringLiteral("<none>")).toStdString();
    EXPECT_EQ(labelKey(Difficulty::medium), QStringLiteral("widgets.difficulty.medium"));
    // Comparison follows the order of the enumerators, so moving one would change how difficulties
    // sort.
    EXPECT_LT(Difficulty::easy, Difficulty::medium);
    EXPECT_LT(Difficulty::medium, Difficulty::hard);
}
