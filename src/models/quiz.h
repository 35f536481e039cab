#pragma once
// Quiz rows and the pupil's standing on a quiz, with the question types, the quiz mode and
// the reveal policy.

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orva::models {

// The member positions are fixed (screens select by position); unknown is always last.
enum class QuestionType {
    singleChoice,
    multipleChoice,
    trueFalse,
    fillBlank,
    numeric,
    matching,
    ordering,
    shortAnswer,
    classification,
    imageChoice,
    hotspot,
    slider,
    unknown
};

// Exact wire texts ("single_choice", …); anything else, and none, is unknown.
QuestionType questionTypeFromWire(const std::optional<QString>& text);
// "unknown" for unknown, which is never matched when reading.
QString wire(QuestionType value);

enum class QuizMode { practice, exam };

// Exactly "exam" is exam; anything else, and none, is practice.
QuizMode quizModeFromWire(const std::optional<QString>& text);
// The member name, which is also the wire text.
QString wire(QuizMode value);

enum class RevealPolicy { immediate, afterSubmit, never };

// Exactly "immediate" or "never"; anything else, and none, is afterSubmit.
RevealPolicy revealPolicyFromWire(const std::optional<QString>& text);
QString wire(RevealPolicy value);

struct QuizProgress {
    qint64 attemptsCount = 0;
    std::optional<double> bestPercent;
    bool bestPassed = false;
    std::optional<qint64> lastAttemptId;
    std::optional<QDateTime> lastSubmittedAt;

    static QuizProgress fromJson(const Json& json);
    bool operator==(const QuizProgress&) const = default;
};

struct QuizListItem {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    std::optional<qint64> unitId;
    std::optional<qint64> lessonId;
    std::optional<qint64> labExperimentId;
    QString title;
    std::optional<QString> description;
    QuizMode defaultMode = QuizMode::practice;
    RevealPolicy revealPolicy = RevealPolicy::afterSubmit;
    std::optional<qint64> timeLimitSeconds; // at least 1 when present
    qint64 passPercent = 50;                // not clamped
    qint64 questionsCount = 0;
    double maxScore = 0;
    bool isFavorite = false;
    bool isDownloadable = true;
    QuizProgress progress;

    static QuizListItem fromJson(const Json& json);
    bool operator==(const QuizListItem&) const = default;
};

} // namespace orva::models
