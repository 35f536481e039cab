/*
 * Loads school year files and checks the years, streams and subjects that come out of them. Each
 * test writes its JSON and a manifest through the fixture, loads, and compares the seed with
 * hand-counted ids. Years, streams and subjects are numbered separately across all files, and
 * unpublished entries use up numbers without being shown. Subjects come out as JSON objects whose
 * stream links are already turned into stream ids, and a file without subject items gets a default
 * physics subject.
 */
#include "demo_seed_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

class DemoSeedYears : public DemoSeedFixture {
protected:
    // Writes the same two paths on every call, so a test can load one content after another.
    DemoSeed::LoadResult loadYears(const Json& content) {
        writeFile("years.json", content);
        writeManifest({{"years.json", "school_years"}});
        return load();
    }
};

// Gives a fresh value each time, to which tests add their own subjects. Its streams get the ids 1
// (1as/sci), 2 (1as/let) and 3 (2as/sci), which the subject tests below use.
Json twoYears() {
    return Json::parse(R"({
      "school_years": [
        {"slug": "1as", "name": "First", "short_name": "1st", "subtitle": "Common core",
         "icon": "book", "gradient_from": "#111", "gradient_to": "#222", "sort_order": "7",
         "streams": [{"slug": "sci", "name": "Sciences"}, 5, {"slug": "let", "name": "Letters"}]},
        {"slug": "2as", "name": "Second", "streams": [{"slug": "sci", "name": "Sciences"}]}
      ]})");
}

TEST_F(DemoSeedYears, YearsAndStreamsWithDefaults) {
    const auto seed = loadYears(twoYears()).seed;
    ASSERT_EQ(seed.years().size(), 2);
    const SeedYear& first = seed.years()[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.shortName, "1st");
    EXPECT_EQ(first.subtitle, "Common core");
    EXPECT_EQ(first.gradientTo, "#222");
    // Given as the text "7".
    EXPECT_EQ(first.sortOrder, 7);
    ASSERT_EQ(first.streams.size(), 2); // the non-object item is dropped
    // The dropped item takes no id: let is stream 2, not 3. The second value is the id of the year
    // it belongs to.
    EXPECT_EQ(first.streams[1], (SeedStream{2, 1, "let", "Letters"}));

    const SeedYear& second = seed.years()[1];
    EXPECT_EQ(second.shortName, "2AS"); // the slug in upper case
    EXPECT_EQ(second.sortOrder, 2);     // its id
    // Missing optional texts stay empty optionals and do not become empty strings.
    EXPECT_EQ(second.subtitle, std::nullopt);
    EXPECT_EQ(second.icon, std::nullopt);
    // Same slug in another year: its own id.
    ASSERT_EQ(second.streams.size(), 1);
    // Stream ids do not restart in each year: the first year used 1 and 2.
    EXPECT_EQ(second.streams[0].id, 3);
    ASSERT_NE(seed.stream(3), nullptr);
    EXPECT_EQ(seed.stream(3)->schoolYearId, 2);
}

TEST_F(DemoSeedYears, PublicationFlag) {
    const struct {
        Json flag; // null: key absent
        bool published;
    } cases[] = {
        {false, false}, {0, false},     {"false", false}, {"no", false},
        {"1", true},    {"TRUE", true}, {1, true},        {nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag.dump());
        // The explicit Json::array keeps the single stream inside a list.
        Json year = {{"slug", "y"}, {"streams", Json::array({Json{{"slug", "s"}}})}};
        if (!c.flag.is_null())
            year["is_published"] = c.flag;
        const auto seed = loadYears(Json{{"school_years", Json::array({year})}}).seed;
        EXPECT_EQ(seed.years().size(), c.published ? 1 : 0);
        EXPECT_EQ(seed.year(1) != nullptr, c.published);
        // The stream has no flag of its own; it disappears from the lookup together with its year.
        EXPECT_EQ(seed.stream(1) != nullptr, c.published);
    }
}

TEST_F(DemoSeedYears, UnpublishedYearsStillTakeIdsAndStreamKeys) {
    Json content = Json::parse(R"({
      "school_years": [
        {"slug": "old", "is_published": false, "streams": [{"slug": "sci"}]},
        {"slug": "new", "streams": [{"slug": "sci"}]}],
      "subjects": [{"slug": "physics", "streams": [
        {"school_year_slug": "old", "stream_slug": "sci", "coefficient": 2}]}]})");
    const auto seed = loadYears(content).seed;
    ASSERT_EQ(seed.years().size(), 1);
    // The unpublished year took year id 1 and stream id 1, so the visible year and its stream both
    // start at 2.
    EXPECT_EQ(seed.years()[0].id, 2);
    EXPECT_EQ(seed.years()[0].streams[0].id, 2);
    // The subjects reader still resolves a stream of the unpublished year.
    ASSERT_EQ(seed.subjects().size(), 1);
    EXPECT_EQ(seed.subjects()[0]["streams"], Json::parse(R"([{"stream_id":1,"coefficient":2}])"));
}

