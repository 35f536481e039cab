// The quiz lists and the unit and lesson pages on the demo backend, read back through the
// app's records.
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// Adds nothing to the base fixture and serves to group these tests under a suite name of their
// own.
class DemoQuizzesPagesApiTest : public DemoBackendFixture {};

// Progress is worked out from the stored attempts at the time of the call, so the test writes the
// attempts itself and then reads the lists.
TEST_F(DemoQuizzesPagesApiTest, QuizProgressTakesTheLatestBestAndTheLastSubmitted) {
    const qint64 id = signIn();
    // Attempts 1 to 3 belong to quiz 1 although its id is written as 1, "1" and 1.0, and the
    // percent "80" counts as a number. Attempts 4 and 5 reach 100 % but come from other sources,
    // so they must change neither the count nor the best result.
    storeJson(DemoStore::userKey("attempts", id), Json::parse(R"([
      {"id": 1, "quiz_id": 1, "source": "quiz", "percent": 60, "passed": false,
       "submitted_at": "2025-01-01T10:00:00Z"},
      {"id": 2, "quiz_id": "1", "source": "quiz", "percent": 80, "passed": true,
       "submitted_at": "2025-01-01T12:00:00Z"},
      {"id": 3, "quiz_id": 1.0, "source": "quiz", "percent": "80", "passed": false,
       "submitted_at": "2025-01-01T11:00:00Z"},
      {"id": 4, "quiz_id": 1, "source": "daily", "percent": 100, "passed": true,
       "submitted_at": "2025-01-03T10:00:00Z"},
      {"id": 5, "quiz_id": 1, "source": "mistakes", "percent": 100, "passed": true,
       "submitted_at": "2025-01-03T10:00:00Z"},
      {"id": 6, "quiz_id": 3, "source": "quiz", "percent": 10, "submitted_at": "x"},
      {"id": 7, "quiz_id": 3, "source": "quiz", "percent": 20, "submitted_at": "x"}])"));

    const QList<QuizListItem> quizzes = settle(api().unitQuizzes(1));
    ASSERT_EQ(idsOf(quizzes), (QList<qint64>{2, 1})); // by sort order
    const QuizListItem& q1 = quizzes[1];
    EXPECT_EQ(q1.questionsCount, 3);
    EXPECT_DOUBLE_EQ(q1.maxScore, 5.0);
    EXPECT_EQ(q1.lessonId, 1);
    EXPECT_EQ(q1.progress.attemptsCount, 3);
    // Attempts 2 and 3 tie at 80. The tie goes to the one stored later, attempt 3, even though it
    // was submitted an hour before attempt 2, and its failed result is what the next check sees.
    EXPECT_EQ(q1.progress.bestPercent, 80.0);
    EXPECT_FALSE(q1.progress.bestPassed);    // the later of the two 80 % attempts
    EXPECT_EQ(q1.progress.lastAttemptId, 2); // stored earlier but submitted later than 3
    EXPECT_EQ(q1.progress.lastSubmittedAt, QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC));

    // Without attempts the count is 0 and the other values are absent, so a quiz not yet tried can
    // be told from one that scored 0 %.
    const QuizListItem& q2 = quizzes[0];
    EXPECT_EQ(q2.progress.attemptsCount, 0);
    EXPECT_EQ(q2.progress.bestPercent, std::nullopt);
    EXPECT_FALSE(q2.progress.bestPassed);
    EXPECT_EQ(q2.progress.lastAttemptId, std::nullopt);
    EXPECT_EQ(q2.progress.lastSubmittedAt, std::nullopt);

    // Equal submission times: the one stored later is the last.
    EXPECT_EQ(settle(api().unitQuizzes(2))[0].progress.lastAttemptId, 7);
}

TEST_F(DemoQuizzesPagesApiTest, QuizFiltersIncludingTheUnit) {
    signIn();
    // Each row pairs a filter with the ids in their expected order. Filters combine with "and":
    // lesson 1 lies in unit 1, so asking for it together with unit 2 finds nothing. A filter
    // without matches gives an empty list, not an error.
    const struct {
        QuizzesFilter filter;
        QList<qint64> ids;
    } cases[] = {
        // lesson, school year, unit
        {{std::nullopt, std::nullopt, std::nullopt}, {2, 3, 1}}, // sort orders 1, 1, 2
        {{1, std::nullopt, std::nullopt}, {1}},
        {{4, std::nullopt, std::nullopt}, {3}},
        {{std::nullopt, 2, std::nullopt}, {}},
        {{std::nullopt, std::nullopt, 2}, {3}},
        {{std::nullopt, std::nullopt, 1}, {2, 1}},
        {{1, std::nullopt, 2}, {}},
    };
    int row = 0;
    for (const auto& c : cases) {
        // Rows are counted from 1, so a failure marked 2 is the row that filters by lesson 1.
        SCOPED_TRACE(++row);
        EXPECT_EQ(idsOf(settle(api().quizzes(c.filter))), c.ids);
    }
    // An unknown unit is an error when it is named as the resource itself.
    EXPECT_EQ(failure(api().unitQuizzes(99)).code(), ApiErrorCode::notFound);
    // Signing out has to wait until here because the checks above need the session. Both lists
    // then refuse with 401.
    settle(api().logout());
    EXPECT_EQ(failure(api().unitQuizzes(1)).status(), 401);
    EXPECT_EQ(failure(api().quizzes(QuizzesFilter{})).status(), 401);
}

