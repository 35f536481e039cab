// Verdicts, attempts and the practice papers.
#include "models/practice_set.h"
#include "models/quiz_attempt.h"
#include "models/quiz_verdict.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {} // namespace

TEST(QuizResults, VerdictCorrectFallback) {
    struct Case {
        const char* json;
        bool correct;
    };
    // A usable correct value decides alone, even against a full score: false and "yes" both read
    // as false, and 1 reads as true. When it is missing, null or a list, the score fraction
    // decides: 0.9999 is enough and 0.9998 is not, which leaves room for rounding just below 1.
    for (const Case& c :
         {Case{R"({"score_fraction": 0.99995})", true}, Case{R"({"score_fraction": 0.9999})", true},
          Case{R"({"score_fraction": 0.9998})", false}, Case{R"({"score_fraction": "1"})", true},
          Case{R"({"correct": false, "score_fraction": 1})", false},
          Case{R"({"correct": null, "score_fraction": 1})", true},
          Case{R"({"correct": [], "score_fraction": 1})", true},
          Case{R"({"correct": "yes", "score_fraction": 1})", false},
          Case{R"({"correct": 1})", true}, Case{R"({})", false}})
        EXPECT_EQ(QuestionVerdict::fromJson(Json::parse(c.json)).correct, c.correct) << c.json;

    // An empty verdict still has a weight of 1 point, while its score starts at 0.
    const auto bare = QuestionVerdict::fromJson(Json::parse("{}"));
    EXPECT_EQ(bare.points, 1);
    EXPECT_EQ(bare.scoreFraction, 0.0);
    EXPECT_EQ(bare.type, QuestionType::unknown);
}

TEST(QuizResults, VerdictAnswerAndReveal) {
    // An answer must be a JSON object. A bare list is discarded even though ordering answers hold
    // a list, so there is nothing left to parse.
    const auto listAnswer =
        QuestionVerdict::fromJson(Json::parse(R"({"type": "ordering", "answer": ["a", "b"]})"));
    EXPECT_FALSE(listAnswer.answer);
    EXPECT_FALSE(listAnswer.parsedAnswer());

    Json source =
        Json::parse(R"({"question_id": 4, "type": "matching", "points": 2, "points_earned": 1.5,
        "answer": {"pairs": {"l1": "r1"}},
        "reveal": {"key": {"pairs": {"l1": "r2"}}, "marks": [1], "item_feedback": {"l1": null, "l2": 3},
                   "explanation": "لأن"}})");
    const auto v = QuestionVerdict::fromJson(source);
    source["answer"]["pairs"]["l1"] = "changed"; // the verdict holds its own copy
    // The raw answer is interpreted on request, using the verdict's own type: matching leads to
    // PairsAnswer.
    const auto parsed = v.parsedAnswer();
    ASSERT_TRUE(parsed);
    // get_if returns null when another kind is held, so the check below fails cleanly instead of
    // throwing.
    const auto* pairs = std::get_if<PairsAnswer>(&*parsed);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->pairs.value(QStringLiteral("l1")), QStringLiteral("r1"));
    EXPECT_EQ(v.pointsEarned, 1.5);
    ASSERT_TRUE(v.reveal);
    EXPECT_EQ(v.reveal->key.dump(), R"({"pairs":{"l1":"r2"}})");
    // Marks sent as a list are dropped, since an object is expected.
    EXPECT_FALSE(v.reveal->marks);
    // The null entry for l1 disappears, and the number 3 for l2 is turned into text.
    EXPECT_EQ(v.reveal->itemFeedback.size(), 1);
    EXPECT_EQ(v.reveal->itemFeedback.value(QStringLiteral("l2")), QStringLiteral("3"));
    EXPECT_EQ(v.reveal->explanation, QStringLiteral("لأن"));

    // A key that is not an object becomes an empty object, so it can be read without a null check.
    const auto noKey = QuestionReveal::fromJson(Json::parse(R"({"key": "x"})"));
    EXPECT_TRUE(noKey.key.is_object());
    EXPECT_TRUE(noKey.key.empty());
    // An answer that does not fit the type reads as none.
    EXPECT_FALSE(
        QuestionVerdict::fromJson(Json::parse(R"({"type": "short_answer", "answer": {"text": 1}})"))
            .parsedAnswer());
}

