#pragma once
// One play-through of a quiz, the daily challenge or a mistakes set, as one immutable value:
// the paper, the answers, the verdicts of questions checked one by one, the clock and the
// submission. Derived facts are computed on each call.

#include "core/network/api_exception.h"
#include "models/quiz.h"
#include "models/quiz_answer.h"
#include "models/quiz_attempt.h"
#include "models/quiz_launch.h"
#include "models/quiz_question.h"
#include "models/quiz_verdict.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace orva::features::quiz {

// Why a paper cannot be played.
enum class QuizUnavailable { none, empty, noMistakes, dailyDone, noYear };

struct QuizPaper {
    models::QuizSource source = models::QuizSource::quiz;
    QList<models::QuizQuestion> questions; // in play order
    models::QuizMode mode = models::QuizMode::practice;
    models::RevealPolicy revealPolicy = models::RevealPolicy::afterSubmit;
    std::optional<qint64> timeLimitSeconds; // none: no limit
    qint64 attemptsCount = 0;               // attempts made before this paper loaded
    std::optional<qint64> unitId;
    std::optional<QString> date; // the daily challenge's day, "yyyy-MM-dd"
    QuizUnavailable unavailable = QuizUnavailable::none;

    bool isPlayable() const { return unavailable == QuizUnavailable::none && !questions.isEmpty(); }
};

struct QuizSessionState {
    // The fields an operation may replace; paper and instantFeedback are fixed, and an absent
    // result or refusal keeps the present one.
    struct Changes {
        std::optional<QMap<qint64, models::QuizAnswer>> answers{};
        std::optional<bool> autoSubmitted{};
        std::optional<QSet<qint64>> checking{};
        std::optional<QMap<qint64, models::QuestionVerdict>> corrections{};
        std::optional<qint64> elapsedSeconds{};
        std::optional<bool> expired{};
        std::optional<int> index{};
        std::optional<core::ApiException> refusal{};
        std::optional<bool> resendNeeded{};
        std::optional<models::QuizAttemptResult> result{};
        std::optional<bool> submitting{};
    };

    QuizPaper paper;
    bool instantFeedback = false;
    int index = 0;
    QMap<qint64, models::QuizAnswer> answers;          // question id -> current answer
    QMap<qint64, models::QuestionVerdict> corrections; // question id -> verdict of a check
    QSet<qint64> checking;                             // checks under way; never corrected too
    bool submitting = false;
    bool expired = false;
    qint64 elapsedSeconds = 0;
    std::optional<models::QuizAttemptResult> result;
    bool autoSubmitted = false;
    bool resendNeeded = false;
    std::optional<core::ApiException> refusal;

    // The state a new session starts from.
    static QuizSessionState initial(QuizPaper paper, bool instantFeedback);

    int count() const { return static_cast<int>(paper.questions.size()); }
    bool isAnswered(const models::QuizQuestion& question) const;
    int answeredCount() const;
    int unansweredCount() const { return count() - answeredCount(); }
    bool isLast() const { return index >= count() - 1; }
    std::optional<models::QuizQuestion> current() const;
    std::optional<models::QuizAnswer> answerOf(qint64 questionId) const;
    // A locked answer can be neither changed nor checked.
    bool isLocked(qint64 questionId) const;

    QuizSessionState copyWith(Changes changes) const;
};

// The outcome of one submit call.
struct SubmitSucceeded {};
struct SubmitFailed {
    core::ApiException error;
};
struct SubmitIgnored {};
using SubmitOutcome = std::variant<SubmitSucceeded, SubmitFailed, SubmitIgnored>;

} // namespace orva::features::quiz
