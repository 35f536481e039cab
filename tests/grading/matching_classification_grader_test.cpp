/*
 * Checks how matching and classification answers are scored against a payload and an answer key.
 * The tests build small JSON payloads, keys and answers, pass them to the static graders, and
 * compare the score, the marks and the per-item feedback; the revealed key is checked from payload
 * and key alone. Many expectations compare dumped JSON as text, so field order matters as well as
 * content.
 */
#include "grader_test_support.h"
#include "grading/classification_grader.h"
#include "grading/matching_grader.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using orva::grading::test::items;
using orva::grading::test::j;

TEST(MatchingGrader, OneToOneMarksSharedRightsWrong) {
    Json payload = items({{"left", {"A", "B", "C"}}, {"right", {"1", "2", "3"}}});
    // Feedback exists for A and B but not C, so the feedback checks below show which pairs were
    // judged wrong.
    const Json key = j(R"({"pairs":{"A":"1","B":"2","C":"3"},"feedback":{"A":"fa","B":"fb"}})");
    const Json answer = j(R"({"pairs":{"A":"1","B":"1","C":"3"}})");

    // With no "one_to_one" in the payload, right key 1 may be used once. A and B both claim it, so
    // both are wrong, even though A:1 agrees with the key, and only C earns its third.
    GradeResult result = MatchingGrader::grade(payload, key, answer);
    EXPECT_DOUBLE_EQ(result.score, 1.0 / 3);
    EXPECT_EQ(result.marks->dump(), R"({"pairs":{"A":false,"B":false,"C":true}})");
    EXPECT_EQ(MatchingGrader::itemFeedback(payload, key, answer).dump(), R"({"A":"fa","B":"fb"})");

    // With sharing allowed each pair stands alone: A becomes right, B stays wrong, and A's
    // feedback disappears.
    payload["one_to_one"] = false;
    result = MatchingGrader::grade(payload, key, answer);
    EXPECT_DOUBLE_EQ(result.score, 2.0 / 3);
    EXPECT_EQ(result.marks->dump(), R"({"pairs":{"A":true,"B":false,"C":true}})");
    EXPECT_EQ(MatchingGrader::itemFeedback(payload, key, answer).dump(), R"({"B":"fb"})");
}

TEST(MatchingGrader, UnknownKeysAndScoring) {
    const Json payload = items({{"left", {"A", "B", "C"}}, {"right", {"1", "2", "3"}}});
    // Z is not a left item of the payload, so it must not enlarge the divisor: the score below is
    // 2 of 3, not 2 of 4.
    const Json key = j(R"({"pairs":{"A":"1","B":"2","C":"3","Z":"1"},"feedback":{"A":"fa"}})");
    // A paired with an unknown right key counts as no pick, and gets no feedback.
    const Json answer = j(R"({"pairs":{"A":"9","B":"2","C":"3","Q":"1"}})");
    EXPECT_DOUBLE_EQ(MatchingGrader::grade(payload, key, answer).score, 2.0 / 3);
    EXPECT_EQ(MatchingGrader::itemFeedback(payload, key, answer), Json::object());

    // All-or-nothing turns the 2/3 into 0 but leaves the marks per pair.
    Json strict = key;
    strict["scoring"] = "all_or_nothing";
    const GradeResult result = MatchingGrader::grade(payload, strict, answer);
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.marks->dump(), R"({"pairs":{"A":false,"B":true,"C":true}})");

    // Without left items there is nothing to divide by, and the result is the zero grade.
    EXPECT_EQ(MatchingGrader::grade(items({{"right", {"1"}}}), key, answer), GradeResult::zero());
    EXPECT_EQ(MatchingGrader::grade(payload, key, j(R"({"pairs":[]})")).marks->dump(),
              R"({"pairs":{"A":false,"B":false,"C":false}})");
    // The revealed pairs follow the payload's left order, B before C, and A is dropped because its
    // value is a number, not a string.
    EXPECT_EQ(MatchingGrader::revealKey(payload, j(R"({"pairs":{"C":"3","A":1,"B":"2"}})")).dump(),
              R"({"pairs":{"B":"2","C":"3"}})");
}

TEST(ClassificationGrader, ScoresPlacedItems) {
    const Json payload = items({{"item", {"a", "b", "c", "d"}}, {"category", {"X", "Y"}}});
    const Json key =
        j(R"({"map":{"a":"X","b":"Y","c":"X","d":"Z"},"feedback":{"b":"fb","d":"fd","c":"fc"}})");
    // One case per item: a is right, b is misplaced, c is left out, d repeats its key, and e is
    // not in the payload and is ignored.
    const Json answer = j(R"({"map":{"a":"X","b":"X","d":"Z","e":"X"}})");
    const GradeResult result = ClassificationGrader::grade(payload, key, answer);
    // d is keyed into a category the payload does not list: it can never be right.
    EXPECT_DOUBLE_EQ(result.score, 0.25);
    EXPECT_EQ(result.marks->dump(), R"({"items":{"a":true,"b":false,"c":false,"d":false}})");
    // Only b gets feedback: c was never placed, and d's placement equals its key although it is
    // marked wrong.
    EXPECT_EQ(ClassificationGrader::itemFeedback(payload, key, answer).dump(), R"({"b":"fb"})");
    EXPECT_EQ(ClassificationGrader::revealKey(payload, key).dump(),
              R"({"map":{"a":"X","b":"Y","c":"X","d":"Z"}})");

    // Three of four placements agree, d being Y against X, hence 0.75, which all-or-nothing turns
    // into 0.
    const Json good = j(R"({"map":{"a":"X","b":"Y","c":"X","d":"Y"}})");
    const Json keyed = j(R"({"map":{"a":"X","b":"Y","c":"X","d":"X"}})");
    EXPECT_DOUBLE_EQ(ClassificationGrader::grade(payload, keyed, good).score, 0.75);
    Json strict = keyed;
    strict["scoring"] = "all_or_nothing";
    EXPECT_EQ(ClassificationGrader::grade(payload, strict, good).score, 0);
    // An item placed into an undeclared category still gets its feedback.
    EXPECT_EQ(ClassificationGrader::itemFeedback(payload, key, j(R"({"map":{"c":"Q"}})")).dump(),
              R"({"c":"fc"})");
    EXPECT_EQ(ClassificationGrader::grade(items({{"category", {"X"}}}), key, answer),
              GradeResult::zero());
}
