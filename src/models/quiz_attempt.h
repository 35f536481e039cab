#pragma once
// Attempts at a quiz or practice paper: the history row and the graded result.

#include "core/json/json_fwd.h"
#include "models/quiz_question.h"
#include "models/quiz_verdict.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

struct QuizAttemptSummary {
    qint64 id = 0;
    std::optional<qint64> quizId; // none for a practice attempt
    QString source = QStringLiteral("quiz");
    QString mode = QStringLiteral("practice");
    QString title;
    double score = 0;
    double maxScore = 0;
    double percent = 0;
    bool passed = false;
    qint64 durationSeconds = 0;
    QDateTime submittedAt; // the epoch when not sent

    static QuizAttemptSummary fromJson(const Json& json);
};

struct QuizAttemptResult : QuizAttemptSummary {
    qint64 passPercent = 50;
    qint64 questionsCount = 0;
    std::optional<qint64> correctCount;
    std::optional<QList<QuestionVerdict>> results; // only when sent as an array
    std::optional<QList<QuizQuestion>> questions;  // only when sent as an array

    static QuizAttemptResult fromJson(const Json& json);
};

} // namespace orva::models
