// Checking answers one by one, submitting papers and reading the attempt history on the demo
// backend.
#include "core/run_task.h"
#include "data/demo/demo_attempts.h"
#include "demo_quiz_play_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;
using models::ChoiceAnswer;
using models::GapsAnswer;
using models::NumericAnswer;
using models::OrderAnswer;
using models::PairsAnswer;
using models::QuizAnswer;
using models::SliderAnswer;

// Exercises answer checks, paper submission and attempt history through the api, then compares the
// verdicts with the attempts and question stats left in the store. A check grades one answer and
// records it in the stats; a submission grades the whole paper, stores an attempt and counts the
// answers not already checked. The repeat rule compares papers against the clock, so tests that
// store several attempts have to vary the answers or move the time. Rounding is tested on
// DemoAttempts directly.
class DemoQuizAttemptsTest : public DemoQuizPlayFixture {
protected:
    // Gives null for a question without an entry. The pupil needs some stored stats first, because
    // value() throws when called on a null document.
    Json statsOf(qint64 userId, qint64 questionId) const {
        return stored(DemoStore::userKey("question_stats", userId))
            .value(std::to_string(questionId), Json());
    }
};

// A fixed start in UTC, so the tests can place submissions at exact distances such as 60 and 61
// seconds.
const QDateTime kNine(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);

// The refused checks come first so that the store can be seen to stay empty; the accepted ones
// follow.
TEST_F(DemoQuizAttemptsTest, ChecksFollowThePolicyAndTheQuiz) {
    const qint64 pupil = signIn();
    const QString hidden = QStringLiteral("لا تُكشف الإجابات في هذا الاختبار قبل التسليم.");
    auto error = failure(api().checkQuizAnswer(kLockedQuiz, kLockedQuestion, truth(true)));
    EXPECT_EQ(error.status(), 403);
    EXPECT_EQ(error.message(), hidden);
    EXPECT_EQ(fieldError(failure(api().checkQuizAnswer(kPlayQuiz, 1, truth(true)))),
              "question_id: هذا السؤال لا ينتمي إلى هذا الاختبار.");
    EXPECT_EQ(failure(api().checkQuizAnswer(99, 1, truth(true))).status(), 404);
    EXPECT_EQ(fieldError(failure(api().checkQuizAnswer(kPlayQuiz, 10, NumericAnswer{}))),
              "answer.value: صيغة العدد غير صحيحة.");
    // Question 12 has two items, o1 and o2, so an order naming just one is rejected as malformed
    // instead of being graded as wrong.
    EXPECT_EQ(
        fieldError(failure(api().checkQuizAnswer(kPlayQuiz, 12, OrderAnswer{QStringList{"o1"}}))),
        "answer: صيغة الإجابة غير صالحة.");
    // None of the refused checks above may leave a trace in the stats. It reads the document
    // itself because statsOf needs one to exist.
    EXPECT_TRUE(stored(DemoStore::userKey("question_stats", pupil)).is_null());

    const QuestionVerdict verdict = settle(api().checkQuizAnswer(kPlayQuiz, 8, truth(true)));
    EXPECT_TRUE(verdict.correct);
    ASSERT_TRUE(verdict.reveal);
    EXPECT_EQ(verdict.reveal->key, Json({{"value", true}}));
    EXPECT_EQ(statsOf(pupil, 8).value("attempts", 0), 1);

    // The mistakes set is checked whatever its quiz reveals.
    EXPECT_EQ(failure(api().checkQuestion(kLockedQuestion, truth(false))).message(), hidden);
    // The wrong answer makes the question one of the pupil's mistakes. That is what turns the
    // refusal above into a graded check below.
    settle(api().submitQuiz(kLockedQuiz, paper({submitted(kLockedQuestion, truth(false))})));
    EXPECT_TRUE(settle(api().checkQuestion(kLockedQuestion, truth(true))).correct);
    EXPECT_EQ(failure(api().checkQuestion(999, truth(true))).status(), 404);
}

