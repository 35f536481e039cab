/*
 * Checks how exams, exam series and lab experiments are read from JSON and tied to years, streams,
 * units, lessons and quizzes. The fixture writes a small curriculum, a test adds its own file
 * through loadAfterCurriculum(), and the load result is then checked for both its seed and its
 * warnings. One test calls DemoSeedBuilder directly to see state that the finished seed doesn't
 * show. Ids are positions in the file and skipped entries use them up, so the JSON order matters
 * to nearly every expected number.
 */
#include "data/demo/demo_seed_builder.h"
#include "demo_seed_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

// Years 1as (streams sci=1, let=2), 2as (sci=3) and the unpublished "old" (sci=4).
const char* kYears = R"({"school_years": [
    {"slug": "1as", "streams": [{"slug": "sci"}, {"slug": "let"}]},
    {"slug": "2as", "streams": [{"slug": "sci"}]},
    {"slug": "old", "is_published": false, "streams": [{"slug": "sci"}]}]})";
// Units 1as/1 (id 1, lessons 1 and 2), 1as/2 (id 2, unpublished, lesson 3), 2as/1 (id 3).
const char* kUnit1 = R"({"school_year_slug": "1as", "unit": {"number": 1},
                         "lessons": [{"number": 1}, {"number": 2}]})";
// Unit numbers restart in each year, so a reference needs both the year slug and the number. This
// unit is unpublished, to show what happens to content that points at a hidden unit.
const char* kUnit2 = R"({"school_year_slug": "1as", "unit": {"number": 2, "is_published": false},
                         "lessons": [{"number": 1}]})";
const char* kUnit3 = R"({"school_year_slug": "2as", "unit": {"number": 1}})";

class DemoSeedExams : public DemoSeedFixture {
protected:
    // Writes the files but no manifest. Each test lists them itself, because the file under test
    // and its place in the order vary.
    void SetUp() override {
        writeFile("years.json", Json::parse(kYears));
        writeFile("u1.json", Json::parse(kUnit1));
        writeFile("u2.json", Json::parse(kUnit2));
        writeFile("u3.json", Json::parse(kUnit3));
    }
    // The curriculum, then one file of the given kind.
    DemoSeed::LoadResult loadAfterCurriculum(const char* path, const char* kind,
                                             const char* content) {
        writeFile(path, Json::parse(content));
        // The curriculum files are listed in the order that gives the ids noted above: units 1, 2
        // and 3, and lessons 1 to 3. The file under test comes last.
        writeManifest({{"years.json", "school_years"},
                       {"u1.json", "unit"},
                       {"u2.json", "unit"},
                       {"u3.json", "unit"},
                       {path, kind}});
        return load();
    }
};

