/*
 * Loads small unit files and compares every part of the resulting seed with values worked out by
 * hand. Most tests pass JSON text to a fixture helper that writes a years file, the unit files and
 * a manifest, then loads them in that order; the last test drives the builder directly to look at
 * its lookup maps. Ids are counts in reading order that run on across files and include hidden
 * rows, so an expected id often differs from a row's position in the seed's list. Warnings are
 * mostly compared as whole lists, which also proves that the other odd values in the input pass
 * silently.
 */
#include "data/demo/demo_seed_builder.h"
#include "demo_seed_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

// Ids that the tests rely on: year 1as is 1 with streams sci 1 and let 2; year old is 2,
// unpublished, and still takes its ids. Reordering the entries changes the expected numbers below.
const char* kUnitYears = R"({"school_years": [
    {"slug": "1as", "streams": [{"slug": "sci"}, {"slug": "let"}]},
    {"slug": "old", "is_published": false, "streams": [{"slug": "sci"}]}]})";

class DemoSeedUnits : public DemoSeedFixture {
protected:
    // The years file, then the given unit files in order.
    DemoSeed::LoadResult loadUnits(std::initializer_list<const char*> units) {
        writeFile("years.json", Json::parse(kUnitYears));
        // The years entry comes first because a unit resolves its school_year_slug while it is
        // being read. The explicit Json::array keeps this a list of one object, so that push_back
        // can add the units.
        Json files = Json::array({Json{{"path", "years.json"}, {"kind", "school_years"}}});
        int n = 0;
        for (const char* unit : units) {
            // The counter is raised before use, so the first unit is units/u1.json. Warnings carry
            // this path, and the expected texts below depend on it.
            const QString path = QStringLiteral("units/u%1.json").arg(++n);
            writeFile(path, Json::parse(unit));
            files.push_back(Json{{"path", path.toStdString()}, {"kind", "unit"}});
        }
        // Each call writes the manifest anew, so a test may load several times in a loop and get
        // just the files of its latest call.
        writeRaw("assets/demo/manifest.json",
                 QByteArray::fromStdString(Json{{"files", files}}.dump()));
        return load();
    }
};

