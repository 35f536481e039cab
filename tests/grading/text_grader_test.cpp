/*
 * Pins down how typed answers are scored against a key, both for gaps in a text and for short free
 * answers. The tests build a key as JSON, pass it with an answer to a static grade call, and check
 * the score and, where it matters, the marks. revealKey is run on the same keys, so the solution
 * shown stays in step with the answers accepted. Nothing is shared between tests.
 */
#include "grader_test_support.h"
#include "grading/fill_blank_grader.h"
#include "grading/short_answer_grader.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using orva::grading::test::j;

namespace {

// With a single gap the score can only be the verdict on that gap, so a score of 1 means it
// matched. The extra braces in the payload make its "gaps" a list of objects, while in the key and
// the answer "gaps" is an object keyed by gap id.
bool gapRight(const Json& gapKey, const char* input, const std::string& typed) {
    const Json payload = {{"gaps", {{{"id", "g"}, {"input", input}}}}};
    const Json key = {{"gaps", {{"g", gapKey}}}};
    return FillBlankGrader::grade(payload, key, Json{{"gaps", {{"g", typed}}}}).score == 1;
}

} // namespace

TEST(FillBlankGrader, MatchesEachGapByItsKind) {
    const Json text = j(R"({"accept":["quantité de mouvement"]})");
    // "électrom" is one letter away from "électron", so it passes in a text gap. A choice gap
    // ignores the allowance and needs the accepted entry itself.
    const Json typo = j(R"({"accept":["électron", "ion"],"typo":1})");
    // With ignore_al the article may be missing from the typed word. A final ه also counts as ة.
    const Json al = j(R"({"accept":["الطاقة"],"ignore_al":true})");
    // The key sets no tolerance, so the default applies: 1.52 is about 1.3 % off and passes, 1.6
    // is about 6.7 % off and fails.
    const Json number = j(R"({"value":1.5})");
    struct Case {
        const Json* key;
        const char* input;
        const char* typed;
        bool right;
    };
    const Case cases[] = {
        {&text, "text", "Quantité  de mouvement.", true},
        {&text, "text", "quantité de mouvement linéaire", false},
        {&typo, "text", "électrom", true},
        {&typo, "text", "ian", false}, // too short for a typing error
        {&typo, "choice", "électrom", false},
        {&typo, "choice", "électron", true},
        {&al, "text", "طاقة", true},
        {&al, "text", "الطاقه", true},
        {&number, "number", "1,5", true},
        {&number, "number", "1.52", true},
        {&number, "number", "1.6", false},
        {&number, "number", "abc", false},
        {&number, "text", "1.5", false}, // a text gap reads "accept", which this key lacks
    };
    for (const Case& c : cases)
        EXPECT_EQ(gapRight(*c.key, c.input, c.typed), c.right) << c.input << " " << c.typed;
}

TEST(FillBlankGrader, ScoresTheShareOfRightGaps) {
    // Three gaps count here. The second "g1" is ignored in favour of the first, a number gap, and
    // the entry without an id is dropped. "g3" has no key, so it counts but can't be right, and
    // "g9" is ignored because the payload lacks it. That leaves g1 and g2 right out of three.
    const Json payload =
        j(R"({"gaps":[{"id":"g1","input":"number"},{"id":"g2"},{"id":"g1","input":"text"},
                                        {"id":"g3","input":"choice"},{"input":"text"}]})");
    const Json key =
        j(R"({"gaps":{"g1":{"value":2,"alternatives":[0.00001]},"g2":{"accept":["a","b"]},
                                   "g9":{"accept":["x"]}}})");
    const Json answer = j(R"({"gaps":{"g1":"2","g2":"B","g3":"c","g9":"x"}})");
    const GradeResult result = FillBlankGrader::grade(payload, key, answer);
    EXPECT_DOUBLE_EQ(result.score, 2.0 / 3);
    EXPECT_EQ(result.marks->dump(), R"({"gaps":{"g1":true,"g2":true,"g3":false}})");
    // One wrong gap is enough to bring the whole score from 2/3 to 0.
    Json strict = key;
    strict["scoring"] = "all_or_nothing";
    EXPECT_EQ(FillBlankGrader::grade(payload, strict, answer).score, 0);
    // A gap without a key is still listed, with an empty list. Very small numbers are revealed as
    // LaTeX powers of ten.
    EXPECT_EQ(FillBlankGrader::revealKey(payload, key).dump(),
              R"({"gaps":{"g1":["2","$1 \\times 10^{-5}$"],"g2":["a","b"],"g3":[]}})");
    EXPECT_EQ(FillBlankGrader::grade(j(R"({"gaps":{}})"), key, answer), GradeResult::zero());
}