TEST(QuizResults, AttemptRowsAndResults) {
    const auto row =
        QuizAttemptSummary::fromJson(Json::parse(R"({"id": 9, "submitted_at": "yesterday"})"));
    // An unreadable date becomes the epoch in UTC, so submittedAt holds a valid time even then.
    EXPECT_EQ(row.submittedAt, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(row.source, QStringLiteral("quiz"));
    EXPECT_EQ(row.mode, QStringLiteral("practice"));
    EXPECT_EQ(row.quizId, std::nullopt);

    // An object in place of the results list, or null questions, leaves the optional empty. That
    // is distinct from the empty list checked further down, which means the list was sent with no
    // entries.
    const auto noResults =
        QuizAttemptResult::fromJson(Json::parse(R"({"results": {"a": 1}, "questions": null})"));
    EXPECT_FALSE(noResults.results);
    EXPECT_FALSE(noResults.questions);
    EXPECT_EQ(noResults.passPercent, 50);
    EXPECT_EQ(noResults.correctCount, std::nullopt);

    const auto full = QuizAttemptResult::fromJson(Json::parse(
        R"({"id": 3, "quiz_id": 40, "source": "daily", "mode": "exam", "percent": 75, "passed": true,
            "submitted_at": "2025-01-09T08:05:00+01:00", "correct_count": 3, "questions_count": 4,
            "results": [{"question_id": 1, "correct": true}, 5], "questions": []})"));
    // The offset is applied on reading: 08:05 at +01:00 is 07:05 UTC.
    EXPECT_EQ(full.submittedAt, QDateTime(QDate(2025, 1, 9), QTime(7, 5), Qt::UTC));
    EXPECT_EQ(full.source, QStringLiteral("daily"));
    ASSERT_TRUE(full.results);
    // The stray 5 is skipped, leaving one verdict.
    ASSERT_EQ(full.results->size(), 1);
    EXPECT_TRUE(full.results->first().correct);
    ASSERT_TRUE(full.questions);
    EXPECT_TRUE(full.questions->isEmpty());
    // A full result can be used as a summary row; the integer 75 is held as a floating-point
    // percentage.
    const QuizAttemptSummary& asRow = full;
    EXPECT_EQ(asRow.percent, 75.0);
}

TEST(QuizResults, DailyAndMistakes) {
    struct Case {
        const char* wireText;
        DailyStatus status;
    };
    // Matching is exact, so "NO_YEAR" is not recognised. The text "unknown" and a missing status
    // give the same fallback.
    for (const Case& c :
         {Case{"available", DailyStatus::available}, Case{"done", DailyStatus::done},
          Case{"no_year", DailyStatus::noYear}, Case{"NO_YEAR", DailyStatus::unknown},
          Case{"unknown", DailyStatus::unknown}})
        EXPECT_EQ(dailyStatusFromWire(QString::fromLatin1(c.wireText)), c.status) << c.wireText;
    EXPECT_EQ(dailyStatusFromWire(std::nullopt), DailyStatus::unknown);
    EXPECT_EQ(wire(DailyStatus::noYear), QStringLiteral("no_year"));

    // A limit of 0 reads as no limit, and passed accepts the text "true", which a true/false
    // answer does not.
    const auto state = DailyChallengeState::fromJson(
        Json::parse(R"({"date": "2025-01-09", "status": "done", "time_limit_seconds": 0,
                  "result": {"attempt_id": 8, "percent": 60.5, "passed": "true"}})"));
    EXPECT_EQ(state.timeLimitSeconds, std::nullopt);
    ASSERT_TRUE(state.result);
    EXPECT_EQ(state.result->attemptId, 8);
    EXPECT_TRUE(state.result->passed);

    // Absent questions and an empty list stay distinguishable, so callers must check the optional
    // before the size.
    EXPECT_FALSE(DailyChallenge::fromJson(Json::parse(R"({"status": "available"})")).questions);
    const auto empty = DailyChallenge::fromJson(Json::parse(R"({"questions": []})"));
    ASSERT_TRUE(empty.questions);
    EXPECT_TRUE(empty.questions->isEmpty());

    const auto mistakes = MistakesSet::fromJson(Json::parse(
        R"({"title": "أخطائي", "questions": [{"id": 1, "origin": {"quiz_title": "q"}}, {}, {}, {}, "x"]})"));
    // Without total_count the parsed questions are counted: the one with an id and three empty
    // objects make 4, and the text "x" is skipped.
    EXPECT_EQ(mistakes.totalCount, 4);
    ASSERT_TRUE(mistakes.questions[0].origin);
    EXPECT_EQ(mistakes.questions[0].origin->quizTitle, QStringLiteral("q"));
    // A total that was sent wins over the list length, so 12 stands although only one question is
    // included.
    EXPECT_EQ(
        MistakesSet::fromJson(Json::parse(R"({"total_count": 12, "questions": [{}]})")).totalCount,
        12);
}
