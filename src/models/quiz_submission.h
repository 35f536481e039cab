#pragma once
// The bodies of the two submit requests: a quiz paper and a practice paper.

#include "core/json/json_fwd.h"
#include "models/quiz.h"
#include "models/quiz_answer.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

// One question of a submitted paper.
struct SubmittedAnswer {
    qint64 questionId = 0;
    std::optional<QuizAnswer> answer; // none: unanswered
    bool checked = false;             // already checked one by one during the session

    // "question_id", "answer" (null when none), and "checked": true only when set.
    Json toJson() const;
};

struct QuizSubmission {
    QuizMode mode = QuizMode::practice;
    QList<SubmittedAnswer> answers; // in play order
    qint64 durationSeconds = 0;

    // "mode", "answers", "duration_seconds" (not below 0).
    Json toJson() const;
};

enum class PracticeSource { daily, mistakes };

// The member name: "daily" or "mistakes".
QString wire(PracticeSource value);

struct PracticeSubmission {
    PracticeSource source = PracticeSource::daily;
    QList<SubmittedAnswer> answers;
    qint64 durationSeconds = 0;
    std::optional<QString> date; // the daily challenge's day as the service sent it

    // "source", "date" (only when set), "answers", "duration_seconds" (not below 0).
    Json toJson() const;
};

} // namespace orva::models
