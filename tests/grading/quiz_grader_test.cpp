/*
 * Checks the single entry point that picks a grader by question type and passes on its score,
 * marks, feedback and revealed key. A table holds sample questions with the expected result of
 * each operation, and one test runs every row through all three. The other tests reuse its first
 * row, or build their own input, to cover unknown type names, JSON of the wrong shape, the bounds
 * of the score and the unit table handed in by the caller.
 */
#include "grader_test_support.h"
#include "grading/quiz_grader.h"
#include "grading/unit_table.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using orva::grading::test::j;

namespace {

// One row of the table: JSON inputs kept as text and parsed for each call, followed by the
// expected results. The first row must stay a single-choice question whose right option is a,
// because later tests take samples[0] and rely on that.
struct Sample {
    // The wire name of the type, in UTF-16 because the dispatcher takes a QStringView.
    // image_choice appears twice: with "multiple" true it earns partial credit for one of two
    // right options, but with the string "true" it is graded as a single choice, so picking both
    // scores 0.
    const char16_t* type;
    const char* payload;
    const char* key;
    const char* answer;
    double score;
    // Compared character by character with the dumped marks, so field order and forms such as 1.0
    // matter.
    const char* marks;    // nullptr: none
    const char* feedback; // JSON
    // Also compared as exact text. For hotspot only the correct region is revealed, so the region
    // d must not appear although its feedback does.
    const char* reveal;   // JSON
};

// One answer of every type, with the marks, feedback and reveal shapes of the dispatcher.
const Sample samples[] = {
    {u"single_choice", R"({"items":[{"key":"a","role":"option"},{"key":"b","role":"option"}]})",
     R"({"correct":["a"],"feedback":{"b":"fb"}})", R"({"selected":["b"]})", 0, nullptr,
     R"({"b":"fb"})", R"({"correct":["a"]})"},
    {u"multiple_choice",
     R"({"items":[{"key":"a","role":"option"},{"key":"b","role":"option"},{"key":"c","role":"option"}]})",
     R"({"correct":["a","b"]})", R"({"selected":["a"]})", 0.5, nullptr, "{}",
     R"({"correct":["a","b"]})"},
    {u"image_choice",
     R"({"multiple":true,"items":[{"key":"a","role":"option"},{"key":"b","role":"option"},{"key":"c","role":"option"}]})",
     R"({"correct":["a","b"]})", R"({"selected":["a"]})", 0.5, nullptr, "{}",
     R"({"correct":["a","b"]})"},
    {u"image_choice",
     R"({"multiple":"true","items":[{"key":"a","role":"option"},{"key":"b","role":"option"}]})",
     R"({"correct":["a","b"]})", R"({"selected":["a","b"]})", 0, nullptr, "{}",
     R"({"correct":["a","b"]})"},
    {u"true_false", "{}", R"({"value":true,"feedback":{"false":"ff"}})", R"({"value":false})", 0,
     nullptr, R"({"false":"ff"})", R"({"value":true})"},
    {u"fill_blank", R"({"gaps":[{"id":"g","input":"text"}]})", R"({"gaps":{"g":{"accept":["x"]}}})",
     R"({"gaps":{"g":"x"}})", 1, R"({"gaps":{"g":true}})", "{}", R"({"gaps":{"g":["x"]}})"},
    {u"numeric", "{}", R"({"value":2})", R"({"value":"2"})", 1,
     R"({"parse_ok":true,"value_ok":true,"unit_ok":true,"sig_figs_ok":true,"sig_figs":[1,1],"matched":"value"})",
     "{}",
     R"({"value":2,"unit":null,"display":"2","tolerance":"±2%","alternatives":[],"tol":{"type":"rel","value":2.0},"accept_units":[],"sig_figs":null})"},
    {u"matching", R"({"items":[{"key":"A","role":"left"},{"key":"1","role":"right"}]})",
     R"({"pairs":{"A":"1"}})", R"({"pairs":{"A":"1"}})", 1, R"({"pairs":{"A":true}})", "{}",
     R"({"pairs":{"A":"1"}})"},
    {u"ordering", R"({"items":[{"key":"a","role":"item"},{"key":"b","role":"item"}]})",
     R"({"order":["a","b"]})", R"({"order":["b","a"]})", 0,
     R"({"positions":[false,false],"links":[false]})", "{}", R"({"order":["a","b"]})"},
    {u"short_answer", "{}", R"({"mode":"keywords","keywords":[{"any":["x"]}]})",
     R"({"text":"x y"})", 1, R"({"hit":["x"],"missed":[],"ratio":1.0})", "{}",
     R"({"mode":"keywords","model_answer":null,"keywords":["x"],"accept":[]})"},
    {u"classification", R"({"items":[{"key":"i","role":"item"},{"key":"C","role":"category"}]})",
     R"({"map":{"i":"C"}})", R"({"map":{"i":"C"}})", 1, R"({"items":{"i":true}})", "{}",
     R"({"map":{"i":"C"}})"},
    {u"hotspot", "{}",
     R"({"regions":[{"id":"r","shape":"circle","cx":0.5,"cy":0.5,"r":0.1},{"id":"d","shape":"circle","cx":0.1,"cy":0.1,"r":0.1}],"correct":["r"],"feedback":{"d":"fd"}})",
     R"({"points":[{"x":0.1,"y":0.1}]})", 0, R"({"points":[false],"hit_regions":[]})",
     R"({"d":"fd"})",
     R"({"regions":[{"id":"r","shape":"circle","cx":0.5,"cy":0.5,"r":0.1}],"margin":0.0})"},
    {u"slider", R"({"min":0,"max":4,"step":1})", R"({"target":2})", R"({"value":2})", 1,
     R"({"snapped":2.0,"delta":0.0})", "{}",
     R"({"target":2,"tolerance":"±0.5","tol":{"type":"abs","value":0.5},"min_ok":1.5,"max_ok":2.5})"},
};

} // namespace