TEST_F(DemoSeedUnits, ReadsAUnitWithItsItems) {
    // Good values are mixed with ones of the wrong type or outside the known set, such as the
    // stream slug 7, the duration "300" and the provider vimeo. Each has its expected fallback
    // below.
    const auto result = loadUnits({R"({
      "school_year_slug": "1as",
      "unit": {"number": 3, "title": "Energy", "icon": "bolt",
               "cover_image_url": "files/images/u3.png", "stream_slugs": ["let", 7, "sci"]},
      "lessons": [
        {"number": 1, "title": "Work", "video_provider": "youtube", "youtube_id": "abc",
         "duration_seconds": "300", "thumbnail_url": "files/images/l1.png",
         "sections": [{"title": "Intro", "blocks": [
            {"type": "image", "url": "files/images/a.png"},
            {"type": "callout", "blocks": [{"type": "image", "url": "files/images/b.png"}]},
            {"type": "image", "url": 5},
            {"type": "text", "url": "files/images/c.png"}]},
           {"title": "More", "sort_order": 9}]},
        {"number": 2, "video_provider": "vimeo", "video_url": "https://v"}],
      "summaries": [{"lesson_number": 1, "kind": "MindMap", "title": "S"},
                    {"kind": "mindmap", "pdf_path": "files/pdf/m.pdf"}],
      "exercises": [{"number": 4, "difficulty": "extreme", "questions": ["a", 1, "b"],
                     "solution": [{"type": "image", "url": "files/images/s.png"}]},
                    {"number": 5, "solution": []}],
      "quizzes": [{"title": "Q", "lesson_number": "2", "default_mode": "exam",
                   "lab_experiment_slug": "pendulum", "reveal_policy": "never",
                   "questions": [
        {"type": "single", "stem": "s1", "sort_order": 2, "answer_key": {"correct": ["a"]},
         "explanation": "because", "media": {"url": "files/images/q.png", "alt": "x"},
         "payload": {"items": [{"image_url": "files/images/i.png"}, {"image_url": "x.png"}, 3],
                     "answer_key": "kept as given"}},
        {"type": "true_false", "sort_order": 1, "points": 25, "media": {"alt": "y"}},
        {"type": "numeric", "sort_order": 1, "points": 0, "difficulty": "hard"}]}],
      "flashcards": [{"front": "F", "back": "B", "hint": "H", "lesson_number": 2.4}]})"});
    // No experiments file: the quiz's lab link is the only problem.
    EXPECT_EQ(result.warnings,
              QStringList({R"(quiz "Q": unknown lab_experiment_slug "pendulum")"}));
    // A reference is enough here because result is a named local that lives to the end of the
    // test.
    const DemoSeed& seed = result.seed;

    ASSERT_EQ(seed.units().size(), 1);
    const SeedUnit& unit = seed.units()[0];
    EXPECT_EQ(unit.schoolYearId, 1);
    EXPECT_EQ(unit.number, 3);
    EXPECT_EQ(unit.sortOrder, 3); // the number
    EXPECT_EQ(unit.coverImageUrl, "demo://files/images/u3.png");
    // The order of stream_slugs is kept: let is stream 2 and sci is stream 1. The 7 between them
    // is not a string and is dropped without a warning.
    EXPECT_EQ(unit.streamIds, QList<qint64>({2, 1}));

    ASSERT_EQ(seed.lessons().size(), 2);
    const SeedLesson& work = seed.lessons()[0];
    EXPECT_EQ(work.videoProvider, "youtube");
    EXPECT_TRUE(work.hasVideo());
    // The file gives the string "300"; numeric text is accepted as a number.
    EXPECT_EQ(work.durationSeconds, 300);
    EXPECT_EQ(work.thumbnailUrl, "demo://files/images/l1.png");
    ASSERT_EQ(work.sections.size(), 2);
    // Without a sort_order a section takes its position, counted from 1. The second section gives
    // 9, which changes its order value but not its id, 2.
    EXPECT_EQ(work.sections[0].sortOrder, 1);
    EXPECT_EQ(work.sections[1].sortOrder, 9);
    EXPECT_EQ(work.sections[1].id, 2);
    // Rewriting goes by block type and reaches into nested blocks: the image inside the callout
    // changes, while the text block keeps its url although it starts with files/. An image url
    // that is not a string passes through as it is.
    EXPECT_EQ(work.sections[0].blocks, Json::parse(R"([
        {"type": "image", "url": "demo://files/images/a.png"},
        {"type": "callout", "blocks": [{"type": "image", "url": "demo://files/images/b.png"}]},
        {"type": "image", "url": 5},
        {"type": "text", "url": "files/images/c.png"}])"));
    // The provider vimeo is not accepted and becomes "none", so the lesson counts as having no
    // video even though it has a video_url.
    EXPECT_EQ(seed.lessons()[1].videoProvider, "none");
    EXPECT_FALSE(seed.lessons()[1].hasVideo());

    ASSERT_EQ(seed.summaries().size(), 2);
    EXPECT_EQ(seed.summaries()[0].kind, "summary"); // only the exact "mindmap" counts
    EXPECT_EQ(seed.summaries()[0].lessonId, 1);
    EXPECT_EQ(seed.summaries()[1].kind, "mindmap");
    // A missing lesson_number means the summary belongs to no lesson. It is kept, and no warning
    // is given.
    EXPECT_EQ(seed.summaries()[1].lessonId, std::nullopt);
    EXPECT_EQ(seed.summaries()[1].sortOrder, 2); // its position

    ASSERT_EQ(seed.exercises().size(), 2);
    const SeedExercise& ex = seed.exercises()[0];
    // The unknown difficulty "extreme" falls back to "medium".
    EXPECT_EQ(ex.difficulty, "medium");
    // The number between the two strings is dropped, not turned into text.
    EXPECT_EQ(ex.questions, QStringList({"a", "b"}));
    EXPECT_TRUE(ex.hasSolution);
    // A solution is not read from the exercise but looked up by exercise id. The pointer is
    // checked with ASSERT because the next line dereferences it.
    ASSERT_NE(seed.solutionOf(ex.id), nullptr);
    EXPECT_EQ((*seed.solutionOf(ex.id))[0]["url"], "demo://files/images/s.png");
    // An empty solution list counts as no solution, and the flag and the lookup have to agree on
    // that.
    EXPECT_FALSE(seed.exercises()[1].hasSolution);
    EXPECT_EQ(seed.solutionOf(seed.exercises()[1].id), nullptr);

    ASSERT_EQ(seed.quizzes().size(), 1);
    const SeedQuiz& quiz = seed.quizzes()[0];
    EXPECT_EQ(quiz.schoolYearId, 1);
    // The text "2" resolves to the lesson numbered 2, whose id is also 2 here.
    EXPECT_EQ(quiz.lessonId, 2);
    EXPECT_EQ(quiz.defaultMode, "exam");
    EXPECT_EQ(quiz.revealPolicy, "never");
    // The slug is kept even though no experiment matches it; the id stays empty and the load gives
    // the one warning checked above.
    EXPECT_EQ(quiz.labExperimentSlug, "pendulum");
    EXPECT_EQ(quiz.labExperimentId, std::nullopt);
    // The file sets none of the next four values, so these are the defaults.
    EXPECT_EQ(quiz.passPercent, 50);
    EXPECT_EQ(quiz.timeLimitSeconds, std::nullopt);
    EXPECT_FALSE(quiz.shuffleQuestions);
    EXPECT_TRUE(quiz.shuffleOptions);
    // Sort orders 2, 1, 1: the two of order 1 in id order, then the other.
    ASSERT_EQ(quiz.questions.size(), 3);
    // Sorting moves questions but never renumbers them: ids were given in file order, so the first
    // question of the file, with sort order 2, ends up last with id 1.
    EXPECT_EQ(quiz.questions[0].id, 2);
    EXPECT_EQ(quiz.questions[1].id, 3);
    EXPECT_EQ(quiz.questions[2].id, 1);
    // Points are held between 1 and 20: 25 becomes 20 and 0 becomes 1. The third question gives
    // none and counts 1, hence the total of 20 + 1 + 1 = 22.
    EXPECT_EQ(quiz.questions[0].points, 20);
    EXPECT_EQ(quiz.questions[1].points, 1);
    EXPECT_EQ(quiz.maxPoints(), 22);
    // Media without a url gets an explicit null one, so the key is present either way.
    EXPECT_EQ(quiz.questions[0].media, (Json{{"alt", "y"}, {"url", nullptr}}));

    // The lookup goes by id, not position: question 1 is the last one in the sorted quiz.
    const SeedQuestion* first = seed.question(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->media, (Json{{"url", "demo://files/images/q.png"}, {"alt", "x"}}));
    // Item images in the payload follow the same files/ rule; x.png has no such prefix and the
    // bare 3 is no object, so both stay unchanged.
    EXPECT_EQ(first->payload["items"], Json::parse(R"([{"image_url": "demo://files/images/i.png"},
                                                      {"image_url": "x.png"}, 3])"));
    ASSERT_NE(seed.answerKeyOf(1), nullptr);
    // The key comes from the question's own answer_key, not from the text of the same name inside
    // its payload.
    EXPECT_EQ(*seed.answerKeyOf(1), (Json{{"correct", Json::array({"a"})}}));
    // A question without a key gives a null pointer, which callers can tell apart from a key whose
    // value is a JSON null.
    EXPECT_EQ(seed.answerKeyOf(2), nullptr);
    EXPECT_EQ(seed.explanationOf(1), "because");
    EXPECT_EQ(seed.explanationOf(2), std::nullopt);

    ASSERT_EQ(seed.flashcards().size(), 1);
    EXPECT_EQ(seed.flashcards()[0].lessonId, 2); // 2.4 reads as 2
    EXPECT_EQ(seed.flashcards()[0].hint, "H");
}

