/*
 * Checks the grading of typed physical quantities and of slider positions, together with the
 * answer keys revealed for both. Numeric answers go through a local helper that supplies one
 * shared unit table; the value is judged with a tolerance and, where the key asks for it, the unit
 * and the significant figures are judged too. Slider answers are first snapped to a step of the
 * payload's range and then compared with the target. Expected marks and reveals are often compared
 * as dumped text, so field order and number formatting are part of what is checked.
 */
#include "grader_test_support.h"
#include "grading/numeric_grader.h"
#include "grading/slider_grader.h"
#include "grading/unit_table.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using orva::grading::test::j;

namespace {

const UnitTable& units() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every test. The aliases let an answer name a unit in Arabic script and still match
    // a symbol in a key.
    static const UnitTable table = UnitTable::fromJson(j(R"({"units":[
        {"symbol":"m/s","family":"speed","factor":1,"aliases":["م/ث","m.s-1"]},
        {"symbol":"km/h","family":"speed","factor":0.2777777778,"aliases":["كم/سا"]}]})"));
    return table;
}

// Supplies the shared table so that the tests pass only payload, key and answer.
GradeResult numeric(const Json& payload, const Json& key, const Json& answer) {
    return NumericGrader::grade(payload, key, answer, units());
}

} // namespace

TEST(NumericGrader, MatchesWithinTheDefaultTolerance) {
    const Json key = j(R"({"value":9.81})");
    const Json none = Json::object();
    // The key has no "tol", so 2% of 9.81 applies, which is 0.1962. The answer 9.7 is 0.11 away
    // and passes; 9.6 is 0.21 away and fails. The third answer is 9.8 in Arabic-Indic digits.
    EXPECT_EQ(numeric(none, key, j(R"({"value":"9.7"})")).score, 1);
    EXPECT_EQ(numeric(none, key, j(R"({"value":"9.6"})")).score, 0);
    EXPECT_EQ(numeric(none, key, j(R"({"value":"٩٫٨"})")).score, 1);
    EXPECT_EQ(numeric(none, key, j(R"({"value":9.81})")).score, 0); // not typed text
    EXPECT_EQ(numeric(none, j(R"({"value":100,"tol":{"type":"abs","value":0.5}})"),
                      j(R"({"value":"100.4"})"))
                  .score,
              1);
}

TEST(NumericGrader, ConvertsByTheAcceptedUnits) {
    const Json payload = j(R"({"unit_mode":"free"})");
    // Each accepted unit maps to the factor that turns the typed number into the key's scale. "km
    // / h" must match "km/h" despite its blanks, while x, with factor 0, is not an accepted unit.
    const Json key =
        j(R"({"value":10,"accept_units":{"m/s":1,"km / h":0.2777777778,"x":0,"y":"1"}})");
    struct Case {
        const char* answer;
        double score;
        bool unitOk;
        bool valueOk;
    };
    // 36 km/h becomes 36 × 0.2777777778, about 10, and passes under its symbol or its alias. 36
    // m/s keeps its value of 36 and scores nothing, since a right unit earns no credit without a
    // right value. With a missing or unaccepted unit the number is compared as typed, so 10 is
    // right and only a quarter is lost.
    const Case cases[] = {
        {R"({"value":"36","unit":"km/h"})", 1, true, true},
        {R"({"value":"36","unit":"كم / سا"})", 1, true, true},
        {R"({"value":"36","unit":"m/s"})", 0, true, false},
        {R"({"value":"10","unit":"م/ث"})", 1, true, true},
        {R"({"value":"10"})", 0.75, false, true},
        {R"({"value":"10","unit":"x"})", 0.75, false, true},
    };
    for (const Case& c : cases) {
        const GradeResult result = numeric(payload, key, j(c.answer));
        EXPECT_DOUBLE_EQ(result.score, c.score) << c.answer;
        EXPECT_EQ((*result.marks)["unit_ok"], c.unitOk) << c.answer;
        EXPECT_EQ((*result.marks)["value_ok"], c.valueOk) << c.answer;
    }
    // In "fixed" mode the unit is never graded and the value compared as typed.
    EXPECT_EQ(
        numeric(j(R"({"unit_mode":"fixed"})"), key, j(R"({"value":"36","unit":"km/h"})")).score, 0);
    EXPECT_EQ(
        numeric(j(R"({"unit_mode":"fixed"})"), key, j(R"({"value":"10","unit":"km/h"})")).score, 1);
}