TEST_F(DemoQuizzesPagesApiTest, QuizListsStopAtTwoHundred) {
    Json many = Json::parse(kDemoUnit3);
    Json quizzes = Json::array();
    // Sort orders fall by one for every two quizzes, from 1000 for i = 0 and 1 down to 876 for i =
    // 248 and 249. The last pair in the file thus comes first among the new quizzes, and each pair
    // is a tie that the id must settle.
    for (int i = 0; i < 250; ++i)
        quizzes.push_back(Json{{"title", "Many"}, {"sort_order", 1000 - i / 2}});
    many["quizzes"] = quizzes;
    // Replaces the base fixture's unit 3 before the first call is made, so the seed that gets
    // loaded holds the 250 quizzes.
    writeFile("units/u3.json", many);
    signIn();

    const QList<QuizListItem> listed = settle(api().quizzes(QuizzesFilter{}));
    // 253 quizzes match, the 3 of the other units and the 250 new ones, so 53 are cut off.
    ASSERT_EQ(listed.size(), 200);
    // Sorting comes before the cut: the quizzes with sort orders 1, 1 and 2 lead. Next comes the
    // pair at 876, made from i = 248 and 249, whose ids are i + 4 = 252 and 253 in ascending
    // order.
    EXPECT_EQ(idsOf(listed).mid(0, 5), (QList<qint64>{2, 3, 1, 252, 253}));
    EXPECT_EQ(settle(api().unitQuizzes(3)).size(), 250); // no cap there
}

TEST_F(DemoQuizzesPagesApiTest, TheUnitPageCountsWhatTheUnitHolds) {
    const qint64 id = signIn();
    // Progress is stored as an object keyed by the lesson id as text. Here lesson 2 is the one
    // completed.
    storeJson(DemoStore::userKey("progress", id),
              Json::parse(R"({"2": {"completed_at": "2025-01-01T00:00:00Z"}})"));
    const UnitDetail unit = settle(api().unit(1));
    EXPECT_EQ(unit.title, "Light");
    EXPECT_EQ(unit.schoolYearId, 1);
    EXPECT_EQ(unit.lessonsCount, 3);
    // One of three lessons is done, and 33.3 is given as the whole number 33.
    EXPECT_EQ(unit.progressPercent, 33);
    const UnitCounts& counts = unit.counts;
    EXPECT_EQ(counts.lessons, 3);
    EXPECT_EQ(counts.summaries, 3);
    EXPECT_EQ(counts.mindmaps, 1);
    EXPECT_EQ(counts.exercises, 3);
    EXPECT_EQ(counts.exams, 3); // "bac", "test" and the default type; the loose paper not
    EXPECT_EQ(counts.prep, 2);
    EXPECT_EQ(counts.exerciseSeries, 1);
    EXPECT_EQ(counts.quizzes, 2);

    // A unit without lessons reports 0 percent, so the share must not be computed by dividing by
    // its lesson count of 0.
    const UnitDetail empty = settle(api().unit(3));
    EXPECT_EQ(empty.counts.lessons, 0);
    EXPECT_EQ(empty.progressPercent, 0);
    EXPECT_EQ(failure(api().unit(99)).code(), ApiErrorCode::notFound);
}

// Follows the chain of lessons 1, 2 and 3 in unit 1 and then lesson 4, which stands alone in its
// unit. The lessons differ in what they hold, so both filled and missing parts of the page are
// checked.
TEST_F(DemoQuizzesPagesApiTest, TheLessonPageGathersItsContentInOrder) {
    signIn();
    const LessonDetail first = settle(api().lesson(1));
    // ASSERT stops the test here if the unit is missing, before the next line dereferences it. The
    // video and the next lesson are guarded in the same way below.
    ASSERT_TRUE(first.unit);
    EXPECT_EQ(first.unit->title, "Light");
    ASSERT_EQ(first.sections.size(), 2);
    EXPECT_EQ(first.sections[0].title, "A");
    EXPECT_EQ(first.sections[0].blocks.size(), 1);
    // A section without blocks stays on the page with an empty list.
    EXPECT_TRUE(first.sections[1].blocks.isEmpty());
    EXPECT_TRUE(first.summary);
    EXPECT_EQ(first.exercisesCount, 2);
    EXPECT_EQ(idsOf(first.quizzes), QList<qint64>{1});
    EXPECT_EQ(first.quizzes[0].questionsCount, 3);
    ASSERT_EQ(first.experiments.size(), 2);
    EXPECT_EQ(first.experiments[0].slug, "prism");
    EXPECT_EQ(first.experiments[1].slug, "snell");
    ASSERT_TRUE(first.video);
    EXPECT_EQ(first.video->provider, VideoProvider::youtube);
    EXPECT_EQ(first.video->thumbnailUrl, "https://img.youtube.com/vi/abc/hqdefault.jpg");
    ASSERT_TRUE(first.next);
    EXPECT_EQ(first.next->id, 2);

    const LessonDetail second = settle(api().lesson(2));
    // A missing video has to show in both places, the absent object and the flag.
    EXPECT_FALSE(second.video);
    EXPECT_FALSE(second.hasVideo);
    EXPECT_FALSE(second.summary); // a mind map is not the summary
    EXPECT_TRUE(second.sections.isEmpty());
    EXPECT_EQ(second.next->id, 3);

    // The last lesson has a plain video address instead of a YouTube id, so no thumbnail can be
    // derived from it.
    const LessonDetail last = settle(api().lesson(3));
    ASSERT_TRUE(last.video);
    EXPECT_EQ(last.video->provider, VideoProvider::url);
    EXPECT_EQ(last.video->videoUrl, "https://v.example/x.mp4");
    EXPECT_EQ(last.video->thumbnailUrl, ""); // present, though empty
    EXPECT_FALSE(last.next);
    EXPECT_FALSE(settle(api().lesson(4)).next); // a single lesson
    EXPECT_EQ(failure(api().lesson(99)).code(), ApiErrorCode::notFound);
}

} // namespace
} // namespace orva::data::test
