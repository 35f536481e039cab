#pragma once
// The two practice papers: today's challenge (its state, outcome and questions) and the set
// of questions the pupil got wrong.

#include "core/json/json_fwd.h"
#include "models/quiz_question.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

enum class DailyStatus { available, done, noYear, unknown };

// Exact wire texts ("available", "done", "no_year"); anything else, and none, is unknown.
DailyStatus dailyStatusFromWire(const std::optional<QString>& text);
QString wire(DailyStatus value);

struct DailyResult {
    qint64 attemptId = 0;
    double score = 0;
    double maxScore = 0;
    double percent = 0;
    bool passed = false;

    static DailyResult fromJson(const Json& json);
};

struct DailyChallengeState {
    QString date; // the day as the service writes it; sent back unchanged
    DailyStatus status = DailyStatus::unknown;
    qint64 questionsCount = 0;
    std::optional<qint64> timeLimitSeconds; // at least 1 when present
    std::optional<DailyResult> result;

    static DailyChallengeState fromJson(const Json& json);
};

struct DailyChallenge : DailyChallengeState {
    std::optional<QList<QuizQuestion>> questions; // sent only while available

    static DailyChallenge fromJson(const Json& json);
};

struct MistakesSet {
    QString title;
    qint64 totalCount = 0; // the number of questions read when not sent
    QList<QuizQuestion> questions;

    static MistakesSet fromJson(const Json& json);
};

} // namespace orva::models
