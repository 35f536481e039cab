#include "features/quiz/views/question_view_args.h"

#include "core/json/json_coercion.h"

namespace orva::features::quiz {

namespace {
const Json& revealMap(const std::optional<models::QuestionVerdict>& verdict, bool marks) {
    static const Json empty = Json::object();
    if (!verdict || !verdict->reveal)
        return empty;
    const models::QuestionReveal& reveal = *verdict->reveal;
    const Json& value = marks ? (reveal.marks ? *reveal.marks : empty) : reveal.key;
    return value.is_object() ? value : empty;
}
} // namespace

bool QuestionViewArgs::revealed() const {
    return verdict && verdict->reveal;
}

const Json& QuestionViewArgs::key() const {
    return revealMap(verdict, false);
}

const Json& QuestionViewArgs::marks() const {
    return revealMap(verdict, true);
}

QMap<QString, QString> QuestionViewArgs::itemFeedback() const {
    return revealed() ? verdict->reveal->itemFeedback : QMap<QString, QString>{};
}

void QuestionViewArgs::commit(const models::QuizAnswer& value) const {
    change(value);
    if (onCommit)
        onCommit();
}

void QuestionViewArgs::change(std::optional<models::QuizAnswer> value) const {
    if (onChanged)
        onChanged(std::move(value));
}

std::optional<QSet<QString>> revealedCorrect(const QuestionViewArgs& args) {
    if (!args.revealed())
        return std::nullopt;
    QSet<QString> keys;
    const Json& correct = core::field(args.verdict->reveal->key, "correct");
    if (correct.is_array())
        for (const Json& entry : correct)
            if (entry.is_string())
                keys.insert(core::toQString(entry.get<std::string>()));
    return keys;
}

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

std::optional<QString> nonBlankText(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    const QString text = core::toQString(value.get<std::string>());
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

bool isNonBlank(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

} // namespace orva::features::quiz