// The answer as the player holds it is graded; one of a kind its question does not take is
// graded as no answer, whatever its JSON would read as for that question.
TEST_F(DemoQuizAttemptsTest, ChecksGradeTheTypedAnswerOfEachKind) {
    signIn();
    // Each row gives an answer, its grade and how the verdict echoes it. Repeats are dropped
    // before grading: "a", "a" becomes one "a", and o2, o1, o2 becomes o2, o1, which has no item
    // in place and no right neighbour link. For question 11 one pair of four is right, hence 0.25,
    // and the two pairs left unanswered are marked false.
    const struct {
        qint64 question;
        QuizAnswer answer;
        double fraction;
        Json shownAnswer; // the verdict's "answer"
        Json marks;       // null: none
    } cases[] = {
        {6, ChoiceAnswer{{"a", "a"}}, 1.0, {{"selected", {"a"}}}, nullptr},
        {7, ChoiceAnswer{{"a"}}, 0.5, {{"selected", {"a"}}}, nullptr},
        {8, truth(false), 0.0, {{"value", false}}, nullptr},
        // The seed's key holds no list for the gap: nothing it accepts.
        {9,
         GapsAnswer{{{"g1", "x"}}},
         0.0,
         {{"gaps", {{"g1", "x"}}}},
         {{"gaps", {{"g1", false}, {"g2", false}, {"g4", false}, {"g5", false}}}}},
        {11,
         PairsAnswer{{{"l1", "r1"}, {"l2", "r3"}}},
         0.25,
         {{"pairs", {{"l1", "r1"}, {"l2", "r3"}}}},
         {{"pairs", {{"l1", true}, {"l2", false}, {"l3", false}, {"l4", false}}}}},
        {12,
         OrderAnswer{{"o2", "o1", "o2"}},
         0.0,
         {{"order", {"o2", "o1"}}},
         {{"positions", {false, false}}, {"links", {false}}}},
        {17, SliderAnswer{qint64(5)}, 1.0, {{"value", 5}}, {{"snapped", 5.0}, {"delta", 0.0}}},
        // Another kind: its JSON {"value": "5"} would read as the slider's 5.
        {17, NumericAnswer{QStringLiteral("5"), std::nullopt}, 0.0, nullptr, nullptr},
        {9, ChoiceAnswer{{"x"}}, 0.0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toString().toStdString());
        const QuestionVerdict verdict =
            settle(api().checkQuizAnswer(kPlayQuiz, c.question, c.answer));
        EXPECT_DOUBLE_EQ(verdict.scoreFraction, c.fraction);
        // Partial credit is not a correct answer: question 7 earns 0.5 and still counts as wrong.
        EXPECT_EQ(verdict.correct, c.fraction == 1.0);
        // A missing answer is turned into null, so the rows with nullptr expect the verdict to
        // carry no answer at all.
        EXPECT_EQ(verdict.answer.value_or(Json()), c.shownAnswer);
        // The reveal comes with wrong and mismatched answers too, not just with correct ones.
        ASSERT_TRUE(verdict.reveal);
        EXPECT_EQ(verdict.reveal->marks.value_or(Json()), c.marks);
    }
}

