/*
 * Checks how choice, true/false and ordering answers are scored, which feedback a learner gets and
 * what the revealed key shows. The graders take the payload, the key and the answer as JSON and
 * keep no state between calls. Choice and ordering first reduce key and answer to known, distinct
 * item keys, so stray or repeated keys do not shift a score. Several checks compare dumped text,
 * which makes the order of keys and list entries part of the expected result.
 */
#include "grader_test_support.h"
#include "grading/choice_grader.h"
#include "grading/ordering_grader.h"
#include "grading/true_false_grader.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using orva::grading::test::items;
using orva::grading::test::j;

// The score is the share of correct options hit minus the share of wrong options picked. The "z"
// in the key names no option, so two options are correct and two are wrong. For ["a","b","c"] that
// gives 2/2 - 1/2 = 0.5, and for ["a","c"] 1/2 - 1/2 = 0. The unknown "x" costs nothing, the
// repeated "b" counts once, and a bare text instead of a list scores 0.
TEST(ChoiceGrader, MultiplePickScoresHitsMinusPenalty) {
    const Json payload = items({{"option", {"a", "b", "c", "d"}}});
    const Json key = j(R"({"correct": ["a", "b", "z"]})");
    struct Case {
        const char* selected;
        double score;
    };
    const Case cases[] = {
        {R"(["a"])", 0.5},
        {R"(["a","b"])", 1},
        {R"(["a","c"])", 0},
        {R"(["a","b","c"])", 0.5},
        {R"(["a","b","c","d"])", 0},
        {R"(["a","x"])", 0.5},
        {R"([])", 0},
        {R"("a")", 0},
        {R"(["b","b","a"])", 1},
    };
    for (const Case& c : cases) {
        const GradeResult result =
            ChoiceGrader::grade(payload, key, Json{{"selected", j(c.selected)}}, true);
        EXPECT_DOUBLE_EQ(result.score, c.score) << c.selected;
        // Choice results carry no per-item marks, unlike those of the ordering grader.
        EXPECT_FALSE(result.marks);
    }
}

TEST(ChoiceGrader, ScoringSwitchesAndSinglePick) {
    const Json payload = items({{"option", {"a", "b", "c", "d"}}});
    // Every option correct: no penalty exists.
    EXPECT_DOUBLE_EQ(ChoiceGrader::grade(payload, j(R"({"correct":["a","b","c","d"]})"),
                                         j(R"({"selected":["a","c"]})"), true)
                         .score,
                     0.5);
    // Under this switch the half score for "a" alone becomes 0, while the order of the picks stays
    // irrelevant.
    const Json strict = j(R"({"correct":["a","b"],"scoring":"all_or_nothing"})");
    EXPECT_EQ(ChoiceGrader::grade(payload, strict, j(R"({"selected":["a"]})"), true).score, 0);
    EXPECT_EQ(ChoiceGrader::grade(payload, strict, j(R"({"selected":["b","a"]})"), true).score, 1);
    // A key naming no option gives nothing.
    EXPECT_EQ(
        ChoiceGrader::grade(payload, j(R"({"correct":["z"]})"), j(R"({"selected":["a"]})"), true),
        GradeResult::zero());

    // With the last argument false, one pick is expected and either correct option earns the full
    // point. Two different options score 0 even if both are correct. Repeats and unknown keys are
    // removed first, so ["a","a"] and ["q","a"] each leave one valid pick.
    const Json single = j(R"({"correct":["a","b"],"scoring":"partial"})");
    const struct {
        const char* selected;
        double score;
    } picks[] = {{R"(["b"])", 1},
                 {R"(["a","b"])", 0},
                 {R"(["a","a"])", 1},
                 {R"(["c"])", 0},
                 {R"(["q","a"])", 1}};
    for (const auto& p : picks)
        EXPECT_EQ(
            ChoiceGrader::grade(payload, single, Json{{"selected", j(p.selected)}}, false).score,
            p.score)
            << p.selected;
}

TEST(ChoiceGrader, FeedbackAndReveal) {
    const Json payload = items({{"option", {"a", "b", "c", "d"}}});
    const Json key = j(R"({"correct":["b","z","a"],
                           "feedback":{"a":"fa","c":"fc","d":"fd","x":"fx"}})");
    // Feedback covers wrong picks in the order they were selected: d comes before c, a is left out
    // because it is correct, and x because it is no option.
    EXPECT_EQ(
        ChoiceGrader::itemFeedback(payload, key, j(R"({"selected":["d","x","a","c"]})")).dump(),
        R"({"d":"fd","c":"fc"})");
    // A key without feedback yields an empty object, not null.
    EXPECT_EQ(
        ChoiceGrader::itemFeedback(payload, j(R"({"correct":["a"]})"), j(R"({"selected":["c"]})")),
        Json::object());
    // The reveal drops "z" but keeps the key's own order, b before a.
    EXPECT_EQ(ChoiceGrader::revealKey(payload, key).dump(), R"({"correct":["b","a"]})");
}

