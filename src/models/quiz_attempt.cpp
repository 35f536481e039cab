/*
 * Reads attempts from the service's JSON in two layers: the history row, then the graded result
 * built on it. The result reader fills its base part through the summary reader, so both share the
 * same defaults for the common fields.
 */
#include "models/quiz_attempt.h"

#include "models/model_json.h"

namespace orva::models {

QuizAttemptSummary QuizAttemptSummary::fromJson(const Json& json) {
    QuizAttemptSummary a;
    a.id = integer(json, "id");
    a.quizId = optInteger(json, "quiz_id");
    a.source = optText(json, "source").value_or(QStringLiteral("quiz"));
    a.mode = optText(json, "mode").value_or(QStringLiteral("practice"));
    a.title = text(json, "title");
    a.score = asDouble(field(json, "score")).value_or(0.0);
    a.maxScore = asDouble(field(json, "max_score")).value_or(0.0);
    a.percent = asDouble(field(json, "percent")).value_or(0.0);
    a.passed = flag(json, "passed");
    a.durationSeconds = integer(json, "duration_seconds");
    a.submittedAt =
        instant(json, "submitted_at").value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    return a;
}

QuizAttemptResult QuizAttemptResult::fromJson(const Json& json) {
    QuizAttemptResult r;
    // Assigns the base part alone; the result's own fields keep their initial values until the
    // lines below set them.
    static_cast<QuizAttemptSummary&>(r) = QuizAttemptSummary::fromJson(json);
    r.passPercent = integer(json, "pass_percent", 50);
    r.questionsCount = integer(json, "questions_count");
    r.correctCount = optInteger(json, "correct_count");
    const Json& results = field(json, "results");
    // An empty array still sets the optional, so "sent but empty" stays distinct from "not sent as
    // an array".
    if (results.is_array())
        r.results = parseList(results, &QuestionVerdict::fromJson);
    const Json& questions = field(json, "questions");
    if (questions.is_array())
        r.questions = parseList(questions, &QuizQuestion::fromJson);
    return r;
}

} // namespace orva::models