TEST_F(DemoSeedYears, SubjectMapsPhysicsFirstThenSortedBySortOrder) {
    Json content = twoYears();
    // Two of the six stream links resolve: 1as/let is stream 2 and 2as/sci is stream 3. Year 2as
    // has no let, 3as does not exist, one link names no year and the last is no object; those four
    // are dropped.
    content["subjects"] = Json::parse(R"([
      {"slug": "chemistry", "name": "Chimie", "palette": "green", "sort_order": 3},
      {"slug": "maths", "name": "Maths", "is_published": "false"},
      {"slug": "physics", "name": "Physique", "short_name": "PC", "icon": "atom",
       "has_lab": "1", "sort_order": 5,
       "streams": [
         {"school_year_slug": "1as", "stream_slug": "let", "coefficient": "4"},
         {"school_year_slug": "2as", "stream_slug": "sci"},
         {"school_year_slug": "2as", "stream_slug": "let"},
         {"school_year_slug": "3as", "stream_slug": "sci"},
         {"stream_slug": "sci"},
         "not an object"]},
      {"slug": "biology"}])");
    const auto seed = loadYears(content).seed;
    ASSERT_EQ(seed.subjects().size(), 3);
    // Ids: physics 1, chemistry 2, maths 3 (unpublished: a gap), biology 4.
    EXPECT_EQ(seed.subjects()[0], Json::parse(R"({"id": 2, "slug": "chemistry", "name": "Chimie",
        "short_name": "Chimie", "icon": null, "palette": "green", "has_lab": false,
        "sort_order": 3, "streams": []})"));
    EXPECT_EQ(seed.subjects()[1]["id"], 4);
    // The short name falls back to the name, and biology has none, so it is an empty string and
    // not null.
    EXPECT_EQ(seed.subjects()[1]["short_name"], "");
    EXPECT_EQ(seed.subjects()[1]["sort_order"], 4);
    // The texts "1" and "4" are read as true and 4. A link without a coefficient is kept with
    // null.
    EXPECT_EQ(seed.subjects()[2], Json::parse(R"({"id": 1, "slug": "physics", "name": "Physique",
        "short_name": "PC", "icon": "atom", "palette": "blue", "has_lab": true, "sort_order": 5,
        "streams": [{"stream_id": 2, "coefficient": 4}, {"stream_id": 3, "coefficient": null}]})"));
    // Keys in the service's order.
    QStringList keys;
    // This relies on Json keeping the order of insertion; with sorted keys has_lab would come
    // before id.
    for (const auto& [k, v] : seed.subjects()[2].items())
        keys.append(QString::fromStdString(k));
    EXPECT_EQ(keys, QStringList({"id", "slug", "name", "short_name", "icon", "palette", "has_lab",
                                 "sort_order", "streams"}));
}

TEST_F(DemoSeedYears, DefaultPhysicsSubjectOnlyWhenTheListHasNoItems) {
    const Json defaultPhysics = Json::parse(R"({"id": 1, "slug": "physics",
        "name": "العلوم الفيزيائية", "short_name": "الفيزياء", "icon": "atom", "palette": "blue",
        "has_lab": true, "sort_order": 1, "streams": []})");
    // Four forms of a list without usable items: no key at all, an empty list, a value that is no
    // list, and a list holding no objects.
    for (const Json& subjects : {Json(nullptr), Json::array(), Json("x"), Json::array({1, 2})}) {
        SCOPED_TRACE(subjects.dump());
        Json content = twoYears();
        if (!subjects.is_null())
            content["subjects"] = subjects;
        const auto seed = loadYears(content).seed;
        ASSERT_EQ(seed.subjects().size(), 1);
        EXPECT_EQ(seed.subjects()[0], defaultPhysics);
    }

    // An unpublished subject still counts as an item, so the default is not added and the result
    // is empty.
    Json noneShown = twoYears();
    noneShown["subjects"] = Json::parse(R"([{"slug": "physics", "is_published": 0}])");
    EXPECT_TRUE(loadYears(noneShown).seed.subjects().isEmpty());
}

TEST_F(DemoSeedYears, IdsRunAcrossSchoolYearFiles) {
    writeFile("a.json", twoYears());
    writeFile("b.json", Json{{"school_years", Json::array({Json{{"slug", "3as"}}})}});
    writeManifest({{"a.json", "school_years"}, {"b.json", "school_years"}});
    const auto result = load();
    EXPECT_TRUE(result.warnings.isEmpty());
    ASSERT_EQ(result.seed.years().size(), 3);
    EXPECT_EQ(result.seed.years()[2].id, 3);
    // Neither file lists subjects, so each adds its own default physics. The ids run on to 2, but
    // the default's sort order is fixed at 1 and does not follow the id.
    ASSERT_EQ(result.seed.subjects().size(), 2);
    EXPECT_EQ(result.seed.subjects()[0]["id"], 1);
    EXPECT_EQ(result.seed.subjects()[1]["id"], 2);
    EXPECT_EQ(result.seed.subjects()[1]["sort_order"], 1);
}

} // namespace
} // namespace orva::data::test