TEST_F(DemoSeedExams, ReadsSeriesAndExamsAndResolvesTheirReferences) {
    // Series take ids 1 to 5 and exams 1 to 13 in the order written. A wrong reference costs the
    // exam its place and adds a warning, as with unit number 3, which doesn't exist in 1as. Drafts
    // and content under an unpublished year or unit go without a warning.
    const auto result = loadAfterCurriculum("papers/exams.json", "exams", R"({
      "exam_series": [
        {"school_year_slug": "1as", "title": "Bac", "description": "d"},
        {"school_year_slug": "9xx", "title": "Lost"},
        {"school_year_slug": "2as", "title": "Bac", "sort_order": "1"},
        {"school_year_slug": "1as", "title": "Unused"},
        {"school_year_slug": "old", "title": "Old"}],
      "exams": [
        {"school_year_slug": "1as", "title": "Full", "unit_number": 1,
         "exam_series_title": "Bac", "stream_slug": "let", "type": "bac", "term": "2",
         "year": 2025, "duration_minutes": 90.5, "file_path": "files/pdf/e.pdf",
         "solution_file_path": "files/pdf/s.pdf", "sort_order": 7},
        {"school_year_slug": "9xx", "title": "Nowhere"},
        {"school_year_slug": "1as", "title": "Draft", "is_published": "0"},
        {"school_year_slug": "1as", "title": "Plain"},
        {"school_year_slug": "1as", "title": "By key", "exam_series_title": null,
         "series_key": "Bac"},
        {"school_year_slug": "1as", "title": "Title wins", "exam_series_title": "Bac",
         "series_key": "Nope"},
        {"school_year_slug": "1as", "title": "Unit 3", "unit_number": 3},
        {"school_year_slug": "1as", "title": "Word unit", "unit_number": "abc"},
        {"school_year_slug": "2as", "title": "Stream of another year", "stream_slug": "let"},
        {"school_year_slug": "2as", "title": "Own year", "exam_series_title": "Bac",
         "stream_slug": "sci"},
        {"school_year_slug": "1as", "title": "Unknown series", "series_key": "Lost"},
        {"school_year_slug": "old", "title": "Old", "exam_series_title": "Old"},
        {"school_year_slug": "1as", "title": "Hidden unit", "unit_number": 2}]})");

    // The file is named by its fixed name, whatever its manifest path.
    EXPECT_EQ(result.warnings,
              QStringList({
                  R"(exams.json: series "Lost" has an unknown year)",
                  R"(exams.json: exam "Nowhere" has an unknown year)",
                  R"(exams.json: exam "Unit 3" has an unresolved reference)",
                  R"(exams.json: exam "Stream of another year" has an unresolved reference)",
                  R"(exams.json: exam "Unknown series" has an unresolved reference)",
              }));
    const DemoSeed& seed = result.seed;

    // Skipped exams keep their ids; the unpublished year's and the hidden unit's are dropped.
    QList<qint64> ids;
    for (const SeedExam& e : seed.exams())
        ids.append(e.id);
    // Of the 13 exams, 2, 7, 9 and 11 are dropped with a warning and 3, 12 and 13 without one.
    EXPECT_EQ(ids, QList<qint64>({1, 4, 5, 6, 8, 10}));

    const SeedExam* full = seed.exam(1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->schoolYearId, 1);
    EXPECT_EQ(full->unitId, 1);
    EXPECT_EQ(full->examSeriesId, 1);
    // "let" is the second stream of 1as. Streams are numbered across the years, so "sci" means 1
    // in 1as and 3 in 2as.
    EXPECT_EQ(full->streamId, 2);
    EXPECT_EQ(full->type, "bac");
    // A number given as text is accepted, here "2".
    EXPECT_EQ(full->term, 2);
    EXPECT_EQ(full->year, 2025);
    // 90.5 minutes are rounded up to 91, not cut to 90.
    EXPECT_EQ(full->durationMinutes, 91);
    EXPECT_EQ(full->filePath, "files/pdf/e.pdf");
    EXPECT_EQ(full->solutionFilePath, "files/pdf/s.pdf");
    EXPECT_EQ(full->sortOrder, 7);

    // This exam gives just a year and a title, so it shows the defaults: type "test", the position
    // in the file as sort order, and absent values for the rest.
    const SeedExam* plain = seed.exam(4);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->type, "test");
    EXPECT_EQ(plain->sortOrder, 4);
    EXPECT_EQ(plain->unitId, std::nullopt);
    EXPECT_EQ(plain->examSeriesId, std::nullopt);
    EXPECT_EQ(plain->streamId, std::nullopt);
    EXPECT_EQ(plain->term, std::nullopt);
    EXPECT_EQ(plain->filePath, std::nullopt);

    EXPECT_EQ(seed.exam(5)->examSeriesId, 1); // "series_key" when the title is null
    EXPECT_EQ(seed.exam(6)->examSeriesId, 1); // the title over the key
    // The unit number "abc" isn't a number and counts as not given, so the exam stays without a
    // unit. A real number that matches no unit would have dropped it.
    EXPECT_EQ(seed.exam(8)->unitId, std::nullopt);
    // Two series are titled "Bac". The lookup includes the year, so a 2as exam gets series 3 and
    // not series 1.
    EXPECT_EQ(seed.exam(10)->examSeriesId, 3); // the series of its own year
    EXPECT_EQ(seed.exam(10)->streamId, 3);

    // Series: only those a kept exam names, in a published year.
    ASSERT_EQ(seed.examSeries().size(), 2);
    EXPECT_EQ(seed.examSeries()[0].id, 1);
    EXPECT_EQ(seed.examSeries()[0].description, "d");
    EXPECT_EQ(seed.examSeries()[0].sortOrder, 1);
    EXPECT_EQ(seed.examSeries()[1].id, 3);
    EXPECT_EQ(seed.examSeries()[1].schoolYearId, 2);
    // Dropped series can't be reached by id either; the lookup gives null.
    EXPECT_EQ(seed.series(4), nullptr);
    EXPECT_EQ(seed.series(5), nullptr);
}

