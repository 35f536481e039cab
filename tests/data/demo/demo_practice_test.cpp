// The daily challenge's draw and its one submission a day, and the mistakes practice, on the
// demo backend.
#include "core/util/local_day.h"
#include "data/demo/demo_daily.h"
#include "demo_quiz_play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orva::data::test {
namespace {

using models::ChoiceAnswer;

// Covers the daily challenge at two levels and the mistakes practice through the api. The plain
// tests call DemoDaily::pick on made-up pools, so quotas, ordering and clamps are checked without
// a store. The fixture tests sign a pupil in first, because stored attempts and stats are keyed by
// pupil, and then go through the api or recompute the day's draw from the same frame. Time comes
// from the fixture's clock, which the tests move by hand. The order of steps matters: a draw kept
// for comparison has to be read before attempts are stored.
class DemoPracticeTest : public DemoQuizPlayFixture {
protected:
    // Without a date, a daily submission counts for the current day; the daily test relies on this
    // when it passes {} or leaves the date out.
    PracticeSubmission practice(PracticeSource source, QList<models::SubmittedAnswer> answers,
                                std::optional<QString> date = std::nullopt, qint64 seconds = 20) {
        PracticeSubmission s;
        s.source = source;
        s.answers = std::move(answers);
        s.date = std::move(date);
        s.durationSeconds = seconds;
        return s;
    }
    // Draws for school year 1 straight from DemoDaily and afresh on each call, so a change in the
    // stored attempts shows up in the next result.
    QList<qint64> todaysPick() {
        DemoFrame& frame = api().frame();
        const DemoContext context = frame.context();
        return DemoDaily::ids(context, 1, context.today());
    }
    // Steps back in 86400-second days from the test clock before taking the local date, so the
    // result follows the clock when a test advances it.
    QString dayBefore(int days) const {
        return core::LocalTime::localDateOf(m_clock.now().addSecs(-86400 * days));
    }
};

// Ids run on across the groups: poolOf(5, 5, 5) gives hard 1 to 5, easy 6 to 10 and medium 11 to
// 15. With hard first, a pick that merely kept the pool's order would fail the easy, medium, hard
// comparison.
QList<DemoDaily::PoolEntry> poolOf(int easy, int medium, int hard, qint64 firstId = 1) {
    QList<DemoDaily::PoolEntry> pool;
    qint64 id = firstId;
    for (const auto& [difficulty, count] :
         {std::pair{"hard", hard}, std::pair{"easy", easy}, std::pair{"medium", medium}})
        for (int i = 0; i < count; ++i)
            pool.append({QString::fromLatin1(difficulty), id++});
    return pool;
}

// The result follows the order of ids, not of the pool. An id the pool lacks adds nothing, so a
// stray pick shows up as a shorter list.
QList<QString> difficultiesOf(const QList<qint64>& ids, const QList<DemoDaily::PoolEntry>& pool) {
    QList<QString> out;
    for (const qint64 id : ids)
        for (const auto& entry : pool)
            if (entry.id == id)
                out.append(DemoDaily::diff(entry));
    return out;
}

TEST(DemoDailyPickTest, QuotasOrderAndClamps) {
    const QList<DemoDaily::PoolEntry> pool = poolOf(30, 30, 30);
    // n: easy, medium, hard
    const int quotas[21][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {2, 2, 1},
                               {3, 2, 1}, {3, 3, 1}, {4, 3, 1}, {4, 4, 1}, {4, 4, 2}, {5, 4, 2},
                               {5, 5, 2}, {6, 5, 2}, {6, 6, 2}, {6, 6, 3}, {7, 6, 3}, {7, 7, 3},
                               {8, 7, 3}, {8, 8, 3}, {8, 8, 4}};
    // Row n of the table adds up to n: row 5 is 2 easy, 2 medium and 1 hard. Row 0 is filler that
    // keeps the index equal to n.
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const QList<qint64> ids = DemoDaily::pick("2026-03-10", n, pool, {}, 7);
        // For n = 6 the row 3, 2, 1 unrolls to three easy, two medium and one hard, so one list
        // comparison checks both the counts and the order.
        QList<QString> expected;
        for (int d = 0; d < 3; ++d)
            for (int k = 0; k < quotas[n][d]; ++k)
                expected.append(QStringList{"easy", "medium", "hard"}.at(d));
        EXPECT_EQ(difficultiesOf(ids, pool), expected);
        // A question drawn twice would still pass the comparison of difficulties; the set catches
        // it.
        EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), n);
    }
    // The requested size is held between 1 and 20, even though the pool of 90 could serve the 50
    // asked for below.
    EXPECT_EQ(DemoDaily::pick("d", 0, pool, {}, 7).size(), 1);
    EXPECT_EQ(DemoDaily::pick("d", -3, pool, {}, 7).size(), 1);
    EXPECT_EQ(DemoDaily::pick("d", 50, pool, {}, 7).size(), 20);

    // The same pupil and day always draw the same; another day or pupil draws anew.
    const auto drawn = DemoDaily::pick("2026-03-10", 5, pool, {}, 7);
    EXPECT_EQ(DemoDaily::pick("2026-03-10", 5, pool, {}, 7), drawn);
    EXPECT_NE(DemoDaily::pick("2026-03-11", 5, pool, {}, 7), drawn);
    EXPECT_NE(DemoDaily::pick("2026-03-10", 5, pool, {}, 8), drawn);

    // A seed text whose CRC is 0 ("daily:1:beYQ1R") draws as the fallback seed does.
    EXPECT_EQ(DemoDaily::pick("beYQ1R", 9, pool, {}, 1), DemoDaily::pick("b4e0Rp", 9, pool, {}, 1));
    // The control for the line above: a text one character away draws differently, so the equality
    // does not come from the day being ignored.
    EXPECT_NE(DemoDaily::pick("beYQ1R", 9, pool, {}, 1), DemoDaily::pick("beYQ1S", 9, pool, {}, 1));
}

