/*
 * Reads the verdict on one question, with the revealed solution nested inside it when sent. The
 * pupil's answer is kept as raw JSON and turned into a typed answer only on request.
 */
#include "models/quiz_verdict.h"

#include "models/model_json.h"

namespace orva::models {

namespace {

// Slightly under 1 to absorb rounding in fractions: 0.99995 counts as correct, 0.999 does not.
constexpr double correctThreshold = 0.9999;

std::optional<Json> objectCopy(const Json& value) {
    // An empty object still counts as present; only a value of another type gives none.
    if (!value.is_object())
        return std::nullopt;
    return jsonCopy(value);
}

} // namespace

QuestionReveal QuestionReveal::fromJson(const Json& json) {
    QuestionReveal r;
    r.key = jsonCopy(asMapRef(field(json, "key")));
    r.marks = objectCopy(field(json, "marks"));
    r.itemFeedback = stringMap(field(json, "item_feedback"));
    r.explanation = optText(json, "explanation");
    return r;
}

QuestionVerdict QuestionVerdict::fromJson(const Json& json) {
    QuestionVerdict v;
    v.questionId = integer(json, "question_id");
    v.type = questionTypeFromWire(optText(json, "type"));
    v.scoreFraction = asDouble(field(json, "score_fraction")).value_or(0.0);
    // The score fraction must be read before this line, as the fallback is worked out from it.
    v.correct = flag(json, "correct", v.scoreFraction >= correctThreshold);
    v.pointsEarned = asDouble(field(json, "points_earned")).value_or(0.0);
    v.points = integer(json, "points", 1);
    v.answer = objectCopy(field(json, "answer"));
    const Json& reveal = field(json, "reveal");
    if (reveal.is_object())
        v.reveal = QuestionReveal::fromJson(reveal);
    return v;
}

std::optional<QuizAnswer> QuestionVerdict::parsedAnswer() const {
    if (!answer)
        return std::nullopt;
    return QuizAnswer::fromJson(type, *answer);
}

} // namespace orva::models
