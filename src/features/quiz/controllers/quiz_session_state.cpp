/*
 * Builds and queries the value a quiz session publishes. A session starts from initial and each
 * later state comes from copyWith, which leaves the old value untouched, so whoever holds an
 * earlier state still sees it whole. The queries work from the paper, the index and the maps keyed
 * by question id.
 */
#include "features/quiz/controllers/quiz_session_state.h"

#include "grading/answer_sanitising.h"

namespace orva::features::quiz {

QuizSessionState QuizSessionState::initial(QuizPaper paper, bool instantFeedback) {
    QuizSessionState s;
    s.paper = std::move(paper);
    s.instantFeedback = instantFeedback;
    return s;
}

bool QuizSessionState::isAnswered(const models::QuizQuestion& question) const {
    return grading::isAnsweredFor(question, answerOf(question.id));
}

int QuizSessionState::answeredCount() const {
    int n = 0;
    for (const models::QuizQuestion& q : paper.questions)
        n += isAnswered(q) ? 1 : 0;
    return n;
}

std::optional<models::QuizQuestion> QuizSessionState::current() const {
    // Also covers an empty paper: with count 0 even index 0 gives none, so at is not reached with
    // a bad index.
    if (index < 0 || index >= count())
        return std::nullopt;
    return paper.questions.at(index);
}

std::optional<models::QuizAnswer> QuizSessionState::answerOf(qint64 questionId) const {
    const auto it = answers.constFind(questionId);
    if (it == answers.constEnd())
        return std::nullopt;
    return *it;
}

// The first three conditions lock the whole paper, the last two only this question.
bool QuizSessionState::isLocked(qint64 questionId) const {
    return expired || submitting || result.has_value() || corrections.contains(questionId) ||
           checking.contains(questionId);
}

QuizSessionState QuizSessionState::copyWith(Changes c) const {
    QuizSessionState s = *this;
    // Absent and empty differ: no map keeps the present answers, while an empty map clears them.
    // The same holds for checking and corrections.
    if (c.answers)
        s.answers = std::move(*c.answers);
    if (c.autoSubmitted)
        s.autoSubmitted = *c.autoSubmitted;
    if (c.checking)
        s.checking = std::move(*c.checking);
    if (c.corrections)
        s.corrections = std::move(*c.corrections);
    if (c.elapsedSeconds)
        s.elapsedSeconds = *c.elapsedSeconds;
    if (c.expired)
        s.expired = *c.expired;
    if (c.index)
        s.index = *c.index;
    if (c.refusal)
        s.refusal = std::move(c.refusal);
    if (c.resendNeeded)
        s.resendNeeded = *c.resendNeeded;
    if (c.result)
        s.result = std::move(c.result);
    if (c.submitting)
        s.submitting = *c.submitting;
    return s;
}

} // namespace orva::features::quiz