// The key registry covers more than the exams that are kept, and it is read from the builder
// itself.
TEST(DemoSeedExamKeys, EveryExamReadIsRegisteredByYearSlugAndTitle) {
    DemoSeedBuilder b({}, {}, {}, "00000000", {});
    // The years have to be read first, because exams look up their year slug among them.
    b.readYears(Json::parse(kYears));
    b.readExams(Json::parse(R"({"exams": [
        {"school_year_slug": "1as", "title": "Bac"},
        {"school_year_slug": "9xx", "title": "Lost"},
        {"school_year_slug": "1as", "title": "Draft", "is_published": false},
        {"school_year_slug": "1as", "title": "Bac"}]})"));
    // Exams 1 and 4 share the key 1as/Bac, and the later id replaces the earlier. The exam with an
    // unknown year and the draft are registered as well.
    EXPECT_EQ(b.keyRegistry.value("exams"),
              (QHash<QString, qint64>{{"1as/Bac", 4}, {"9xx/Lost", 2}, {"1as/Draft", 3}}));
    // Exams 1 and 4 are both kept: a repeated key affects the registry, not the list.
    EXPECT_EQ(b.exams.size(), 2);
}

TEST_F(DemoSeedExams, ReadsExperimentsWithTheirPlaceInTheCurriculum) {
    // Experiments take ids 1 to 6 in this order. Among the extra units, 1as/1 is the main unit,
    // also when written as "1", and 2as/1 is unit 3. The entry with 1.2 adds nothing new and draws
    // no warning, and the plain string is passed over.
    const auto result = loadAfterCurriculum("lab.json", "lab_experiments", R"({
      "lab_experiments": [
        {"slug": "pendulum", "school_year_slug": "1as", "unit_number": 1, "lesson_number": 2,
         "extra_units": [{"school_year_slug": "1as", "unit_number": 1},
                         {"school_year_slug": "2as", "unit_number": 1},
                         {"school_year_slug": "1as", "unit_number": "1"},
                         {"school_year_slug": "2as", "unit_number": 1.2},
                         {"unit_number": 1},
                         {"school_year_slug": "9xx", "unit_number": 4, "why": [1, {"a": null}]},
                         "not an object"],
         "category": "mechanics", "title": "Pendulum", "subtitle": "s", "objective": "o",
         "thumbnail_url": "files/images/p.png", "steps": ["one", 2, "three", null],
         "theory": [{"type": "image", "url": "files/images/t.png"}, "text"],
         "default_params": {"length": 1.0}, "difficulty": "Hard", "estimated_minutes": "15"},
        {"slug": "draft", "is_published": false},
        {"slug": "free"},
        {"slug": "old-lab", "school_year_slug": "old", "unit_number": 1,
         "default_params": [1, 2], "theory": {"kind": "note"}, "difficulty": "easy"},
        {"slug": "lost", "school_year_slug": "1as", "unit_number": 9, "lesson_number": 1},
        {"slug": "no-lesson", "school_year_slug": "1as", "unit_number": 2, "lesson_number": 5}]})");

    // Extra links that can't be resolved are reported with their content, nested values included.
    // The missing main unit of "lost" and the missing lesson of "no-lesson" are not reported.
    EXPECT_EQ(result.warnings,
              QStringList({
                  "lab_experiments.json: pendulum links an unknown unit {unit_number: 1}",
                  "lab_experiments.json: pendulum links an unknown unit "
                  "{school_year_slug: 9xx, unit_number: 4, why: [1, {a: null}]}",
              }));
    const DemoSeed& seed = result.seed;
    QList<qint64> ids;
    for (const SeedExperiment& x : seed.experiments())
        ids.append(x.id);
    // An experiment is kept even when its place can't be found, unlike an exam, so just the draft,
    // id 2, is missing.
    EXPECT_EQ(ids, QList<qint64>({1, 3, 4, 5, 6}));

    const SeedExperiment* pendulum = seed.experimentBySlug("pendulum");
    ASSERT_NE(pendulum, nullptr);
    EXPECT_EQ(pendulum->schoolYearId, 1);
    EXPECT_EQ(pendulum->unitId, 1);
    EXPECT_EQ(pendulum->lessonId, 2);
    EXPECT_EQ(pendulum->extraUnitIds, QList<qint64>({3})); // main unit left out, no repeats
    EXPECT_EQ(pendulum->category, "mechanics");
    EXPECT_EQ(pendulum->thumbnailUrl, "demo://files/images/p.png");
    // Entries that aren't text, the 2 and the null, are left out, and the others keep their order.
    EXPECT_EQ(pendulum->steps, QStringList({"one", "three"}));
    EXPECT_EQ(pendulum->theory,
              Json::parse(R"([{"type": "image", "url": "demo://files/images/t.png"}, "text"])"));
    EXPECT_EQ(pendulum->defaultParams, (Json{{"length", 1.0}}));
    EXPECT_EQ(pendulum->difficulty, "medium"); // only the exact lower-case words count
    EXPECT_EQ(pendulum->estimatedMinutes, 15);
    EXPECT_EQ(pendulum->sortOrder, 1);

    // With nothing but a slug, missing theory stays absent while missing parameters become an
    // empty object. The sort order is the position 3, as the draft before it is counted.
    const SeedExperiment* free = seed.experimentById(3);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->schoolYearId, std::nullopt);
    EXPECT_EQ(free->unitId, std::nullopt);
    EXPECT_EQ(free->theory, std::nullopt);
    EXPECT_EQ(free->defaultParams, Json::object());
    EXPECT_EQ(free->difficulty, "medium");
    EXPECT_TRUE(free->steps.isEmpty());
    EXPECT_EQ(free->sortOrder, 3);

    // An unpublished year's experiment stays; its unit does not resolve.
    const SeedExperiment* old = seed.experimentBySlug("old-lab");
    ASSERT_NE(old, nullptr);
    // The year id is kept although the year is unpublished.
    EXPECT_EQ(old->schoolYearId, 3);
    EXPECT_EQ(old->unitId, std::nullopt);
    // Parameters must be an object, so the array [1, 2] is replaced by an empty one. Theory isn't
    // limited in that way and may be an array or an object.
    EXPECT_EQ(old->defaultParams, Json::object());
    EXPECT_EQ(old->theory, (Json{{"kind", "note"}}));
    EXPECT_EQ(old->difficulty, "easy");

    // 1as has no unit 9. The lesson isn't looked for in another unit, although unit 1 does have a
    // lesson 1.
    EXPECT_EQ(seed.experimentBySlug("lost")->unitId, std::nullopt);
    EXPECT_EQ(seed.experimentBySlug("lost")->lessonId, std::nullopt);
    // A hidden unit still resolves; its lesson of another number does not.
    EXPECT_EQ(seed.experimentBySlug("no-lesson")->unitId, 2);
    EXPECT_EQ(seed.experimentBySlug("no-lesson")->lessonId, std::nullopt);
    EXPECT_EQ(seed.experimentBySlug("draft"), nullptr);
}