TEST(DemoDailyPickTest, MissingDifficultiesAndRecentQuestionsComeFromTheRest) {
    // No hard questions: the hard place goes to a leftover; still easy before medium.
    const QList<DemoDaily::PoolEntry> soft = poolOf(4, 4, 0);
    // Five places split into 2 easy, 2 medium and 1 hard. Either remaining group may fill the hard
    // place, so the test checks the order rather than exact counts.
    const QList<QString> got = difficultiesOf(DemoDaily::pick("d", 5, soft, {}, 1), soft);
    ASSERT_EQ(got.size(), 5);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end())); // "easy" < "medium"

    // Recent questions only once every fresh one is used.
    const QList<DemoDaily::PoolEntry> pool = poolOf(5, 5, 5);
    QSet<qint64> recent;
    for (qint64 id = 1; id <= 12; ++id)
        recent.insert(id);
    // Ids 13 to 15 are the fresh ones, and they are all medium. All three are taken although the
    // medium quota for five is 2, and two recent questions fill the remaining places.
    const QList<qint64> ids = DemoDaily::pick("d", 5, pool, recent, 1);
    int fresh = 0;
    for (const qint64 id : ids)
        fresh += !recent.contains(id);
    EXPECT_EQ(fresh, 3);
    // A pool smaller than the requested size is served whole, without repeats to reach 20.
    EXPECT_EQ(DemoDaily::pick("d", 20, poolOf(1, 1, 1), {}, 1).size(), 3);
}