TEST_F(DemoSeedUnits, AnEmptyUnitFileStillGivesAUnit) {
    const auto seed = loadUnits({R"({"school_year_slug": "1as"})"}).seed;
    ASSERT_EQ(seed.units().size(), 1);
    // With no "unit" object the number reads as 0, and the sort order follows the number.
    EXPECT_EQ(seed.units()[0].number, 0);
    EXPECT_EQ(seed.units()[0].title, "");
    EXPECT_EQ(seed.units()[0].sortOrder, 0);
    EXPECT_TRUE(seed.units()[0].streamIds.isEmpty());
}

TEST_F(DemoSeedUnits, UnknownYearHidesEverythingButIdsAndAnswersAreStillTaken) {
    const auto result = loadUnits({
        R"({"school_year_slug": "9xx", "unit": {"stream_slugs": ["sci", "let"]},
            "lessons": [{"number": 1}, {"number": 2}],
            "exercises": [{"lesson_number": 1, "solution": [{"type": "text"}]}],
            "quizzes": [{"questions": [{"answer_key": true, "explanation": "e"}]}]})",
        R"({"school_year_slug": "1as", "unit": {"stream_slugs": ["bio"]},
            "lessons": [{"number": 1}], "exercises": [{}], "quizzes": [{"questions": [{}]}]})",
    });
    // Stream slugs are resolved within the unit's year. Both sci and let exist in 1as, but under
    // the unknown year 9xx neither can be found, so each is reported.
    EXPECT_EQ(result.warnings, QStringList({
                                   R"(units/u1.json: unknown school_year_slug "9xx")",
                                   R"(units/u1.json: unknown stream "sci")",
                                   R"(units/u1.json: unknown stream "let")",
                                   R"(units/u2.json: unknown stream "bio")",
                               }));
    const DemoSeed& seed = result.seed;
    ASSERT_EQ(seed.units().size(), 1);
    // The hidden first file used unit id 1, lesson ids 1 and 2, exercise id 1 and question id 1,
    // so the second file's rows start at 2, 3, 2 and 2.
    EXPECT_EQ(seed.units()[0].id, 2);
    ASSERT_EQ(seed.lessons().size(), 1);
    EXPECT_EQ(seed.lessons()[0].id, 3);
    // Hidden rows are missing from the lookups by id as well as from the lists.
    EXPECT_EQ(seed.unit(1), nullptr);
    EXPECT_EQ(seed.lesson(1), nullptr);
    ASSERT_EQ(seed.exercises().size(), 1);
    EXPECT_EQ(seed.exercises()[0].id, 2);
    ASSERT_EQ(seed.quizzes().size(), 1);
    EXPECT_EQ(seed.quizzes()[0].questions[0].id, 2);
    // The hidden unit's answers and solutions are kept.
    EXPECT_NE(seed.solutionOf(1), nullptr);
    ASSERT_NE(seed.answerKeyOf(1), nullptr);
    // A key may be any JSON value; the bare true is kept as it is.
    EXPECT_EQ(*seed.answerKeyOf(1), true);
    EXPECT_EQ(seed.explanationOf(1), "e");
}

