#pragma once
// What the player's bars show for a session state: the cells of the question strip, the
// primary button, the hint under it and the time left.

#include "features/quiz/controllers/quiz_session_state.h"
#include "features/quiz/widgets/quiz_top_bar.h"

#include <QString>

#include <optional>

namespace orva::features::quiz {

// The count placed inside the text of `key`, in that text's language.
QString playerCountedQuestions(QStringView key, qint64 n);

// One state per question, in paper order.
QList<QuestionCellState> questionCells(const QuizSessionState& state);

// The primary button's situation, first match wins.
enum class PlayerPrimary { resend, expired, submitting, check, finish, next, skip };
PlayerPrimary playerPrimaryOf(const QuizSessionState& state, bool needsCheckButton);
const char* playerPrimaryKey(PlayerPrimary primary);
bool playerPreviousEnabled(const QuizSessionState& state);
struct PlayerHint {
    QString text;
    bool warning = false;
};
std::optional<PlayerHint> playerHintOf(const QuizSessionState& state);
// The time left of a timed paper, never below 0; none when untimed.
std::optional<qint64> remainingSecondsOf(const QuizSessionState& state);

} // namespace orva::features::quiz