// One pupil's day in sequence: no year, open challenge, submission, repeat, refusal, then
// yesterday's paper. The later steps depend on the attempts stored by the earlier ones.
TEST_F(DemoPracticeTest, DailyChallengeIsFixedForTheDayAndTakenOnce) {
    signIn();
    EXPECT_EQ(settle(api().dailyChallenge()).status, models::DailyStatus::noYear);
    EXPECT_EQ(failure(api().submitPractice(practice(PracticeSource::daily, {}))).message(),
              "اختر سنتك الدراسية أولًا للمشاركة في التحدي اليومي.");
    // The date is checked first.
    EXPECT_EQ(fieldError(
                  failure(api().submitPractice(practice(PracticeSource::daily, {}, dayBefore(2))))),
              "date: تاريخ التحدي غير صالح.");
    const qint64 pupil = signInWithYear();

    const DailyChallenge open = settle(api().dailyChallenge());
    EXPECT_EQ(open.status, models::DailyStatus::available);
    EXPECT_EQ(open.questionsCount, 5); // no size setting
    EXPECT_EQ(open.timeLimitSeconds, 300);
    ASSERT_TRUE(open.questions);
    // Compares lists, not sets: the challenge must serve its questions in the order they were
    // drawn.
    EXPECT_EQ(idsOf(*open.questions), todaysPick());
    EXPECT_TRUE(open.questions->first().origin);
    EXPECT_FALSE(todaysPick().contains(kNeverQuestion));
    EXPECT_EQ(idsOf(*settle(api().dailyChallenge()).questions), idsOf(*open.questions));
    // Kept from before the submission, to show below that the attempt it stores does not count as
    // a recent challenge for its own day.
    const QList<qint64> pick = todaysPick();

    EXPECT_EQ(fieldError(
                  failure(api().submitPractice(practice(PracticeSource::daily, {}, dayBefore(2))))),
              "date: تاريخ التحدي غير صالح.");
    // One answer out of five is enough to submit; the result still reports five questions.
    const QList answers{submitted(pick.first(), truth(true))};
    const QuizAttemptResult done =
        settle(api().submitPractice(practice(PracticeSource::daily, answers, {}, 1000)));
    EXPECT_EQ(done.source, "daily");
    EXPECT_EQ(done.questionsCount, 5);
    // The 1000 seconds sent are cut to 360, which is 60 above the challenge's limit of 300.
    EXPECT_EQ(storedAttempts(pupil).last().value("duration_seconds", 0), 360);
    // The expected day is the clock's time plus one hour, worked out here without the LocalTime
    // helper that dayBefore uses.
    EXPECT_EQ(storedAttempts(pupil).last().value("challenge_date", ""),
              m_clock.now().addSecs(3600).toString("yyyy-MM-dd").toStdString());
    EXPECT_EQ(todaysPick(), pick); // the day's own submission changes nothing

    const DailyChallenge after = settle(api().dailyChallenge());
    EXPECT_EQ(after.status, models::DailyStatus::done);
    EXPECT_FALSE(after.questions);
    ASSERT_TRUE(after.result);
    EXPECT_EQ(after.result->attemptId, done.id);
    EXPECT_EQ(after.timeLimitSeconds, 300);

    // The same paper answers the stored attempt; another one is refused; a day's gone.
    m_clock.advance(std::chrono::minutes(5));
    // Five minutes is well past the one-minute repeat window of a mistakes paper, and the duration
    // differs too (20 against 1000). For a daily paper, equal answers on the same day are enough
    // to get the stored attempt back.
    EXPECT_EQ(settle(api().submitPractice(practice(PracticeSource::daily, answers))).id, done.id);
    EXPECT_EQ(failure(api().submitPractice(practice(PracticeSource::daily, {}))).message(),
              "لقد أنجزت تحدي اليوم. عُد غدًا لتحدٍّ جديد.");
    EXPECT_EQ(storedAttempts(pupil).size(), 1);

    // Yesterday's challenge is still open just after midnight; its duration is never negative.
    const QString yesterday = dayBefore(1);
    const QuizAttemptResult late =
        settle(api().submitPractice(practice(PracticeSource::daily, {}, yesterday, -4)));
    EXPECT_NE(late.id, done.id);
    // The default of -1 makes a missing field fail instead of passing as 0.
    EXPECT_EQ(storedAttempts(pupil).last().value("duration_seconds", -1), 0);
    EXPECT_EQ(storedAttempts(pupil).last().value("challenge_date", ""), yesterday.toStdString());
}

TEST_F(DemoPracticeTest, TheLastSevenDaysChallengesComeLast) {
    const qint64 pupil = signInWithYear();
    // Read before any attempt is stored; this is the draw to which the day must return once the
    // old challenge no longer counts.
    const QList<qint64> fresh = todaysPick();
    // Every question of the year's pool but two, met seven days ago.
    Json answers = Json::array();
    // Holds the same ids as answers, for counting below. Questions 6 and 8 stay out of both and
    // are the only fresh ones in the pool.
    QSet<qint64> met;
    for (const SeedQuiz& quiz : seed().quizzes())
        for (const SeedQuestion& question : quiz.questions)
            if (quiz.schoolYearId == 1 && question.id != 6 && question.id != 8) {
                answers.push_back(Json{{"question_id", question.id}});
                met.insert(question.id);
            }
    // Replaces the pupil's whole attempt list, so the second call moves the one challenge back a
    // day instead of adding another.
    const auto storeDaily = [&](int daysBack) {
        storeJson(DemoStore::userKey("attempts", pupil),
                  Json::array({Json{{"id", 1},
                                    {"source", "daily"},
                                    {"challenge_date", core::toStdString(dayBefore(daysBack))},
                                    {"answers", answers}}}));
    };
    storeDaily(7);
    const QList<qint64> pick = todaysPick();
    ASSERT_EQ(pick.size(), 5);
    int unmet = 0;
    for (const qint64 id : pick)
        unmet += !met.contains(id);
    // Both fresh questions, 6 and 8, must be in the draw; the other three places fall to questions
    // met seven days ago.
    EXPECT_EQ(unmet, 2);
    storeDaily(8);
    // At eight days the challenge has left the window. The same pupil and day then give exactly
    // the first draw again.
    EXPECT_EQ(todaysPick(), fresh);
}

