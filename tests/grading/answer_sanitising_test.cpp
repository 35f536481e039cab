/*
 * Checks the rules that decide whether a learner's answer counts as given, whether it fills the
 * whole question, and what is passed on for submission. Questions and answers are built from JSON
 * through the model readers, so a case covers reading as well as judging. Answered and complete
 * are separate verdicts: a partly filled gap text or matching is answered but not yet complete.
 */
#include "grader_test_support.h"
#include "grading/answer_sanitising.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using namespace orva::models;
using orva::grading::test::j;

namespace {

// The payload text is parsed first and nested as JSON, so the rules see the structure and not a
// string.
QuizQuestion question(const char* type, const char* payload) {
    return QuizQuestion::fromJson(Json{{"id", 1}, {"type", type}, {"payload", j(payload)}});
}

// The question's type picks how the JSON is read, so the same {"value":...} can become a number, a
// boolean or a slider position. The optional goes to the rules unchecked.
std::optional<QuizAnswer> answer(const QuizQuestion& q, const char* json) {
    return QuizAnswer::fromJson(q.type, j(json));
}

// Two options, a and b, so a pick of "z" in the cases names no option.
const char* options = R"({"items":[{"key":"a","role":"option"},{"key":"b","role":"option"}]})";

} // namespace

// The case's type and answer text are printed on failure, because many cases run through the same
// line.
TEST(AnswerSanitising, AnsweredByTypeAndKind) {
    struct Case {
        const char* type;
        const char* payload;
        const char* answer;
        bool answered;
    };
    // Picks naming no option are dropped before counting: ["a","z"] leaves one pick and passes as
    // a single choice, ["a","b"] leaves two and fails, ["z"] leaves none. False and 0 are real
    // answers. An ordering needs two entries. A numeric value may use a decimal comma, and its
    // unit depends on unit_mode: free needs a non-blank text, choose needs an exact match from the
    // list (" m" fails), fixed needs none.
    const Case cases[] = {
        {"single_choice", options, R"({"selected":["a","z"]})", true},
        {"single_choice", options, R"({"selected":["a","b"]})", false},
        {"single_choice", options, R"({"selected":["z"]})", false},
        {"multiple_choice", options, R"({"selected":["a","b"]})", true},
        {"image_choice", options, R"({"selected":["a","b"]})", false},
        {"image_choice",
         R"({"multiple":true,"items":[{"key":"a","role":"option"},{"key":"b","role":"option"}]})",
         R"({"selected":["a"]})", true},
        {"true_false", "{}", R"({"value":false})", true},
        {"ordering", "{}", R"({"order":["a"]})", false},
        {"ordering", "{}", R"({"order":["a","b"]})", true},
        {"numeric", R"({"unit_mode":"free"})", R"({"value":"3,2","unit":"  "})", false},
        {"numeric", R"({"unit_mode":"free"})", R"({"value":"3,2","unit":"m"})", true},
        {"numeric", R"({"unit_mode":"free"})", R"({"value":"3,2"})", false},
        {"numeric", R"({"unit_mode":"choose","unit_choices":["m","cm",3]})",
         R"({"value":"3","unit":" m"})", false},
        {"numeric", R"({"unit_mode":"choose","unit_choices":["m","cm"]})",
         R"({"value":"3","unit":"cm"})", true},
        {"numeric", R"({"unit_mode":"fixed"})", R"({"value":"3"})", true},
        {"numeric", "{}", R"({"value":"abc","unit":"m"})", false},
        {"numeric", "{}", R"({"value":"2³"})", false},
        {"matching", "{}", R"({"pairs":{"A":"1"}})", true},
        {"short_answer", "{}", R"({"text":" ... "})", false},
        {"short_answer", "{}", R"({"text":"طاقة"})", true},
        {"classification", "{}", R"({"map":{"i":"C"}})", true},
        {"hotspot", "{}", R"({"points":[]})", false},
        {"hotspot", "{}", R"({"points":[{"x":0.1,"y":0.2}]})", true},
        {"slider", "{}", R"({"value":0})", true},
    };
    for (const Case& c : cases) {
        const QuizQuestion q = question(c.type, c.payload);
        EXPECT_EQ(isAnsweredFor(q, answer(q, c.answer)), c.answered) << c.type << " " << c.answer;
    }
    // The wrong kind for the type never counts; an unknown type never counts.
    const QuizQuestion single = question("single_choice", options);
    // Building the TextAnswer directly skips the reader, so a kind that does not fit the type
    // reaches the rule itself.
    EXPECT_FALSE(isAnsweredFor(single, QuizAnswer(TextAnswer{"a"})));
    EXPECT_FALSE(isAnsweredFor(single, std::nullopt));
    const QuizQuestion unknown = question("essay", "{}");
    EXPECT_FALSE(isAnsweredFor(unknown, QuizAnswer(TextAnswer{"a"})));
    EXPECT_FALSE(submittedAnswerFor(unknown, QuizAnswer(TextAnswer{"a"})));
    EXPECT_FALSE(submittedAnswerFor(single, std::nullopt));
    // Submission is looser than the answered check: the same text answer that does not count as
    // answered above is still handed on unchanged.
    EXPECT_EQ(submittedAnswerFor(single, QuizAnswer(TextAnswer{"a"})), QuizAnswer(TextAnswer{"a"}));
}