TEST_F(DemoSeedUnits, UnitBeforeTheYearsFileFindsNoYear) {
    writeFile("years.json", Json::parse(kUnitYears));
    writeFile("u.json", Json{{"school_year_slug", "1as"}});
    // The order is reversed on purpose: the year is not known yet when the unit is read, and
    // nothing resolves it again later.
    writeManifest({{"u.json", "unit"}, {"years.json", "school_years"}});
    const auto result = load();
    EXPECT_EQ(result.warnings, QStringList({R"(u.json: unknown school_year_slug "1as")"}));
    EXPECT_TRUE(result.seed.units().isEmpty());
}

TEST_F(DemoSeedUnits, UnitPublication) {
    // The words "0" and "no" hide a unit as the number 0 does, letter case does not matter, any
    // non-zero number such as 2 shows it, and a missing flag means published.
    const struct {
        const char* unit;
        bool shown;
    } cases[] = {
        {R"({"is_published": "0"})", false}, {R"({"is_published": "no"})", false},
        {R"({"is_published": 0})", false},   {R"({"is_published": "TRUE"})", true},
        {R"({"is_published": 2})", true},    {R"({})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Neither the lesson nor the flashcard has a flag of its own, so their counts show whether
        // the unit's flag is passed down.
        const std::string file = std::string(R"({"school_year_slug": "1as", "unit": )") + c.unit +
                                 R"(, "lessons": [{"number": 1}], "flashcards": [{}]})";
        // The helper takes plain pointers, so the text must be held in a named string until the
        // call returns.
        const auto seed = loadUnits({file.c_str()}).seed;
        EXPECT_EQ(seed.units().size(), c.shown ? 1 : 0);
        EXPECT_EQ(seed.lessons().size(), c.shown ? 1 : 0);
        EXPECT_EQ(seed.flashcards().size(), c.shown ? 1 : 0);
    }
    // A unit of an unpublished year is hidden without a warning.
    const auto old =
        loadUnits({R"({"school_year_slug": "old", "unit": {"stream_slugs": ["sci"]}})"});
    // The stream of the unpublished year has to resolve too, since an unknown one would be
    // reported here.
    EXPECT_TRUE(old.warnings.isEmpty());
    EXPECT_TRUE(old.seed.units().isEmpty());
}

TEST_F(DemoSeedUnits, LessonReferencesAndVisibility) {
    const auto result = loadUnits({R"({"school_year_slug": "1as",
      "lessons": [{"number": 1, "title": "first"}, {"number": 1, "title": "again"},
                  {"number": 2, "is_published": false}],
      "summaries": [{"lesson_number": 1}, {"lesson_number": "x1"}, {"lesson_number": 9},
                    {"lesson_number": 2}, {"lesson_number": null}, {"is_published": "false"}],
      "quizzes": [{"lesson_number": [1]}]})"});
    // The lesson numbered 2 is unpublished but known, so the summary pointing at it is dropped
    // silently. Text appears in the message without quotes, other values as JSON.
    EXPECT_EQ(result.warnings, QStringList({
                                   "units/u1.json: summary references unknown lesson_number x1",
                                   "units/u1.json: summary references unknown lesson_number 9",
                                   "units/u1.json: quiz references unknown lesson_number [1]",
                               }));
    const DemoSeed& seed = result.seed;
    // Of six summaries the first and the fifth stay: two have unknown lessons, one a hidden
    // lesson, one is unpublished. The dropped ones still use up ids, so the fifth keeps id 5.
    ASSERT_EQ(seed.summaries().size(), 2);
    EXPECT_EQ(seed.summaries()[0].id, 1);
    EXPECT_EQ(seed.summaries()[0].lessonId, 2); // the later lesson of number 1
    EXPECT_EQ(seed.summaries()[1].id, 5);       // null: no lesson
    EXPECT_EQ(seed.summaries()[1].lessonId, std::nullopt);
    // Both lessons numbered 1 remain in the list; the duplicate affects only which of them a
    // reference finds.
    EXPECT_EQ(seed.lessons().size(), 2);
    // An unresolvable lesson drops the whole quiz; it is not kept without a lesson.
    EXPECT_TRUE(seed.quizzes().isEmpty());
}

TEST_F(DemoSeedUnits, QuizSettingsAreClampedAndDefaulted) {
    // The pass mark is clamped to 0 to 100, so -5 gives 0 and 150 gives 100. A time limit of zero
    // or less means no limit, and an unknown reveal policy becomes "immediate".
    const struct {
        const char* quiz;
        qint64 passPercent;
        std::optional<qint64> timeLimit;
        QString reveal;
        bool shuffleQuestions;
    } cases[] = {
        {R"({"pass_percent": -5, "time_limit_seconds": 0})", 0, std::nullopt, "immediate", false},
        {R"({"pass_percent": 150, "time_limit_seconds": -3, "reveal_policy": "after_submit"})", 100,
         std::nullopt, "after_submit", false},
        {R"({"pass_percent": "70", "time_limit_seconds": "600", "shuffle_questions": 1,
             "reveal_policy": "later"})",
         70, 600, "immediate", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quiz);
        const std::string file =
            std::string(R"({"school_year_slug": "1as", "quizzes": [)") + c.quiz + "]}";
        const auto seed = loadUnits({file.c_str()}).seed;
        ASSERT_EQ(seed.quizzes().size(), 1);
        const SeedQuiz& quiz = seed.quizzes()[0];
        EXPECT_EQ(quiz.passPercent, c.passPercent);
        EXPECT_EQ(quiz.timeLimitSeconds, c.timeLimit);
        EXPECT_EQ(quiz.revealPolicy, c.reveal);
        EXPECT_EQ(quiz.shuffleQuestions, c.shuffleQuestions);
        EXPECT_EQ(quiz.defaultMode, "practice");
    }
}