TEST(ShortAnswerGrader, KeywordGroupsByWeight) {
    // Only three groups count, with a total weight of 4: 2, then 1 by default, then 1. The group
    // whose alternatives hold no word and the group of weight 0 are left out of the ratio and of
    // both lists.
    const Json groups = j(R"([{"any":["énergie cinétique","Ec"],"weight":2},{"any":["vitesse"]},
                              {"any":["masse"],"weight":1},{"any":["...", " "]},{"any":["x"],"weight":0}])");
    Json key = {{"mode", "keywords"}, {"keywords", groups}};
    struct Case {
        const char* text;
        const char* scoring; // nullptr: default
        double threshold;    // < 0: default
        double score;
        double ratio;
    };
    // "Ec" and "vitesse" give (2 + 1) / 4 = 0.75. By default the score is 1 or 0, and the default
    // threshold lies above 0.5 and at most at 0.75. With "partial" the score is the ratio itself.
    const Case cases[] = {
        {"L'énergie cinétique augmente", nullptr, -1, 0, 0.5},
        {"Ec dépend de la vitesse", nullptr, -1, 1, 0.75},
        {"Ec dépend de la vitesse", nullptr, 0.8, 0, 0.75},
        {"énergie cinétique, vitesse", "partial", -1, 0.75, 0.75},
        {"cinétique énergie", "partial", -1, 0, 0}, // words out of order
        {"Ec masse vitesse", "all_or_nothing", 1, 1, 1},
    };
    for (const Case& c : cases) {
        Json k = key;
        if (c.scoring)
            k["scoring"] = c.scoring;
        if (c.threshold >= 0)
            k["threshold"] = c.threshold;
        const GradeResult result = ShortAnswerGrader::grade(k, Json{{"text", c.text}});
        EXPECT_DOUBLE_EQ(result.score, c.score) << c.text;
        // Stops the test here, since the next line dereferences the marks.
        ASSERT_TRUE(result.marks);
        EXPECT_DOUBLE_EQ((*result.marks)["ratio"].get<double>(), c.ratio) << c.text;
    }
    // A blank answer still gets marks, with every counting group missed. A group is named by its
    // first alternative, even when another one was typed.
    const GradeResult empty = ShortAnswerGrader::grade(key, j(R"({"text":"  "})"));
    EXPECT_EQ(empty.score, 0);
    EXPECT_EQ(empty.marks->dump(),
              R"({"hit":[],"missed":["énergie cinétique","vitesse","masse"],"ratio":0.0})");
    const GradeResult one = ShortAnswerGrader::grade(key, j(R"({"text":"la vitesse"})"));
    EXPECT_EQ(one.marks->dump(),
              R"({"hit":["vitesse"],"missed":["énergie cinétique","masse"],"ratio":0.25})");
    // dump() compares exact text, so the order of the fields is part of what is checked.
    EXPECT_EQ(
        ShortAnswerGrader::revealKey(key).dump(),
        R"({"mode":"keywords","model_answer":null,"keywords":["énergie cinétique","vitesse","masse"],"accept":[]})");
}

TEST(ShortAnswerGrader, RatioIsRoundedInMarksOnly) {
    const Json key = j(
        R"({"mode":"keywords","scoring":"partial","keywords":[{"any":["a"]},{"any":["b"]},{"any":["c"]}]})");
    // One group of three is hit: the score keeps the full 1/3, while the marks show four decimals.
    const GradeResult result = ShortAnswerGrader::grade(key, j(R"({"text":"a"})"));
    EXPECT_DOUBLE_EQ(result.score, 1.0 / 3);
    EXPECT_EQ((*result.marks)["ratio"], 0.3333);
}

TEST(ShortAnswerGrader, AcceptModeMatchesWholeAnswers) {
    // Without a "mode" the key is graded by its accept list.
    const Json key = j(R"({"accept":["الجول","joule"],"ignore_al":true,"typo":5})");
    EXPECT_EQ(ShortAnswerGrader::grade(key, j(R"({"text":"جول"})")).score, 1);
    EXPECT_EQ(ShortAnswerGrader::grade(key, j(R"({"text":"Joules"})")).score, 1);
    // "le joule" is three insertions away from "joule" and fails although the key asks for 5
    // typing errors, so that number isn't taken at face value. "Joules" is one letter away and
    // passes.
    EXPECT_EQ(ShortAnswerGrader::grade(key, j(R"({"text":"le joule"})")).score, 0);
    EXPECT_EQ(ShortAnswerGrader::grade(key, j(R"({"text":5})")), GradeResult::zero());
    EXPECT_FALSE(ShortAnswerGrader::grade(key, j(R"({"text":"جول"})")).marks);
    EXPECT_EQ(
        ShortAnswerGrader::revealKey(key).dump(),
        R"({"mode":"accept","model_answer":"الجول","keywords":[],"accept":["الجول","joule"]})");
    // A model answer given in the key wins over the first accepted one. A blank one counts as
    // absent, and with no accepted answer to replace it the result is null.
    EXPECT_EQ(ShortAnswerGrader::revealKey(
                  j(R"({"model_answer":"Le joule.","accept":["J"]})"))["model_answer"],
              "Le joule.");
    EXPECT_EQ(ShortAnswerGrader::revealKey(j(R"({"model_answer":" "})"))["model_answer"], nullptr);
}

TEST(ShortAnswerGrader, GradesTheFirstTwoThousandCodePoints) {
    const Json key = j(R"({"mode":"keywords","scoring":"partial","keywords":[{"any":["fin"]}]})");
    // 1995 blanks and "fin" fit; 1998 blanks push "fin" past the cut.
    const std::string near = std::string(1995, ' ') + "fin " + std::string(1000, 'x');
    // Only "fi" is left within the limit. The leading blanks count towards it, so the cut has to
    // come before any trimming.
    const std::string far = std::string(1998, ' ') + "fin";
    EXPECT_EQ(ShortAnswerGrader::grade(key, Json{{"text", near}}).score, 1);
    EXPECT_EQ(ShortAnswerGrader::grade(key, Json{{"text", far}}).score, 0);
    // A character outside 16 bits counts as one code point.
    const std::string wide = std::string(1000, ' ');
    std::string astral;
    for (int i = 0; i < 996; ++i)
        astral += "\xF0\x9D\x90\x80";
    // 1000 blanks, 996 wide characters and " fin" make exactly 2000 code points. Counted in UTF-16
    // units they would be 2996, and "fin" would be lost. One more wide character cuts off the "n".
    EXPECT_EQ(ShortAnswerGrader::grade(key, Json{{"text", wide + astral + " fin"}}).score, 1);
    astral += "\xF0\x9D\x90\x80";
    EXPECT_EQ(ShortAnswerGrader::grade(key, Json{{"text", wide + astral + " fin"}}).score, 0);
}