TEST(NumericGrader, ChecksSignificantFigures) {
    const Json exact =
        j(R"({"value":9.81,"tol":{"type":"abs","value":0.02},"sig_figs":{"mode":"exact","n":3}})");
    const Json atLeast = j(
        R"({"value":9.81,"tol":{"type":"abs","value":0.02},"sig_figs":{"mode":"at_least","n":3}})");
    // Here n is 3.0, a JSON floating-point number. The rule is then not applied, which is why 9.8
    // with two figures scores in full against this key.
    const Json doubleN = j(
        R"({"value":9.81,"tol":{"type":"abs","value":0.02},"sig_figs":{"mode":"exact","n":3.0}})");
    const Json none = Json::object();
    struct Case {
        // Points at the local keys above, which must outlive the table of cases.
        const Json* key;
        const char* value;
        double score;
    };
    // Every value lies within 0.02 of 9.81, so only the figures can cost marks. 9.8 has two and
    // 9.810 has four, so both miss exactly three and lose a quarter, while 9.810 satisfies at
    // least three.
    const Case cases[] = {
        {&exact, "9.81", 1},    {&exact, "9.8", 0.75},   {&exact, "9.810", 0.75},
        {&atLeast, "9.810", 1}, {&atLeast, "9.8", 0.75}, {&doubleN, "9.8", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(numeric(none, *c.key, Json{{"value", c.value}}).score, c.score) << c.value;
    // The trailing zeros of 1200 may or may not be significant, so it reads as two to four
    // figures. Exactly three lies in that span and is accepted.
    EXPECT_EQ(numeric(none, j(R"({"value":1200,"sig_figs":{"mode":"exact","n":3}})"),
                      j(R"({"value":"1200"})"))
                  .score,
              1);

    // A right value with both the unit and the figures wrong scores 0.5 by default.
    Json unitAndFigures = exact;
    // km/h is not accepted here, so 9.8 is compared as typed and is right. The unit and the
    // figures then cost a quarter each.
    unitAndFigures["accept_units"] = {{"m/s", 1}};
    EXPECT_DOUBLE_EQ(numeric(j(R"({"unit_mode":"choose"})"), unitAndFigures,
                             j(R"({"value":"9.8","unit":"km/h"})"))
                         .score,
                     0.5);
    // The unit is right this time, so the wrong number of figures alone is enough to bring the
    // score to 0.
    unitAndFigures["scoring"] = "all_or_nothing";
    EXPECT_EQ(numeric(j(R"({"unit_mode":"choose"})"), unitAndFigures,
                      j(R"({"value":"9.8","unit":"m/s"})"))
                  .score,
              0);
}

TEST(NumericGrader, MarksInOrder) {
    // The key's value is a string and so cannot be matched, and "x" among the alternatives is
    // skipped. Only 20 is left to match 20.0, whose typed zero gives it three figures.
    const Json key = j(R"({"alternatives":[1, "x", 20],"value":"9.81"})");
    GradeResult result = numeric(Json::object(), key, j(R"({"value":"20.0"})"));
    EXPECT_EQ(
        result.marks->dump(),
        R"({"parse_ok":true,"value_ok":true,"unit_ok":true,"sig_figs_ok":true,"sig_figs":[3,3],"matched":"alternative"})");
    // An alternative is tried both when the main value fails to match and, in the next check, when
    // there is no main value at all.
    result = numeric(Json::object(), j(R"({"value":5,"alternatives":[1]})"), j(R"({"value":"1"})"));
    EXPECT_EQ((*result.marks)["matched"], "alternative");
    result = numeric(Json::object(), j(R"({"alternatives":[1]})"), j(R"({"value":"1"})"));
    EXPECT_EQ((*result.marks)["matched"], "alternative");

    // The unit is still graded when the number cannot be read, but it earns nothing; figures and
    // match are null.
    result = numeric(j(R"({"unit_mode":"choose"})"), j(R"({"value":5,"accept_units":{"m/s":1}})"),
                     j(R"({"value":"abc","unit":"m/s"})"));
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(
        result.marks->dump(),
        R"({"parse_ok":false,"value_ok":false,"unit_ok":true,"sig_figs_ok":false,"sig_figs":null,"matched":null})");
}

TEST(NumericGrader, RevealKey) {
    // Holds one unusable entry in each collection: the alternative "x" and the unit q with a
    // negative factor. Both are missing from the reveal, which lists the accepted units by name
    // without their factors.
    const Json key = j(R"({"value":36,"unit":"km/h","tol":{"type":"abs","value":0.5},
        "alternatives":[10,"x"],"accept_units":{"km/h":1,"m/s":3.6,"q":-1},
        "sig_figs":{"mode":"exact","n":2}})");
    EXPECT_EQ(
        NumericGrader::revealKey(key).dump(),
        R"({"value":36,"unit":"km/h","display":"36 km/h","tolerance":"±0.5 km/h",)"
        R"("alternatives":[10],"tol":{"type":"abs","value":0.5},"accept_units":["km/h","m/s"],)"
        R"("sig_figs":{"mode":"exact","n":2}})");
    // A value given as text reveals as null, a blank display as an empty string, and figures
    // without a mode as null. The tolerance falls back to 2%.
    EXPECT_EQ(
        NumericGrader::revealKey(j(R"({"value":"9.81","display":"  ","sig_figs":{"n":2}})")).dump(),
        R"({"value":null,"unit":null,"display":"","tolerance":"±2%","alternatives":[],)"
        R"("tol":{"type":"rel","value":2.0},"accept_units":[],"sig_figs":null})");
    // A display that is not blank is kept exactly, outer blanks included. Without one, the text is
    // built from the value, as the next check shows.
    EXPECT_EQ(NumericGrader::revealKey(j(R"({"value":3e8,"display":" c "})"))["display"], " c ");
    EXPECT_EQ(NumericGrader::revealKey(j(R"({"value":3e20})"))["display"], "$3 \\times 10^{20}$");
}

TEST(SliderGrader, SnapsAndMatches) {
    const Json payload = j(R"({"min":0,"max":10,"step":0.5,"unit":"N"})");
    const Json key = j(R"({"target":3})");
    const Json partial = j(R"({"target":3,"scoring":"partial","partial_band":1.5})");
    struct Case {
        const Json* key;
        const char* answer;
        double score;
        double snapped;
    };
    // With no "tol" the tolerance is half a step, 0.25. 3.3 snaps to 3.5, which is 0.5 off; in
    // partial mode the score falls linearly from the tolerance to the band, 1 - (0.5 - 0.25) /
    // (1.5 - 0.25) = 0.8. At 5 the distance of 2 is beyond the band. Values outside the range are
    // clamped to its ends, and typed digits are read too.
    const Case cases[] = {
        {&key, R"({"value":3.2})", 1, 3.0},       {&key, R"({"value":3.3})", 0, 3.5},
        {&partial, R"({"value":3.3})", 0.8, 3.5}, {&partial, R"({"value":5})", 0, 5},
        {&key, R"({"value":12})", 0, 10},         {&key, R"({"value":"٣٫١"})", 1, 3.0},
        {&key, R"({"value":-4})", 0, 0},
    };
    for (const Case& c : cases) {
        const GradeResult result = SliderGrader::grade(payload, *c.key, j(c.answer));
        EXPECT_DOUBLE_EQ(result.score, c.score) << c.answer;
        ASSERT_TRUE(result.marks) << c.answer;
        EXPECT_DOUBLE_EQ((*result.marks)["snapped"].get<double>(), c.snapped) << c.answer;
        // The delta is signed and measured from the snapped position, not from the raw answer; 3
        // is the target of both keys.
        EXPECT_DOUBLE_EQ((*result.marks)["delta"].get<double>(), c.snapped - 3) << c.answer;
    }
    // An empty range, an unreadable answer and a target given as text each give the zero grade.
    EXPECT_EQ(SliderGrader::grade(j(R"({"min":1,"max":1,"step":1})"), key, j(R"({"value":1})")),
              GradeResult::zero());
    EXPECT_EQ(SliderGrader::grade(payload, key, j(R"({"value":"abc"})")), GradeResult::zero());
    EXPECT_EQ(SliderGrader::grade(payload, j(R"({"target":"3"})"), j(R"({"value":3})")),
              GradeResult::zero());
}

TEST(SliderGrader, RevealKey) {
    const Json payload = j(R"({"min":0,"max":10,"step":0.5,"unit":"N"})");
    // 9.9 ± 0.25 would reach 10.15, so the upper bound stops at the payload's maximum of 10.
    EXPECT_EQ(
        SliderGrader::revealKey(payload, j(R"({"target":9.9})")).dump(),
        R"({"target":9.9,"tolerance":"±0.25 N","tol":{"type":"abs","value":0.25},"min_ok":9.65,"max_ok":10.0})");
    // With no numeric target there is nothing to centre a range on, so the bounds are left out,
    // and without a step the tolerance is 0.5.
    EXPECT_EQ(SliderGrader::revealKey(Json::object(), j(R"({"target":"x"})")).dump(),
              R"({"target":null,"tolerance":"±0.5","tol":{"type":"abs","value":0.5}})");
    // An explicit relative tolerance replaces the half step: 10% of 4 is 0.4, which gives 3.6 to
    // 4.4.
    EXPECT_EQ(
        SliderGrader::revealKey(payload, j(R"({"target":4,"tol":{"type":"rel","value":10}})"))
            .dump(),
        R"({"target":4,"tolerance":"±10%","tol":{"type":"rel","value":10.0},"min_ok":3.6,"max_ok":4.4})");
}