TEST(AnswerSanitising, GapsAreFilledByTheirKind) {
    // Of six entries three survive: the second g1 loses to the first, and the numeric id and the
    // bare "x" are dropped. A gap without "input", such as g3, is read as text.
    const QuizQuestion q = question("fill_blank", R"({"gaps":[{"id":"g1","input":"number"},
        {"id":"g2","input":"choice"},{"id":"g3"},{"id":"g1","input":"text"},{"id":4},"x"]})");
    const auto inputs = fillBlankInputs(q);
    ASSERT_EQ(inputs.size(), 3);
    EXPECT_EQ(inputs[0], (std::pair<QString, QString>{"g1", "number"}));
    EXPECT_EQ(inputs[2], (std::pair<QString, QString>{"g3", "text"}));

    struct Case {
        const char* answer;
        bool answered;
        bool complete;
    };
    // One properly filled gap makes the question answered, while complete needs g1, g2 and g3
    // together. The last case fails on the blank g3 alone.
    const Case cases[] = {
        {R"({"gaps":{"g1":"abc"}})", false, false}, // a number gap needs a number
        {R"({"gaps":{"g1":"2,5"}})", true, false},
        {R"({"gaps":{"g3":"\u064E\u0640 "}})", false, false}, // diacritics and tatweel alone
        {R"({"gaps":{"g9":"x"}})", false, false},
        {R"({"gaps":{"g1":"1e3","g2":"b","g3":"x"}})", true, true},
        {R"({"gaps":{"g1":"1e3","g2":"b","g3":" "}})", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAnsweredFor(q, answer(q, c.answer)), c.answered) << c.answer;
        EXPECT_EQ(isCompleteFor(q, answer(q, c.answer)), c.complete) << c.answer;
    }
}

TEST(AnswerSanitising, CompleteWhenEveryItemIsPlaced) {
    const QuizQuestion matching = question("matching", R"({"items":[{"key":"A","role":"left"},
        {"key":"B","role":"left"},{"key":"1","role":"right"}]})");
    // Left items are what must be placed: A alone leaves B open. The target is not checked, so B
    // paired with the unlisted "9" still completes the question.
    EXPECT_FALSE(isCompleteFor(matching, answer(matching, R"({"pairs":{"A":"1"}})")));
    EXPECT_TRUE(isCompleteFor(matching, answer(matching, R"({"pairs":{"A":"1","B":"9"}})")));

    const QuizQuestion classification =
        question("classification", R"({"items":[{"key":"i","role":"item"},
        {"key":"j","role":"item"},{"key":"C","role":"category"}]})");
    // Counting entries would not be enough here: the map has two, but x is no item and j is
    // missing.
    EXPECT_FALSE(
        isCompleteFor(classification, answer(classification, R"({"map":{"i":"C","x":"C"}})")));
    EXPECT_TRUE(
        isCompleteFor(classification, answer(classification, R"({"map":{"i":"C","j":"Q"}})")));

    const QuizQuestion ordering = question("ordering", R"({"items":[{"key":"a","role":"item"},
        {"key":"b","role":"item"},{"key":"c","role":"item"}]})");
    // An ordering is complete from two entries on, even though c is left out, which is the same
    // limit the answered check uses.
    EXPECT_TRUE(isCompleteFor(ordering, answer(ordering, R"({"order":["a","b"]})")));
    EXPECT_FALSE(isCompleteFor(ordering, answer(ordering, R"({"order":["a"]})")));
}
