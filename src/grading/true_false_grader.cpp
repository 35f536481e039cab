/*
 * Compares two JSON booleans strictly, and looks up a feedback text when they differ. Texts such
 * as "true" and numbers are not converted.
 */
#include "grading/true_false_grader.h"

#include "grading/grading_coercion.h"

namespace orva::grading {

GradeResult TrueFalseGrader::grade(const Json& key, const Json& answer) {
    const Json& expected = field(key, "value");
    const Json& given = field(answer, "value");
    // Both sides must be booleans, so a value missing from both key and answer is not a match.
    const bool right =
        expected.is_boolean() && given.is_boolean() && expected.get<bool>() == given.get<bool>();
    return {right ? 1.0 : 0.0, {}};
}

Json TrueFalseGrader::itemFeedback(const Json& key, const Json& answer) {
    Json out = Json::object();
    const Json& expected = field(key, "value");
    const Json& given = field(answer, "value");
    if (!expected.is_boolean() || !given.is_boolean() || expected.get<bool>() == given.get<bool>())
        return out;
    // Feedback is stored under the pupil's answer, not the right one.
    const char* word = given.get<bool>() ? "true" : "false";
    const Json feedback = feedbackOf(key);
    if (auto it = feedback.find(word); it != feedback.end())
        out[word] = *it;
    return out;
}

Json TrueFalseGrader::revealKey(const Json& key) {
    const Json& value = field(key, "value");
    // A key without a boolean reveals null.
    return Json{{"value", value.is_boolean() ? value : Json()}};
}

} // namespace orva::grading