TEST_F(DemoQuizAttemptsTest, EntriesRoundAndCountFromFourNines) {
    const struct {
        double score;
        qint64 points;
        double fraction, earned;
        bool correct;
    } cases[] = {
        {0.99995, 1, 1.0, 1.0, true},     {0.9998, 1, 0.9998, 1.0, false},
        {1.0 / 3, 3, 0.3333, 1.0, false}, {0.125, 2, 0.125, 0.25, false},
        {0.0, 5, 0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        const Json entry = DemoAttempts::entryOf(7, nullptr, c.score, c.points);
        EXPECT_DOUBLE_EQ(entry.at("score_fraction").get<double>(), c.fraction);
        EXPECT_DOUBLE_EQ(entry.at("points_earned").get<double>(), c.earned);
        EXPECT_EQ(entry.at("correct"), c.correct);
    }
    // The same figure as the percentage in the submission test: 2.75 points of 14.
    EXPECT_DOUBLE_EQ(DemoAttempts::roundTo(19.642857, 2), 19.64);
    EXPECT_DOUBLE_EQ(DemoAttempts::roundTo(0.285, 2), 0.29); // 28.499999… still rounds up
}

TEST_F(DemoQuizAttemptsTest, SubmissionGradesInPlayOrderAndCountsUncheckedAnswers) {
    const qint64 pupil = signIn();
    // Records question 8 in the stats before the paper is sent; the paper then marks that answer
    // as checked.
    settle(api().checkQuizAnswer(kPlayQuiz, 8, truth(true)));
    const QuizAttemptResult result = settle(api().submitQuiz(
        kPlayQuiz, paper({submitted(8, truth(true), true), submitted(6, ChoiceAnswer{{"b"}}),
                          submitted(11, PairsAnswer{{{"l1", "r1"}, {"l2", "r3"}}}),
                          submitted(6, ChoiceAnswer{{"a"}}), submitted(99, truth(true))})));
    ASSERT_TRUE(result.results);
    QList<qint64> order;
    for (const QuestionVerdict& v : *result.results)
        order.append(v.questionId);
    // Answered questions come first, in the order of their first answer, followed by the
    // unanswered ones in seed order. The unknown question 99 is dropped.
    EXPECT_EQ(order, (QList<qint64>{8, 6, 11, 7, 9, 10, 12, 13, 14, 15, 16, 17}));
    EXPECT_TRUE(result.results->at(1).correct); // the later answer, at the first one's place
    // A quarter of the pairs on a question worth 3 points.
    EXPECT_DOUBLE_EQ(result.results->at(2).pointsEarned, 0.75);
    EXPECT_DOUBLE_EQ(result.results->at(2).scoreFraction, 0.25);
    EXPECT_EQ(result.questionsCount, 12);
    EXPECT_EQ(result.correctCount, 2);
    // Questions 8 and 6 bring 2 points and question 11 brings 0.75. The maximum also counts the
    // nine unanswered questions, which gives 2.75 / 14 = 19.64 percent.
    EXPECT_DOUBLE_EQ(result.score, 2.75);
    EXPECT_DOUBLE_EQ(result.maxScore, 14.0);
    EXPECT_DOUBLE_EQ(result.percent, 19.64);
    EXPECT_FALSE(result.passed);
    // Three different questions were answered: the second answer to 6 and the one to 99 add
    // nothing.
    EXPECT_EQ(storedAttempts(pupil).first().value("answered_count", 0), 3);

    // Checked during the session: counted once, at the check.
    EXPECT_EQ(statsOf(pupil, 8).value("attempts", 0), 1);
    EXPECT_EQ(statsOf(pupil, 6).value("attempts", 0), 1);
    // A partly right answer is stored as not correct. The default is true, so a missing field
    // would fail as well.
    EXPECT_EQ(statsOf(pupil, 11).value("last_correct", true), false);
    EXPECT_TRUE(statsOf(pupil, 7).is_null()); // unanswered

    // A quiz that never reveals gives the score without verdicts, also in its review.
    const QuizAttemptResult never =
        settle(api().submitQuiz(kNeverQuiz, paper({submitted(kNeverQuestion, truth(true))})));
    EXPECT_FALSE(never.results);
    // The number of correct answers is withheld along with the verdicts, while the percentage is
    // still given.
    EXPECT_FALSE(never.correctCount);
    EXPECT_DOUBLE_EQ(never.percent, 100.0);
    const QuizAttemptResult review = settle(api().quizAttempt(never.id));
    EXPECT_FALSE(review.results);
    EXPECT_FALSE(review.questions);
}

TEST_F(DemoQuizAttemptsTest, DurationsAreClamped) {
    const qint64 pupil = signIn();
    // With a time limit, an exam is cut to 660 seconds. Practice mode ignores that limit and is
    // held to one day, 86400 seconds, as is an exam without a limit. Negative values become 0.
    const struct {
        qint64 quiz;
        QuizMode mode;
        qint64 seconds;
        qint64 stored;
    } cases[] = {
        {kPlayQuiz, QuizMode::exam, 5000, 660},
        {kPlayQuiz, QuizMode::practice, 100000, 86400},
        {kPlayQuiz, QuizMode::exam, -5, 0},
        {kLockedQuiz, QuizMode::exam, 100000, 86400}, // no time limit
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row);
        // The clock stands still in this test, so equal answers to the same quiz would return the
        // earlier attempt and the last stored duration would belong to another row.
        const QString option = QString(QChar(u'a' + row++)); // another paper each time
        settle(api().submitQuiz(c.quiz,
                                paper({submitted(6, ChoiceAnswer{{option}})}, c.seconds, c.mode)));
        EXPECT_EQ(storedAttempts(pupil).last().value("duration_seconds", -1), c.stored);
    }
}