TEST(QuizGrader, DispatchesEveryTypeWithItsShapes) {
    for (const Sample& s : samples) {
        // Owns the characters that the views passed below refer to, so it has to live through the
        // whole iteration.
        const QString type = QString::fromUtf16(s.type);
        // The empty unit table is enough here, since the numeric sample has no unit.
        const GradeResult result = QuizGrader::grade(QStringView(type), j(s.payload), j(s.key),
                                                     j(s.answer), UnitTable::empty());
        EXPECT_DOUBLE_EQ(result.score, s.score) << type.toStdString();
        // Types without marks must leave the optional empty rather than hold an empty object.
        EXPECT_EQ(result.marks.has_value(), s.marks != nullptr) << type.toStdString();
        // Both sides are tested because the check above does not stop the test: an unexpected null
        // or missing mark must fail there, not be dereferenced here.
        if (s.marks && result.marks) {
            EXPECT_EQ(result.marks->dump(), s.marks) << type.toStdString();
        }
        // The expected feedback is parsed and dumped again, so its spacing in the table does not
        // matter, unlike the marks and the reveal.
        EXPECT_EQ(
            QuizGrader::itemFeedback(QStringView(type), j(s.payload), j(s.key), j(s.answer)).dump(),
            j(s.feedback).dump())
            << type.toStdString();
        EXPECT_EQ(QuizGrader::revealKey(QStringView(type), j(s.payload), j(s.key)).dump(), s.reveal)
            << type.toStdString();
    }
}

TEST(QuizGrader, UnknownTypesGiveNothing) {
    const Sample& choice = samples[0];
    // Names must match exactly: a change of case or a trailing blank makes a known type unknown.
    for (const char16_t* type : {u"Single_Choice", u"unknown", u"", u"essay", u"single_choice "}) {
        const QStringView wire(type);
        // Option a is the right answer of this sample, so a zero can only come from the type name.
        EXPECT_EQ(QuizGrader::grade(wire, j(choice.payload), j(choice.key),
                                    j(R"({"selected":["a"]})"), UnitTable::empty()),
                  GradeResult::zero());
        // Uses the sample's own wrong answer b, which has feedback under its proper type; an empty
        // object therefore shows that no grader was reached.
        EXPECT_EQ(
            QuizGrader::itemFeedback(wire, j(choice.payload), j(choice.key), j(choice.answer)),
            Json::object());
        EXPECT_EQ(QuizGrader::revealKey(wire, j(choice.payload), j(choice.key)), Json::object());
    }
}

TEST(QuizGrader, ReadsAnyJsonAndBoundsTheScore) {
    const Sample& choice = samples[0];
    // An answer given as a list or a text is an empty answer, not an error.
    for (const char* answer : {R"(["a"])", R"("a")", "null", "3"})
        EXPECT_EQ(QuizGrader::grade(models::QuestionType::singleChoice, j(choice.payload),
                                    j(choice.key), j(answer), UnitTable::empty())
                      .score,
                  0);
    // The same holds for the key: a list instead of an object gives the zero grade, even though
    // the answer names the right option.
    EXPECT_EQ(QuizGrader::grade(models::QuestionType::singleChoice, j(choice.payload), j("[]"),
                                j(R"({"selected":["a"]})"), UnitTable::empty()),
              GradeResult::zero());
    // A slider band narrower than the tolerance cannot push a score above 1 or below 0.
    const Json slider = j(R"({"min":0,"max":10,"step":1})");
    // One answer lies one step from the target, inside the band of 5, and the other seven steps
    // away, beyond it.
    for (const char* answer : {R"({"value":3})", R"({"value":9})"}) {
        const double score =
            QuizGrader::grade(
                models::QuestionType::slider, slider,
                j(R"({"target":2,"scoring":"partial","partial_band":5,"tol":{"type":"abs","value":0}})"),
                j(answer), UnitTable::empty())
                .score;
        // Only the limits are asserted here; exact partial scores are checked in the slider tests.
        EXPECT_GE(score, 0);
        EXPECT_LE(score, 1);
    }
}

TEST(QuizGrader, NumericUsesTheCallersUnitTable) {
    // A table of its own, with a single unit whose Arabic alias is what the answer uses.
    const UnitTable table = UnitTable::fromJson(
        j(R"({"units":[{"symbol":"km/h","family":"speed","factor":0.2778,"aliases":["كم/سا"]}]})"));
    const Json payload = j(R"({"unit_mode":"choose","unit_choices":["km/h"]})");
    // The key accepts only the symbol km/h, so the alias has to be resolved through the table
    // before the factor can be found. Then 36 × 0.2777777778 is about 10 and the answer is right.
    const Json key = j(R"({"value":10,"accept_units":{"km/h":0.2777777778}})");
    const Json answer = j(R"({"value":"36","unit":"كم / سا"})");
    EXPECT_EQ(QuizGrader::grade(models::QuestionType::numeric, payload, key, answer, table).score,
              1);
    // The same answer with an empty table: the alias leads to no accepted unit, 36 is compared
    // with 10 unconverted, and the score is 0. The result therefore depends on the table passed
    // in, not on some built-in one.
    EXPECT_EQ(
        QuizGrader::grade(models::QuestionType::numeric, payload, key, answer, UnitTable::empty())
            .score,
        0);
}
