// Every answer key of the shipped quizzes grades its own right answer as right, and every wrong
// choice as wrong, through the graders the demo backend uses.

#include "content_fixture.h"

#include "grading/quiz_grader.h"
#include "grading/unit_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orva::content::test {
namespace {

using grading::QuizGrader;
using grading::UnitTable;

// Puts every shipped question through QuizGrader with answers built from the question's own key.
// allQuestions flattens the quizzes into cases. The first test derives the right answer for each
// question type and expects the full score, while the second derives wrong ones where the key or
// payload offers them. The third leaves the grader aside and looks up the unit names that
// questions use in the same unit table, which is built once from the seed and shared by all three.
const UnitTable& units() {
    static const UnitTable table = UnitTable::fromJson(*shippedContent().seed.physicsUnits());
    return table;
}

// The value as a pupil would type it: with the key's significant figures when it asks for them.
QString typed(double value, const Json& key) {
    const Json sigFigs = key.value("sig_figs", Json());
    // The e format puts one digit before the point, so n figures need n - 1 decimals: 1500 with n
    // = 3 is typed as 1.50e+03. The trailing zero is kept, which the g format would drop.
    if (sigFigs.is_object() && sigFigs.value("n", 0) > 0)
        return QString::number(value, 'e', sigFigs.value("n", 1) - 1);
    // Fifteen digits hide binary rounding noise: 0.1 * 3 is typed as 0.3, not 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

// A point inside a hotspot region (its centre, or its vertices' mean for a polygon).
Json pointIn(const Json& region) {
    const std::string shape = region.value("shape", "");
    double x = 0, y = 0;
    if (shape == "circle") {
        x = region["cx"].get<double>();
        y = region["cy"].get<double>();
    } else if (shape == "rect") {
        // The centre is half the size away from x and y: x = 10 and w = 4 give 12.
        x = region["x"].get<double>() + region["w"].get<double>() / 2;
        y = region["y"].get<double>() + region["h"].get<double>() / 2;
    } else {
        // Any shape other than circle and rect is read as a polygon. Corners (0,0), (4,0), (4,2),
        // (0,2) give (2,1). The mean is sure to lie inside a convex outline only; a concave one
        // can have it outside.
        for (const Json& p : region["points"]) {
            x += p[0].get<double>() / double(region["points"].size());
            y += p[1].get<double>() / double(region["points"].size());
        }
    }
    return Json{{"x", x}, {"y", y}};
}

// One question with all that grading needs, held by value. The where text only labels failures,
// and key is null when the seed has no answer key for the question.
struct Case {
    QString where;
    QString type;
    Json payload;
    Json key;
    std::optional<QString> explanation;
};

QList<Case> allQuestions() {
    const auto& seed = shippedContent().seed;
    QList<Case> cases;
    for (const auto& quiz : seed.quizzes())
        for (const auto& question : quiz.questions) {
            // A question without a key is kept with a null key rather than skipped, so that the
            // object check in the first test reports it.
            const Json* key = seed.answerKeyOf(question.id);
            cases.append({quiz.title + QStringLiteral(" / ") + question.stem.left(60),
                          question.type, question.payload, key ? *key : Json(),
                          seed.explanationOf(question.id)});
        }
    return cases;
}

// Gives the score alone, where 1.0 is fully right. Tests that need the marks of single gaps call
// QuizGrader directly.
double grade(const Case& c, const Json& answer) {
    return QuizGrader::grade(c.type, c.payload, c.key, answer, units()).score;
}

// Items with another role, or none, are no choices and are left out. A payload without items gives
// an empty list, so no wrong option is tried for it.
QStringList optionKeys(const Json& payload) {
    QStringList keys;
    for (const Json& item : payload.value("items", Json::array()))
        if (item.value("role", "") == "option")
            keys.append(qs(item["key"]));
    return keys;
}

TEST(QuizKeys, EveryKeyGradesItsOwnAnswerAsRight) {
    for (const Case& c : allQuestions()) {
        SCOPED_TRACE(c.where.toStdString());
        // Fatal, since the branches below index into the key as an object.
        ASSERT_TRUE(c.key.is_object());
        const std::string type = c.type.toStdString();
        if (type == "single_choice" || type == "image_choice") {
            // Each correct entry is tried as the only selection, so a key listing two must grade
            // either one as fully right. Multiple choice sends the whole set in one answer
            // instead.
            for (const Json& right : c.key["correct"])
                EXPECT_EQ(grade(c, {{"selected", Json::array({right})}}), 1.0);
        } else if (type == "multiple_choice") {
            EXPECT_EQ(grade(c, {{"selected", c.key["correct"]}}), 1.0);
        } else if (type == "true_false") {
            EXPECT_EQ(grade(c, {{"value", c.key["value"]}}), 1.0);
        } else if (type == "fill_blank") {
            Json gaps = Json::object();
            // A gap with accepted texts is filled with the first of them; any other gap must have
            // a number, typed with the figures it asks for.
            for (const auto& [id, gap] : c.key["gaps"].items())
                gaps[id] = gap.contains("accept")
                               ? gap["accept"][0]
                               : Json(typed(gap["value"].get<double>(), gap).toStdString());
            EXPECT_EQ(grade(c, {{"gaps", gaps}}), 1.0);
        } else if (type == "numeric") {
            // The value in the key's unit and in every other accepted unit.
            const double value = c.key["value"].get<double>();
            Json factors = c.key.value("accept_units", Json::object());
            // Without accepted units the key's own unit is tried alone with factor 1, or an empty
            // unit when the key names none.
            if (factors.empty())
                factors[c.key.value("unit", "")] = 1;
            for (const auto& [unit, factor] : factors.items()) {
                // A factor turns an amount in its unit into the key's unit, so the answer is
                // divided by it: a key value of 2 and a factor of 0.01 are typed as 200.
                const QString text = typed(value / factor.get<double>(), c.key);
                EXPECT_EQ(grade(c, {{"value", text.toStdString()}, {"unit", unit}}), 1.0)
                    << text.toStdString() << " " << unit;
            }
        } else if (type == "matching") {
            EXPECT_EQ(grade(c, {{"pairs", c.key["pairs"]}}), 1.0);
        } else if (type == "ordering") {
            EXPECT_EQ(grade(c, {{"order", c.key["order"]}}), 1.0);
        } else if (type == "short_answer") {
            const Json text =
                c.key.value("mode", "") == "keywords" ? c.key["model_answer"] : c.key["accept"][0];
            EXPECT_EQ(grade(c, {{"text", text}}), 1.0);
        } else if (type == "classification") {
            EXPECT_EQ(grade(c, {{"map", c.key["map"]}}), 1.0);
        } else if (type == "hotspot") {
            // Collects a point for each correct region and sends them together as one answer.
            Json points = Json::array();
            for (const Json& region : c.key["regions"])
                for (const Json& id : c.key["correct"])
                    if (region["id"] == id)
                        points.push_back(pointIn(region));
            EXPECT_EQ(grade(c, {{"points", points}}), 1.0);
        } else if (type == "slider") {
            EXPECT_EQ(grade(c, {{"value", c.key["target"]}}), 1.0);
        } else {
            // A new question type needs a branch above; until then each of its questions fails
            // here.
            ADD_FAILURE() << "unknown question type " << type;
        }
        // Checked for every type, and an explanation of nothing but spaces counts as none.
        EXPECT_TRUE(c.explanation && !c.explanation->trimmed().isEmpty()) << "no explanation";
    }
}

TEST(QuizKeys, WrongAnswersAreGradedWrong) {
    for (const Case& c : allQuestions()) {
        SCOPED_TRACE(c.where.toStdString());
        const std::string type = c.type.toStdString();
        if (type == "single_choice" || type == "multiple_choice" || type == "image_choice") {
            QStringList right;
            for (const Json& k : c.key["correct"])
                right.append(qs(k));
            for (const QString& option : optionKeys(c.payload)) {
                // Multiple choice shares this branch: a wrong option is sent on its own, never
                // mixed with right ones.
                if (!right.contains(option)) {
                    EXPECT_EQ(grade(c, {{"selected", {option.toStdString()}}}), 0.0)
                        << option.toStdString();
                }
            }
        } else if (type == "true_false") {
            EXPECT_EQ(grade(c, {{"value", !c.key["value"].get<bool>()}}), 0.0);
        } else if (type == "fill_blank") {
            // Each other choice of a choice gap is a wrong gap.
            for (const Json& gap : c.payload["gaps"]) {
                if (gap.value("input", "") != "choice")
                    continue;
                const Json& accepted = c.key["gaps"][gap["id"].get<std::string>()]["accept"];
                for (const Json& choice : gap["choices"]) {
                    // Only the first accepted entry is passed over, so a choice equal to a later
                    // accepted entry would be expected to be wrong.
                    if (choice == accepted[0])
                        continue;
                    // The answer fills this one gap and leaves the others out, so the total score
                    // would say little; the mark of the gap itself is read instead.
                    const auto result = QuizGrader::grade(
                        c.type, c.payload, c.key, {{"gaps", {{gap["id"], choice}}}}, units());
                    EXPECT_EQ(result.marks.value()["gaps"][gap["id"].get<std::string>()], false);
                }
            }
        } else if (type == "numeric") {
            // A tolerance that lets a 10 % error pass is no tolerance.
            const double value = c.key["value"].get<double>();
            // The unit stays right so that only the amount is wrong: a key of 50 is answered with
            // 55. This relies on a key other than 0, which scaling leaves as it is.
            const auto result =
                QuizGrader::grade(c.type, c.payload, c.key,
                                  {{"value", QString::number(value * 1.1, 'g', 15).toStdString()},
                                   {"unit", c.key.value("unit", "")}},
                                  units());
            EXPECT_EQ(result.score, 0.0);
        } else if (type == "hotspot") {
            for (const Json& region : c.key["regions"]) {
                const bool correct = std::find(c.key["correct"].begin(), c.key["correct"].end(),
                                               region["id"]) != c.key["correct"].end();
                if (!correct) {
                    // Less than full is enough here; a point in a wrong region may still earn part
                    // of the score.
                    EXPECT_LT(grade(c, {{"points", {pointIn(region)}}}), 1.0)
                        << region["id"].get<std::string>();
                }
            }
        }
    }
}

TEST(QuizKeys, QuantitiesUseUnitsOfTheUnitTable) {
    for (const Case& c : allQuestions()) {
        SCOPED_TRACE(c.where.toStdString());
        QStringList named;
        // Missing fields arrive as null and unitless ones as an empty string; neither names a unit
        // to look up.
        const auto add = [&](const Json& unit) {
            if (unit.is_string() && !unit.get<std::string>().empty())
                named.append(qs(unit));
        };
        add(c.key.value("unit", Json()));
        add(c.payload.value("unit", Json()));
        // Kept in a variable because value() returns a temporary, and items() only refers to it;
        // looping over the call directly would read a destroyed object.
        const Json accepted = c.key.value("accept_units", Json::object());
        for (const auto& [unit, factor] : accepted.items())
            add(unit);
        for (const Json& choice : c.payload.value("unit_choices", Json::array()))
            add(choice);
        for (const Json& gap : c.payload.value("gaps", Json::array()))
            add(gap.value("unit_suffix", Json()));
        // The lookup uses the canonical form, so a spelling needs no table entry of its own if
        // unitCanon maps it to one.
        for (const QString& unit : named)
            EXPECT_TRUE(units().symbolFor(grading::unitCanon(unit)).has_value())
                << unit.toStdString();
        // Choices offered to the pupil include every accepted unit.
        if (c.payload.value("unit_mode", "") != "choose")
            continue;
        // Compared as raw text without unitCanon, so a choice must be spelled exactly like the
        // accepted unit.
        const Json& choices = c.payload["unit_choices"];
        for (const auto& [unit, factor] : accepted.items())
            EXPECT_NE(std::find(choices.begin(), choices.end(), unit), choices.end()) << unit;
    }
}

} // namespace
} // namespace orva::content::test