TEST_F(DemoPracticeTest, MistakesNewestFirstWithinLimitsAndUnit) {
    const qint64 pupil = signIn();
    // Question 1 is of unit 1; 6, 7, 8 and 19 of unit 3 (19 never reveals).
    storeJson(DemoStore::userKey("question_stats", pupil), Json::parse(R"({
      "6": {"last_correct": false, "last_answered_at": "2026-03-01T10:00:00Z"},
      "7": {"last_correct": false, "last_answered_at": "2026-03-01T10:00:00Z"},
      "8": {"last_correct": false},
      "1": {"last_correct": false, "last_answered_at": "2026-03-02T10:00:00Z"},
      "9": {"last_correct": true, "last_answered_at": "2026-03-05T10:00:00Z"},
      "10": {"last_correct": null},
      "19": {"last_correct": false, "last_answered_at": "2026-03-09T10:00:00Z"},
      "x": {"last_correct": false}, "999": {"last_correct": false}})"));
    const MistakesSet all = settle(api().mistakes());
    // Question 1 has the latest time. Questions 7 and 6 share a time, so the higher id goes first,
    // and 8 has no time and goes last. Left out are 9 (last correct), 10 (null), 19 and the keys
    // "x" and 999, which name no question.
    EXPECT_EQ(idsOf(all.questions), (QList<qint64>{1, 7, 6, 8}));
    EXPECT_EQ(all.totalCount, 4);
    EXPECT_EQ(all.title, "مراجعة الأخطاء");
    ASSERT_TRUE(all.questions.first().origin);

    // A limit of 0 still serves one question. The total is counted after the unit filter but
    // before the limit, so it stays 4 when 1 or 2 are served.
    const struct {
        std::optional<qint64> unit;
        qint64 limit;
        QList<qint64> ids;
        qint64 total;
    } cases[] = {
        {std::nullopt, 0, {1}, 4},
        {std::nullopt, 2, {1, 7}, 4},
        {3, 10, {7, 6, 8}, 3},
        {1, 100, {1}, 1},
        {2, 10, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const MistakesSet set = settle(api().mistakes(c.unit, c.limit));
        EXPECT_EQ(idsOf(set.questions), c.ids);
        EXPECT_EQ(set.totalCount, c.total);
    }

    // The subject is set through a free function, not on the api object, so the calls from here on
    // run with subject 2. Both the title and the set change with it.
    core::setCurrentSubjectId(2);
    const MistakesSet other = settle(api().mistakes());
    EXPECT_EQ(other.title, "أخطائي");
    EXPECT_TRUE(other.questions.isEmpty());
    const DailyChallenge placeholder = settle(api().dailyChallenge());
    EXPECT_EQ(placeholder.status, models::DailyStatus::noYear);
    EXPECT_FALSE(placeholder.questions);
}

TEST_F(DemoPracticeTest, MistakesSubmissionTakesKnownQuestionsOnce) {
    const qint64 pupil = signIn();
    storeJson(DemoStore::userKey("question_stats", pupil), Json::parse(R"({
      "8": {"attempts": 1, "last_correct": false},
      "6": {"attempts": 1, "last_correct": true},
      "19": {"attempts": 1, "last_correct": false}})"));
    const auto submit = [this](QList<models::SubmittedAnswer> answers) {
        return api().submitPractice(practice(PracticeSource::mistakes, std::move(answers)));
    };
    // Question 19 has stats but is not accepted, 7 has no stats yet and 999 does not exist. With
    // nothing left to grade, the submission fails instead of storing an empty attempt.
    EXPECT_EQ(fieldError(failure(submit({submitted(19, truth(true)), submitted(7, truth(true)),
                                         submitted(999, truth(true))}))),
              "answers: لا توجد أسئلة صالحة للتصحيح.");
    const QList answers{submitted(8, truth(true)), submitted(999, truth(true)),
                        submitted(8, truth(false)), submitted(7, truth(true)),
                        submitted(6, ChoiceAnswer{{"b"}})};
    const QuizAttemptResult result = settle(submit(answers));
    ASSERT_TRUE(result.results);
    QList<qint64> graded;
    for (const auto& verdict : *result.results)
        graded.append(verdict.questionId);
    // 999 and 7 are dropped without an error. Question 6 is graded although its last answer was
    // correct: having been answered before is what counts. Question 8 keeps the place of its first
    // answer.
    EXPECT_EQ(graded, (QList<qint64>{8, 6}));
    EXPECT_FALSE(result.results->first().correct); // the later answer to 8 stands
    EXPECT_EQ(result.title, "مراجعة الأخطاء");
    EXPECT_EQ(result.quizId, std::nullopt);

    m_clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(settle(submit(answers)).id, result.id);
    m_clock.advance(std::chrono::seconds(31));
    // This is 61 seconds after the first submission but 31 after the repeat, so the window runs
    // from the stored attempt and a repeat does not extend it.
    EXPECT_NE(settle(submit(answers)).id, result.id);
    EXPECT_EQ(storedAttempts(pupil).size(), 2);
}

} // namespace
} // namespace orva::data::test