TEST_F(DemoSeedUnits, IdsRunAcrossUnitFiles) {
    const char* unit = R"({"school_year_slug": "1as",
        "lessons": [{"number": 1}, {"number": 2}, {"number": 3}]})";
    // The same text is loaded as u1.json and u2.json. Lesson numbers repeat between the units, yet
    // ids go on from 3 to 4.
    const auto seed = loadUnits({unit, unit}).seed;
    ASSERT_EQ(seed.lessons().size(), 6);
    EXPECT_EQ(seed.lessons()[3].id, 4);
    EXPECT_EQ(seed.lessons()[5].id, 6);
    EXPECT_EQ(seed.lessons()[3].unitId, 2);
}

// The maps later content files resolve against.
TEST(DemoSeedUnitMaps, UnitsAndLessonsAreFoundByNumberHiddenOrNot) {
    DemoSeedBuilder b({}, {}, {}, "00000000", {});
    // Years have to be read first here as well, since they supply the slugs that readUnitFile
    // looks up.
    b.readYears(Json::parse(kUnitYears));
    b.readUnitFile("a", Json::parse(R"({"school_year_slug": "old", "unit": {"number": 4},
                                        "lessons": [{"number": 7}]})"));
    b.readUnitFile("b", Json::parse(R"({"school_year_slug": "nope", "unit": {"number": 5},
                                        "lessons": [{"number": 8}]})"));
    // The key is year id, slash, unit number: old is year 2 and its unit has number 4. The unit of
    // the unknown year has no year id to build a key from, so it has no entry.
    EXPECT_EQ(b.unitIdsByNumber, (QHash<QString, qint64>{{"2/4", 1}}));
    // Lessons are keyed by unit id and lesson number, so even the lesson of the unknown year is
    // found, as 2/8.
    EXPECT_EQ(b.lessonIdsByNumber, (QHash<QString, qint64>{{"1/7", 1}, {"2/8", 2}}));
    // Unit 1 is hidden by its unpublished year and unit 2 by its unknown one; both hide their
    // lessons too.
    EXPECT_EQ(b.hiddenUnitIds, (QSet<qint64>{1, 2}));
    EXPECT_EQ(b.hiddenLessonIds, (QSet<qint64>{1, 2}));
}

} // namespace
} // namespace orva::data::test
