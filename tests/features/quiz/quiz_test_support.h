/*
 * Builds questions and verdicts by composing JSON and running it through the models' own fromJson,
 * so tests work with values as parsing yields them, while a choice answer is built directly. The
 * defaults fit together: options "a" and "b", single choice, 2 points.
 */
#pragma once
// Small quiz fixtures: questions with two options, answers and verdicts.

#include "core/json/json.h"
#include "models/quiz_answer.h"
#include "models/quiz_question.h"
#include "models/quiz_verdict.h"

#include <QStringList>

namespace orva::test {

// A question of `type` whose options are "a" and "b".
inline models::QuizQuestion question(qint64 id, const char* type = "single_choice",
                                     Json payload = Json()) {
    // A null payload stands for the two default options; any other payload is used as given.
    if (payload.is_null())
        payload =
            Json::parse(R"({"items":[{"key":"a","role":"option"},{"key":"b","role":"option"}]})");
    Json q = Json::object();
    q["id"] = id;
    q["type"] = type;
    q["points"] = 2;
    q["payload"] = std::move(payload);
    return models::QuizQuestion::fromJson(q);
}

inline models::QuizAnswer choice(const QString& key) {
    return models::ChoiceAnswer{QStringList{key}};
}

inline models::QuestionVerdict verdict(qint64 questionId, bool correct, bool withReveal = false) {
    Json v = Json::object();
    v["question_id"] = questionId;
    v["type"] = "single_choice";
    v["points"] = 2;
    // The fraction and the points must agree: 1.0 of 2 points earns 2.0, and 0.0 earns 0.0.
    v["score_fraction"] = correct ? 1.0 : 0.0;
    v["points_earned"] = correct ? 2.0 : 0.0;
    v["correct"] = correct;
    // The selected key is "a" whichever way `correct` goes, and the optional reveal gives "b" as
    // the key.
    v["answer"] = Json{{"selected", Json::array({"a"})}};
    if (withReveal)
        v["reveal"] = Json::parse(R"({"key":{"selected":["b"]},"marks":{"a":false},
                                     "item_feedback":{"a":"no","b":"yes"},"explanation":"why"})");
    return models::QuestionVerdict::fromJson(v);
}

} // namespace orva::test