// Text such as "false" is not converted, neither in the answer nor in the key.
TEST(TrueFalseGrader, NeedsTwoEqualBooleans) {
    const Json key = j(R"({"value":false,"feedback":{"true":"It sinks.","false":"no"}})");
    EXPECT_EQ(TrueFalseGrader::grade(key, j(R"({"value":false})")).score, 1);
    EXPECT_EQ(TrueFalseGrader::grade(key, j(R"({"value":true})")).score, 0);
    EXPECT_EQ(TrueFalseGrader::grade(key, j(R"({"value":"false"})")).score, 0);
    // Feedback is looked up by the value the learner chose, and a right answer gets none even
    // though the key holds a text for it.
    EXPECT_EQ(TrueFalseGrader::itemFeedback(key, j(R"({"value":true})")).dump(),
              R"({"true":"It sinks."})");
    EXPECT_EQ(TrueFalseGrader::itemFeedback(key, j(R"({"value":false})")), Json::object());
    EXPECT_EQ(TrueFalseGrader::revealKey(key).dump(), R"({"value":false})");

    const Json textKey = j(R"({"value":"true"})");
    EXPECT_EQ(TrueFalseGrader::grade(textKey, j(R"({"value":true})")).score, 0);
    // A key value that is no boolean is revealed as null, not as the raw text.
    EXPECT_EQ(TrueFalseGrader::revealKey(textKey).dump(), R"({"value":null})");
}

// Links are directed pairs of neighbours, and the divisor comes from the key: four items make
// three links. For b,c,d,a the pairs b-c and c-d are right and d-a is not, giving 2/3 although no
// item stands in its own position. A short answer a,b earns 1/3. In a,x,a,b the unknown x and the
// second a go first, leaving a,b.
TEST(OrderingGrader, CountsRightNeighbourLinks) {
    const Json payload = items({{"item", {"a", "b", "c", "d"}}});
    const Json key = j(R"({"order":["a","b","c","d"]})");
    struct Case {
        const char* order;
        double score;
        const char* marks;
    };
    const Case cases[] = {
        {R"(["b","c","d","a"])", 2.0 / 3,
         R"({"positions":[false,false,false,false],"links":[true,true,false]})"},
        {R"(["a","b","c","d"])", 1,
         R"({"positions":[true,true,true,true],"links":[true,true,true]})"},
        {R"(["d","c","b","a"])", 0,
         R"({"positions":[false,false,false,false],"links":[false,false,false]})"},
        {R"(["a","b"])", 1.0 / 3, R"({"positions":[true,true],"links":[true]})"},
        {R"(["a","x","a","b"])", 1.0 / 3, R"({"positions":[true,true],"links":[true]})"},
        {R"({})", 0, R"({"positions":[],"links":[]})"},
    };
    for (const Case& c : cases) {
        const GradeResult result = OrderingGrader::grade(payload, key, Json{{"order", j(c.order)}});
        EXPECT_DOUBLE_EQ(result.score, c.score) << c.order;
        ASSERT_TRUE(result.marks) << c.order;
        EXPECT_EQ(result.marks->dump(), c.marks) << c.order;
    }
}

TEST(OrderingGrader, KeyMustOrderEveryItem) {
    const Json payload = items({{"item", {"a", "b", "c", "d"}}});
    const Json partialKey = j(R"({"order":["a","b","c"]})");
    // The answer is in full order, but a key that leaves out d cannot grade it. The reveal below
    // still shows the three items it has.
    EXPECT_EQ(OrderingGrader::grade(payload, partialKey, j(R"({"order":["a","b","c","d"]})")),
              GradeResult::zero());
    EXPECT_EQ(OrderingGrader::revealKey(payload, partialKey).dump(), R"({"order":["a","b","c"]})");
    // One item has no neighbour, so there is no link to score.
    EXPECT_EQ(OrderingGrader::grade(items({{"item", {"a"}}}), j(R"({"order":["a"]})"),
                                    j(R"({"order":["a"]})")),
              GradeResult::zero());

    const Json strict = j(R"({"order":["a","b","c","d"],"scoring":"all_or_nothing"})");
    // Two of three links are right here, which would be 2/3 without the switch.
    EXPECT_EQ(OrderingGrader::grade(payload, strict, j(R"({"order":["a","b","c"]})")).score, 0);
    EXPECT_EQ(OrderingGrader::grade(payload, strict, j(R"({"order":["a","b","c","d"]})")).score, 1);
}
