/*
 * Answers questions about one args record and passes answers out through its callbacks, where an
 * unset callback is skipped.
 */
#include "features/quiz/views/question_view_args.h"

namespace orva::features::quiz {

bool QuestionViewArgs::revealed() const {
    return verdict && verdict->reveal;
}

QMap<QString, QString> QuestionViewArgs::itemFeedback() const {
    return revealed() ? verdict->reveal->itemFeedback : QMap<QString, QString>{};
}

void QuestionViewArgs::commit(const models::QuizAnswer& value) const {
    // The host has the answer before onCommit runs, so a check started there sees the new value.
    change(value);
    if (onCommit)
        onCommit();
}

void QuestionViewArgs::change(std::optional<models::QuizAnswer> value) const {
    if (onChanged)
        onChanged(std::move(value));
}

std::optional<QSet<QString>> revealedCorrect(const QuestionViewArgs& args) {
    return args.reveal<ChoiceReveal>().correct;
}

// With correct {a, b} and selected {b, c}: a is missed, b correct, c incorrect and d idle. No key
// set at all means nothing is revealed; an empty set is a reveal in which any chosen option is
// incorrect.
QuizOptionState choiceState(const QString& optionKey,
                            const std::optional<QSet<QString>>& correctKeys,
                            const QSet<QString>& selectedKeys) {
    const bool chosen = selectedKeys.contains(optionKey);
    if (!correctKeys)
        return chosen ? QuizOptionState::selected : QuizOptionState::idle;
    const bool right = correctKeys->contains(optionKey);
    if (chosen)
        return right ? QuizOptionState::correct : QuizOptionState::incorrect;
    return right ? QuizOptionState::missed : QuizOptionState::idle;
}

bool isNonBlank(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

} // namespace orva::features::quiz
