// One answer graded with the seed's key, and its verdict as the service shows it.
#include "data/demo/demo_attempts.h"
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"
#include "grading/quiz_grader.h"
#include "models/quiz_answer.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Grades one answer against the seed's key and shapes the outcome as JSON. The answer is first
// converted to the question's type, then scored by the quiz grader, and the score is stored in an
// attempt entry. Verdicts are read back from that entry, and a reveal adds the key, marks,
// feedback on items and explanation. A result can start from a stored entry or from a fresh
// grading, and both paths share the same verdict and reveal builders.
const Json& keyOfQuestion(const DemoContext& context, qint64 questionId) {
    const Json* key = context.seed.answerKeyOf(questionId);
    return key ? asMapRef(*key) : asMapRef(Json());
}

} // namespace

DemoResources::Graded DemoResources::grade(const SeedQuestion& question,
                                           const std::optional<models::QuizAnswer>& answer) const {
    // The question's type decides how the answer is read, not the form in which the answer
    // arrived.
    const models::QuestionType type = models::questionTypeFromWire(question.type);
    const std::optional<models::QuizAnswer> read =
        answer ? answer->forType(type) : std::optional<models::QuizAnswer>();
    Graded graded;
    // Being answered is kept apart from the score: an answer can be readable yet blank, and it
    // then still goes through the grader below.
    graded.answered = read && read->isAnswered();
    // The one change of form on the way to the grader: the entry keeps the same JSON.
    const Json normalised = read ? read->toJson() : Json();
    // Without a readable answer the grader is not called: the score stays 0, no marks are set and
    // the entry is built with a null answer.
    double score = 0;
    if (read) {
        grading::GradeResult result = grading::QuizGrader::grade(
            type, question.payload, keyOfQuestion(*m_context, question.id), normalised,
            *m_unitTable);
        // Holds the fraction between 0 and 1 before it is combined with the points, so a grader
        // result of 1.2 counts as 1.
        score = std::clamp(result.score, 0.0, 1.0);
        graded.marks = std::move(result.marks);
    }
    graded.entry = DemoAttempts::entryOf(question.id, normalised, score, question.points);
    return graded;
}

// Reads only what the entry recorded and grades nothing. The flag needs an explicit true, and
// missing numbers read as 0, so an incomplete entry shows as wrong with no points.
Json DemoResources::verdictJson(const SeedQuestion& question, const Json& entry) const {
    return Json{
        {"question_id", question.id},
        {"type", text(question.type)},
        {"correct", field(entry, "correct") == Json(true)},
        {"score_fraction", asDouble(field(entry, "score_fraction")).value_or(0.0)},
        {"points_earned", asDouble(field(entry, "points_earned")).value_or(0.0)},
        {"points", question.points},
        {"answer", field(entry, "answer")},
    };
}

// The marks come from the caller, because only the caller knows whether they are at hand or must
// be worked out again. With no answer there is nothing to comment on, so item_feedback is an empty
// object while the key and explanation are still given.
Json DemoResources::revealJson(const SeedQuestion& question, const Json& answer, Json marks) const {
    const models::QuestionType type = models::questionTypeFromWire(question.type);
    const Json& key = keyOfQuestion(*m_context, question.id);
    return Json{
        {"key", grading::QuizGrader::revealKey(type, question.payload, key)},
        {"marks", std::move(marks)},
        {"item_feedback",
         answer.is_null() ? Json::object()
                          : grading::QuizGrader::itemFeedback(type, question.payload, key, answer)},
        {"explanation", textOrNull(m_context->seed.explanationOf(question.id))},
    };
}

Json DemoResources::resultJson(const SeedQuestion& question, const Json& entry, bool reveal) const {
    Json json = verdictJson(question, entry);
    // Stops before anything from the key is added, so a result without reveal holds the verdict
    // alone.
    if (!reveal)
        return json;
    const Json& answer = field(entry, "answer");
    Json marks = nullptr;
    // The entry is built without the marks, so they are worked out by grading the stored answer
    // again. Only the marks are taken from this run; the score shown remains the one in the entry.
    if (!answer.is_null()) {
        const models::QuestionType type = models::questionTypeFromWire(question.type);
        marks =
            grading::QuizGrader::grade(type, question.payload,
                                       keyOfQuestion(*m_context, question.id), answer, *m_unitTable)
                .marks.value_or(Json());
    }
    json["reveal"] = revealJson(question, answer, std::move(marks));
    return json;
}

// Used right after grading, when the marks are still held in the Graded value, so no second run of
// the grader is needed.
Json DemoResources::resultJson(const SeedQuestion& question, const Graded& graded) const {
    Json json = verdictJson(question, graded.entry);
    json["reveal"] =
        revealJson(question, field(graded.entry, "answer"), graded.marks.value_or(Json()));
    return json;
}

QString DemoResources::virtualTitle(const QString& source) const {
    const QString& locale = m_context->locale;
    if (source == u"daily") {
        if (locale == u"fr")
            return QStringLiteral("Défi du jour");
        if (locale == u"en")
            return QStringLiteral("Daily challenge");
        // Arabic is the fallback for any locale other than French or English.
        return QStringLiteral("التحدي اليومي");
    }
    if (source == u"mistakes") {
        if (locale == u"fr")
            return QStringLiteral("Révision des erreurs");
        if (locale == u"en")
            return QStringLiteral("Mistakes review");
    }
    return QStringLiteral("مراجعة الأخطاء");
}

} // namespace orva::data
