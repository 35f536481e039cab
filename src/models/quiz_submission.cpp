/*
 * Builds the JSON bodies for submitting a quiz or a practice paper. Both send their answers
 * through one helper, which keeps the list's order.
 */
#include "models/quiz_submission.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <algorithm>

namespace orva::models {

namespace {

Json answersJson(const QList<SubmittedAnswer>& answers) {
    // Made an array up front so that a paper without answers sends [] and not null.
    Json out = Json::array();
    for (const SubmittedAnswer& a : answers)
        out.push_back(a.toJson());
    return out;
}

} // namespace

Json SubmittedAnswer::toJson() const {
    Json out = Json::object();
    out["question_id"] = questionId;
    out["answer"] = answer ? answer->toJson() : Json();
    if (checked)
        out["checked"] = true;
    return out;
}

Json QuizSubmission::toJson() const {
    Json out = Json::object();
    out["mode"] = wire(mode);
    out["answers"] = answersJson(answers);
    // A negative duration, say -5, is sent as 0. The explicit template argument is needed because
    // the field and the literal differ in type.
    out["duration_seconds"] = std::max<qint64>(durationSeconds, 0);
    return out;
}

QString wire(PracticeSource value) {
    return value == PracticeSource::daily ? QStringLiteral("daily") : QStringLiteral("mistakes");
}

Json PracticeSubmission::toJson() const {
    Json out = Json::object();
    out["source"] = wire(source);
    if (date)
        out["date"] = *date;
    out["answers"] = answersJson(answers);
    out["duration_seconds"] = std::max<qint64>(durationSeconds, 0);
    return out;
}

} // namespace orva::models
