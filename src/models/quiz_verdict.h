#pragma once
// What the service says back about one checked question: the verdict and the solution it
// reveals.

#include "core/json/json.h"
#include "models/quiz.h"
#include "models/quiz_answer.h"

#include <QMap>
#include <QString>

#include <optional>

namespace orva::models {

struct QuestionReveal {
    Json key = Json::object(); // the correct answer in the type's own form
    std::optional<Json> marks; // per-part marks of the pupil's answer
    QMap<QString, QString> itemFeedback;
    std::optional<QString> explanation;

    static QuestionReveal fromJson(const Json& json);
};

struct QuestionVerdict {
    qint64 questionId = 0;
    QuestionType type = QuestionType::unknown;
    bool correct = false; // when not sent: score fraction at least 0.9999
    double scoreFraction = 0;
    double pointsEarned = 0;
    qint64 points = 1;
    std::optional<Json> answer; // the pupil's answer as JSON, an object
    std::optional<QuestionReveal> reveal;

    static QuestionVerdict fromJson(const Json& json);
    // The answer as a QuizAnswer of the verdict's type; none when absent or not fitting.
    std::optional<QuizAnswer> parsedAnswer() const;
};

} // namespace orva::models
