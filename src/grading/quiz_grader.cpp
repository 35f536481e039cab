/*
 * Routes a question to the grader for its type, for scoring, for feedback on single items and for
 * revealing the key. Payload, key and answer pass through asMapRef first, so the graders called
 * from here receive its results rather than the raw arguments. The overloads that take a type as
 * text convert it and then call the enum versions, which keeps the rules in one place. grade also
 * brings the returned score into the range 0 to 1.
 */
#include "grading/quiz_grader.h"

#include "grading/choice_grader.h"
#include "grading/classification_grader.h"
#include "grading/fill_blank_grader.h"
#include "grading/grading_coercion.h"
#include "grading/hotspot_grader.h"
#include "grading/matching_grader.h"
#include "grading/numeric_grader.h"
#include "grading/ordering_grader.h"
#include "grading/short_answer_grader.h"
#include "grading/slider_grader.h"
#include "grading/true_false_grader.h"

#include <cmath>

namespace orva::grading {

namespace {

using models::QuestionType;

// An image choice allows several picks just when "multiple" is the JSON boolean true; a number 1
// or the string "true" does not count. The other types are settled by the type alone.
bool multiplePick(QuestionType type, const Json& payload) {
    if (type == QuestionType::imageChoice)
        return field(payload, "multiple") == true;
    return type == QuestionType::multipleChoice;
}

// Groups the three types that share ChoiceGrader, so that itemFeedback and revealKey can handle
// them before their switch. A further choice type must be added here as well as in dispatch.
bool isChoice(QuestionType type) {
    return type == QuestionType::singleChoice || type == QuestionType::multipleChoice ||
           type == QuestionType::imageChoice;
}

// Lists each type without a default label, so a compiler that warns about unhandled enum values
// can point out a new one. An unknown type leaves the switch and scores zero. The units go to the
// numeric grader alone.
GradeResult dispatch(QuestionType type, const Json& payload, const Json& key, const Json& answer,
                     const UnitTable& units) {
    switch (type) {
    case QuestionType::singleChoice:
    case QuestionType::multipleChoice:
    case QuestionType::imageChoice:
        return ChoiceGrader::grade(payload, key, answer, multiplePick(type, payload));
    case QuestionType::trueFalse:
        return TrueFalseGrader::grade(key, answer);
    case QuestionType::fillBlank:
        return FillBlankGrader::grade(payload, key, answer);
    case QuestionType::numeric:
        return NumericGrader::grade(payload, key, answer, units);
    case QuestionType::matching:
        return MatchingGrader::grade(payload, key, answer);
    case QuestionType::ordering:
        return OrderingGrader::grade(payload, key, answer);
    case QuestionType::shortAnswer:
        return ShortAnswerGrader::grade(key, answer);
    case QuestionType::classification:
        return ClassificationGrader::grade(payload, key, answer);
    case QuestionType::hotspot:
        return HotspotGrader::grade(payload, key, answer);
    case QuestionType::slider:
        return SliderGrader::grade(payload, key, answer);
    case QuestionType::unknown:
        break;
    }
    return GradeResult::zero();
}

QuestionType typeOf(QStringView wire) {
    return models::questionTypeFromWire(wire.toString());
}

} // namespace

GradeResult QuizGrader::grade(QuestionType type, const Json& payload, const Json& key,
                              const Json& answer, const UnitTable& units) {
    GradeResult result = dispatch(type, asMapRef(payload), asMapRef(key), asMapRef(answer), units);
    // NaN compares false with everything, so it needs its own test; the two range checks would let
    // it through. Just the score is changed, and the marks stay as the grader made them.
    if (std::isnan(result.score) || result.score < 0)
        result.score = 0;
    else if (result.score > 1)
        result.score = 1;
    return result;
}

Json QuizGrader::itemFeedback(QuestionType type, const Json& payload, const Json& key,
                              const Json& answer) {
    const Json& p = asMapRef(payload);
    const Json& k = asMapRef(key);
    const Json& a = asMapRef(answer);
    // How many picks are allowed plays no part here, so payload, key and answer are passed on
    // without the multiplePick flag that grading needs.
    if (isChoice(type))
        return ChoiceGrader::itemFeedback(p, k, a);
    switch (type) {
    case QuestionType::trueFalse:
        return TrueFalseGrader::itemFeedback(k, a);
    case QuestionType::matching:
        return MatchingGrader::itemFeedback(p, k, a);
    case QuestionType::classification:
        return ClassificationGrader::itemFeedback(p, k, a);
    case QuestionType::hotspot:
        return HotspotGrader::itemFeedback(p, k, a);
    // Types without feedback on single items, such as numeric and ordering, give an empty object
    // rather than null, so the result has the same JSON type as an answer with nothing to say.
    default:
        return Json::object();
    }
}

Json QuizGrader::revealKey(QuestionType type, const Json& payload, const Json& key) {
    const Json& p = asMapRef(payload);
    const Json& k = asMapRef(key);
    // The graders below differ in what they need: some reveal from the key alone, while others
    // also take the payload, for instance to limit the result to items that the question has.
    if (isChoice(type))
        return ChoiceGrader::revealKey(p, k);
    switch (type) {
    case QuestionType::trueFalse:
        return TrueFalseGrader::revealKey(k);
    case QuestionType::numeric:
        return NumericGrader::revealKey(k);
    case QuestionType::shortAnswer:
        return ShortAnswerGrader::revealKey(k);
    case QuestionType::hotspot:
        return HotspotGrader::revealKey(k);
    case QuestionType::fillBlank:
        return FillBlankGrader::revealKey(p, k);
    case QuestionType::matching:
        return MatchingGrader::revealKey(p, k);
    case QuestionType::ordering:
        return OrderingGrader::revealKey(p, k);
    case QuestionType::classification:
        return ClassificationGrader::revealKey(p, k);
    case QuestionType::slider:
        return SliderGrader::revealKey(p, k);
    // Reached for an unknown type, since the choice types have returned above. A new question type
    // without a case would end here too and reveal nothing.
    default:
        return Json::object();
    }
}

// The wire name is resolved on each call; a name that resolves to the unknown type scores zero
// through dispatch.
GradeResult QuizGrader::grade(QStringView type, const Json& payload, const Json& key,
                              const Json& answer, const UnitTable& units) {
    return grade(typeOf(type), payload, key, answer, units);
}

Json QuizGrader::itemFeedback(QStringView type, const Json& payload, const Json& key,
                              const Json& answer) {
    return itemFeedback(typeOf(type), payload, key, answer);
}

Json QuizGrader::revealKey(QStringView type, const Json& payload, const Json& key) {
    return revealKey(typeOf(type), payload, key);
}

} // namespace orva::grading
