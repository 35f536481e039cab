#pragma once
// What a host hands a question view: the question, the pupil's answer, the verdict and the
// lock, with the callbacks that carry answers out; and the state of one answer option as the
// choice views derive it. Pure values, no widgets.

#include "features/quiz/question_reveals.h"
#include "grading/unit_table.h"
#include "models/quiz_answer.h"
#include "models/quiz_question.h"
#include "models/quiz_settings.h"
#include "models/quiz_verdict.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace orva::features::quiz {

struct QuestionViewArgs {
    models::QuizQuestion question;
    std::optional<models::QuizAnswer> answer;
    std::optional<models::QuestionVerdict> verdict;
    bool locked = false;
    // None clears the question's answer.
    std::function<void(std::optional<models::QuizAnswer>)> onChanged;
    // Empty: the host does not check on a tap.
    std::function<void()> onCommit;
    models::QuizSettings settings;
    grading::UnitTable units = grading::UnitTable::empty();

    // A verdict that carries a reveal.
    bool revealed() const;
    // The revealed solution as the record of a question type (ChoiceReveal, …); empty when
    // there is no reveal.
    template <class Reveal> Reveal reveal() const { return Reveal::of(verdict); }
    // The reveal's item feedback; empty without a reveal.
    QMap<QString, QString> itemFeedback() const;
    // Reports a finished answer: onChanged, then onCommit when set.
    void commit(const models::QuizAnswer& answer) const;
    // onChanged when set.
    void change(std::optional<models::QuizAnswer> answer) const;

    // The answer when it is of kind T, else none (an answer of another kind counts as none).
    template <class T> const T* answerAs() const {
        return answer ? std::get_if<T>(&*answer) : nullptr;
    }
};

enum class QuizOptionState { idle, selected, correct, incorrect, missed };

// The correct option keys when a solution is shown: none without a reveal; the text entries
// of the key's "correct", or the empty set when it is missing or not a list.
std::optional<QSet<QString>> revealedCorrect(const QuestionViewArgs& args);
QuizOptionState choiceState(const QString& optionKey,
                            const std::optional<QSet<QString>>& correctKeys,
                            const QSet<QString>& selectedKeys);

// Chosen, in either look (plain, right or wrong).
inline bool isChecked(QuizOptionState state) {
    return state == QuizOptionState::selected || state == QuizOptionState::correct ||
           state == QuizOptionState::incorrect;
}

// A text that is not blank after trimming.
bool isNonBlank(const std::optional<QString>& text);

} // namespace orva::features::quiz
