/*
 * Derives what the player's bars display from a session state, without changing the state or
 * storing anything. The order of the tests carries the rules: a correction outranks the answer it
 * judges, and a failed sending, expiry or running submission outranks the ordinary buttons.
 * playerPrimaryOf picks the button's situation and playerPrimaryKey turns that into a label key,
 * while the hint and the remaining time are worked out independently of it.
 */
#include "features/quiz/quiz_player_bar_state.h"

#include "grading/answer_sanitising.h"
#include "l10n/tr.h"

namespace orva::features::quiz {

namespace {

bool playerAnswered(const QuizSessionState& state, const models::QuizQuestion& question) {
    return grading::isAnsweredFor(question, state.answerOf(question.id));
}

} // namespace

QString playerCountedQuestions(QStringView key, qint64 n) {
    return l10n::Tr::trCount(l10n::Tr::languageOf(key), u"questions", n);
}

QList<QuestionCellState> questionCells(const QuizSessionState& state) {
    QList<QuestionCellState> cells;
    cells.reserve(state.count());
    for (const models::QuizQuestion& q : state.paper.questions) {
        const auto verdict = state.corrections.constFind(q.id);
        const auto answer = state.answerOf(q.id);
        // Once a question is corrected, its verdict alone decides the cell: not correct with a
        // scoreFraction of 0.5 gives partial, with 0 gives wrong.
        if (verdict != state.corrections.constEnd()) {
            if (verdict->correct)
                cells.append(QuestionCellState::correct);
            else if (verdict->scoreFraction > 0)
                cells.append(QuestionCellState::partial);
            else
                cells.append(QuestionCellState::wrong);
        } else if (grading::isCompleteFor(q, answer)) {
            // Completeness is tested before mere presence, so an answer that is only partly filled
            // in falls through to started.
            cells.append(QuestionCellState::answered);
        } else if (grading::isAnsweredFor(q, answer)) {
            cells.append(QuestionCellState::started);
        } else {
            cells.append(QuestionCellState::unanswered);
        }
    }
    return cells;
}

PlayerPrimary playerPrimaryOf(const QuizSessionState& state, bool needsCheckButton) {
    // Comes before expired because both flags can be set: an expired paper whose sending failed
    // must offer the resend button, not a busy one.
    if (state.resendNeeded)
        return PlayerPrimary::resend;
    if (state.expired)
        return PlayerPrimary::expired;
    if (state.submitting)
        return PlayerPrimary::submitting;
    const auto current = state.current();
    const bool answered = current && playerAnswered(state, *current);
    // Comes before the last-question test: an answered last question that still needs checking
    // shows check, and finish only afterwards.
    if (needsCheckButton && answered)
        return PlayerPrimary::check;
    if (state.isLast())
        return PlayerPrimary::finish;
    // A corrected question counts as dealt with even when it has no answer, so it gets next and
    // not skip.
    if (answered || (current && state.corrections.contains(current->id)))
        return PlayerPrimary::next;
    return PlayerPrimary::skip;
}

const char* playerPrimaryKey(PlayerPrimary primary) {
    switch (primary) {
    case PlayerPrimary::resend:
        return "quiz.player.resend";
    case PlayerPrimary::check:
        return "quiz.player.check";
    case PlayerPrimary::next:
        return "quiz.player.next";
    case PlayerPrimary::skip:
        return "quiz.player.skip";
    // Expired and submitting share the finish label; the player screen marks the button busy for
    // those two.
    default:
        return "quiz.player.finish";
    }
}

bool playerPreviousEnabled(const QuizSessionState& state) {
    return state.index > 0 && !state.submitting && !state.expired;
}

std::optional<PlayerHint> playerHintOf(const QuizSessionState& state) {
    if (state.expired)
        return state.resendNeeded ? PlayerHint{l10n::Tr::tr(u"quiz.player.expired_failed"), true}
                                  : PlayerHint{l10n::Tr::tr(u"quiz.player.expired_sending"), false};
    // Blank questions raise no hint until the last question is reached.
    if (state.isLast() && state.unansweredCount() > 0)
        return PlayerHint{l10n::Tr::tr(u"quiz.player.unanswered_left",
                                       {{QStringLiteral("count"),
                                         playerCountedQuestions(u"quiz.player.unanswered_left",
                                                                state.unansweredCount())}}),
                          true};
    return std::nullopt;
}

std::optional<qint64> remainingSecondsOf(const QuizSessionState& state) {
    if (!state.paper.timeLimitSeconds)
        return std::nullopt;
    // With a limit of 600 and 630 seconds elapsed the difference is -30, and 0 is returned.
    return qMax<qint64>(0, *state.paper.timeLimitSeconds - state.elapsedSeconds);
}
} // namespace orva::features::quiz