TEST_F(DemoQuizAttemptsTest, APaperSentAgainWithinAMinuteIsTheSameAttempt) {
    const qint64 pupil = signIn();
    m_clock.setNow(kNine);
    // The paper includes question 6 without an answer; only the checked flag varies between calls.
    const auto answers = [](bool checked) {
        return QList{submitted(8, truth(true), checked), submitted(6, std::nullopt)};
    };
    const qint64 first = settle(api().submitQuiz(kPlayQuiz, paper(answers(false), 30))).id;
    // Other timing, mode and checked flags are the same paper.
    m_clock.setNow(kNine.addSecs(60));
    // Exactly 60 seconds later still counts as a repeat; the window closes at 61.
    EXPECT_EQ(settle(api().submitQuiz(kPlayQuiz, paper(answers(true), 99, QuizMode::exam))).id,
              first);
    EXPECT_EQ(storedAttempts(pupil).size(), 1);
    // The repeat must not count the answer to question 8 a second time.
    EXPECT_EQ(statsOf(pupil, 8).value("attempts", 0), 1);
    m_clock.setNow(kNine.addSecs(61));
    EXPECT_NE(settle(api().submitQuiz(kPlayQuiz, paper(answers(false)))).id, first);
    EXPECT_EQ(storedAttempts(pupil).size(), 2);
}

TEST_F(DemoQuizAttemptsTest, OverlappingRepeatsStoreOneAttempt) {
    const qint64 pupil = signIn();
    const QList answers{submitted(8, truth(true))};
    core::SharedPromise<void> gate;
    // Writes wait on this gate, which keeps the first submission unfinished while the second one
    // arrives.
    m_prefs.holdWrites = gate.future();
    auto tap = ::orva::test::launch(api().submitQuiz(kPlayQuiz, paper(answers, 10)));
    auto again = ::orva::test::launch(api().submitQuiz(kPlayQuiz, paper(answers, 11)));
    // Carries both calls past the simulated delay; without it they would be waiting for the clock
    // and not for a write.
    m_clock.advance(DemoFrame::latency);
    EXPECT_FALSE(tap->done); // both are waiting on a write
    EXPECT_FALSE(again->done);
    // Cleared before the gate opens, so writes that the resumed calls start afterwards are not
    // held.
    m_prefs.holdWrites.reset();
    gate.setValue();
    // The clock is not moved again: opening the gate alone has to finish both calls.
    ASSERT_TRUE(tap->done && again->done);
    ASSERT_FALSE(tap->error || again->error);
    EXPECT_EQ(tap->value->id, again->value->id);
    EXPECT_EQ(storedAttempts(pupil).size(), 1);
    EXPECT_EQ(statsOf(pupil, 8).value("attempts", 0), 1);
}

