#pragma once
// Whether the pupil's current answer to a question counts as given or complete, and what is
// sent for it, judged without the service. Lenient about the data's shape, strict about the
// answer: an answer of the wrong kind never counts, unknown keys are ignored.

#include "models/quiz_answer.h"
#include "models/quiz_question.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orva::grading {

bool isAnsweredFor(const models::QuizQuestion& question,
                   const std::optional<models::QuizAnswer>& answer);
// Answered, and for gaps, pairs and classifications every part filled.
bool isCompleteFor(const models::QuizQuestion& question,
                   const std::optional<models::QuizAnswer>& answer);
// The answer unchanged; none without one or for an unknown type.
std::optional<models::QuizAnswer>
submittedAnswerFor(const models::QuizQuestion& question,
                   const std::optional<models::QuizAnswer>& answer);
// Gap id -> "choice", "number" or "text", in payload order; the first declaration wins.
QList<std::pair<QString, QString>> fillBlankInputs(const models::QuizQuestion& question);

} // namespace orva::grading