TEST_F(DemoSeedExams, QuizzesAreLinkedToPublishedExperimentsWhateverTheFileOrder) {
    // The two published experiments share a slug and have ids 1 and 3, with the draft as 2 between
    // them.
    writeFile("lab.json", Json::parse(R"({"lab_experiments": [
        {"slug": "pendulum"}, {"slug": "draft", "is_published": false}, {"slug": "pendulum"}]})"));
    // This file is listed as a unit but has no "unit" object, and its quizzes are read all the
    // same.
    writeFile("quizzes.json", Json::parse(R"({"school_year_slug": "1as", "quizzes": [
        {"title": "Swing", "lab_experiment_slug": "pendulum"},
        {"title": "Hidden lab", "lab_experiment_slug": "draft"},
        {"title": "Plain"}]})"));
    // In the second round the quizzes are read before the experiments exist, so the links can't be
    // settled while a quiz is being read. Both rounds must give the same result.
    for (const bool labFirst : {true, false}) {
        SCOPED_TRACE(labFirst);
        if (labFirst)
            writeManifest({{"years.json", "school_years"},
                           {"lab.json", "lab_experiments"},
                           {"quizzes.json", "unit"}});
        else
            writeManifest({{"years.json", "school_years"},
                           {"quizzes.json", "unit"},
                           {"lab.json", "lab_experiments"}});
        const auto result = load();
        // A link to an unpublished experiment is reported like one to an unknown slug.
        EXPECT_EQ(result.warnings,
                  QStringList({R"(quiz "Hidden lab": unknown lab_experiment_slug "draft")"}));
        const auto& quizzes = result.seed.quizzes();
        // The quiz with the failed link is kept and just loses the link.
        ASSERT_EQ(quizzes.size(), 3);
        EXPECT_EQ(quizzes[0].labExperimentId, 3); // a repeated slug: the later experiment
        EXPECT_EQ(quizzes[1].labExperimentId, std::nullopt);
        EXPECT_EQ(quizzes[2].labExperimentId, std::nullopt);
        // The lookup by slug must agree with the quiz link above, so both give the later
        // experiment.
        EXPECT_EQ(result.seed.experimentBySlug("pendulum")->id, 3);
    }
}

} // namespace
} // namespace orva::data::test