TEST_F(DemoQuizAttemptsTest, HistoryPagesNewestFirstWithFilters) {
    const qint64 pupil = signIn();
    Json records = Json::array();
    // Record i is submitted i minutes after nine, so the newest has the highest id. Records 1 to
    // 41 belong to the played quiz, 42 and 43 to quiz 1, and 44 and 45 are daily challenges
    // without a quiz.
    for (int i = 1; i <= 45; ++i) {
        Json record{{"id", i},          {"quiz_id", i <= 40 ? Json(kPlayQuiz) : Json(1)},
                    {"source", "quiz"}, {"mode", "practice"},
                    {"percent", 50},    {"submitted_at", submittedAt(kNine.addSecs(60 * i))}};
        if (i == 41)
            record["quiz_id"] = "4"; // a text of digits names the same quiz
        if (i >= 44) {
            record["source"] = "daily";
            record["quiz_id"] = nullptr;
        }
        if (i == 10)
            record.erase("submitted_at");
        records.push_back(record);
    }
    storeJson(DemoStore::userKey("attempts", pupil), records);
    // Another pupil's attempt, which must stay out of the counts and cannot be opened by its id.
    storeJson(DemoStore::userKey("attempts", pupil + 1), Json::parse(R"([{"id": 99}])"));

    const auto page = [this](qint64 n, std::optional<qint64> quiz = std::nullopt,
                             std::optional<QString> source = std::nullopt) {
        return settle(api().quizAttempts(n, quiz, source));
    };
    const auto first = page(0);
    // Page 0 is served as page 1. With 20 to a page, 45 attempts make three pages, and the first
    // runs from id 45 down to 26.
    EXPECT_EQ(first.meta, (core::PageMeta{1, 3, 20, 45}));
    EXPECT_EQ(first.items.first().id, 45);
    EXPECT_EQ(first.items.at(19).id, 26);
    const auto last = page(3);
    ASSERT_EQ(last.items.size(), 5);
    EXPECT_EQ(last.items.last().id, 10); // no time: last
    // A page past the end is empty rather than an error, and still reports the full total.
    EXPECT_TRUE(page(4).items.isEmpty());
    EXPECT_EQ(page(4).meta.total, 45);

    const auto ofQuiz = page(1, kPlayQuiz);
    EXPECT_EQ(ofQuiz.meta.total, 41);
    EXPECT_EQ(ofQuiz.items.first().id, 41);

    // The stored records carry no title, so the French one below has to be made when the history
    // is read.
    m_locale = QStringLiteral("fr");
    const auto daily = page(1, std::nullopt, QStringLiteral("daily"));
    EXPECT_EQ(idsOf(daily.items), (QList<qint64>{45, 44}));
    EXPECT_EQ(daily.items.first().quizId, std::nullopt);
    EXPECT_EQ(daily.items.first().title, "Défi du jour");
    // Both filters must hold at once, and the daily records have no quiz.
    EXPECT_EQ(page(1, kPlayQuiz, QStringLiteral("daily")).meta.total, 0);

    EXPECT_EQ(failure(api().quizAttempt(99)).status(), 404); // another pupil's
    EXPECT_EQ(settle(api().quizAttempts(1)).meta, (core::PageMeta{1, 3, 20, 45}));
}

TEST_F(DemoQuizAttemptsTest, AReviewServesTheQuestionsUnshuffled) {
    signIn();
    const qint64 id = settle(api().submitQuiz(kPlayQuiz, paper({submitted(8, truth(false))}))).id;
    const QuizAttemptResult review = settle(api().quizAttempt(id));
    ASSERT_TRUE(review.questions && review.results);
    QList<qint64> ids;
    for (const auto& q : *review.questions)
        ids.append(q.id);
    // The answered question leads and the rest follow in seed order, whatever order the paper was
    // served in.
    EXPECT_EQ(ids, (QList<qint64>{8, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17})); // grading order
    // Unanswered questions get a verdict too, so there is one for each of the twelve questions.
    EXPECT_EQ(review.results->size(), 12);
    ASSERT_TRUE(review.results->first().reveal);
    EXPECT_FALSE(review.results->first().correct);
}

} // namespace
} // namespace orva::data::test
