/*
 * Judges an answer on the client side by looking only at the question and the answer.
 * isAnsweredFor picks the answer type that belongs to the question type and asks for a minimum of
 * usable content. isCompleteFor builds on it and, for gaps, pairs and classifications, goes on to
 * check each declared part. The helpers drop input the question does not declare, so stray keys
 * cannot make an answer count. Nothing here compares with an answer key or changes the answer.
 */
#include "grading/answer_sanitising.h"

#include "core/text/arabic_normalize.h"
#include "grading/fill_blank_grader.h"
#include "grading/grading_coercion.h"
#include "grading/physics_number.h"

#include <algorithm>

namespace orva::grading {

namespace {

using models::QuestionType;
using models::QuizAnswer;
using models::QuizQuestion;

// The distinct selected keys that name an option.
QStringList known(const QStringList& selected, const QuizQuestion& question) {
    // The option keys are gathered first so that each selected key is matched against the current
    // question; what remains keeps the order of selection.
    QStringList options;
    for (const models::QuizItem& item : question.itemsOf(QStringLiteral("option")))
        options.append(item.key);
    QStringList out;
    for (const QString& key : selected)
        if (options.contains(key) && !out.contains(key))
            out.append(key);
    return out;
}

QStringList unitChoices(const QuizQuestion& question) {
    return stringList(field(question.payload, "unit_choices"));
}

// "choose" needs a unit from the offered list and "free" needs one that is not blank. With a
// different mode, or none, the unit is not looked at, so a bare number is enough.
bool unitPasses(const QuizQuestion& question, const std::optional<QString>& unit) {
    const Json& mode = field(question.payload, "unit_mode");
    if (mode == "choose")
        return unit && unitChoices(question).contains(*unit);
    if (mode == "free")
        return unit && !unit->trimmed().isEmpty();
    return true;
}

// No kind means the gap id is not declared by the question, and such a gap never counts. A number
// gap has to parse as a number, so "abc" leaves it unfilled; other gaps need some text left after
// normalising.
bool gapFilled(const std::optional<QString>& kind, const std::optional<QString>& text) {
    if (!kind || !text)
        return false;
    if (*kind == u"number")
        return PhysicsNumber::parse(QStringView(*text)).has_value();
    return !core::normalizeArabic(QStringView(*text)).isEmpty();
}

std::optional<QString> kindOf(const QList<std::pair<QString, QString>>& inputs, const QString& id) {
    for (const auto& [gap, kind] : inputs)
        if (gap == id)
            return kind;
    return std::nullopt;
}

// Every item of the role has an entry in the answer's map.
bool coversRole(const QuizQuestion& question, const char* role, const models::TextMap& map) {
    // Tests only that the key is present, not what it maps to. With no items of the role the
    // result is true, so callers first make sure that something was answered.
    const auto items = question.itemsOf(QString::fromLatin1(role));
    return std::all_of(items.begin(), items.end(),
                       [&](const models::QuizItem& item) { return map.contains(item.key); });
}

// Gives null both for a missing answer and for one of another kind, which lets callers test once.
// The pointer refers into the caller's optional and must not outlive it.
template <class Kind> const Kind* kindIf(const std::optional<QuizAnswer>& answer) {
    return answer ? std::get_if<Kind>(&answer.value()) : nullptr;
}

} // namespace

QList<std::pair<QString, QString>> fillBlankInputs(const QuizQuestion& question) {
    return FillBlankGrader::gaps(question.payload);
}

bool isAnsweredFor(const QuizQuestion& question, const std::optional<QuizAnswer>& answer) {
    if (!answer)
        return false;
    // The switch has no default, so compilers that check enum switches can report a question type
    // added later.
    switch (question.type) {
    case QuestionType::singleChoice:
    case QuestionType::multipleChoice:
    case QuestionType::imageChoice: {
        const auto* a = kindIf<models::ChoiceAnswer>(answer);
        if (!a)
            return false;
        // Counting after known() means duplicates and foreign keys do not matter: selecting "a",
        // "a", "x" where only "a" is an option counts as one pick.
        const qsizetype picked = known(a->selected, question).size();
        // For image choice the payload decides, and only the JSON value true switches to several
        // picks; the text "true" or a missing entry means one.
        const bool multiple = question.type == QuestionType::multipleChoice ||
                              (question.type == QuestionType::imageChoice &&
                               field(question.payload, "multiple") == true);
        return multiple ? picked >= 1 : picked == 1;
    }
    case QuestionType::trueFalse: {
        const auto* a = kindIf<models::BoolAnswer>(answer);
        // Tests for the presence of a value, not its truth: "false" is an answer as well.
        return a && a->value.has_value();
    }
    case QuestionType::fillBlank: {
        const auto* a = kindIf<models::GapsAnswer>(answer);
        if (!a)
            return false;
        const auto inputs = fillBlankInputs(question);
        const auto& entries = a->gaps.entries();
        // One filled gap is enough to count as answered; isCompleteFor asks for the rest.
        return std::any_of(entries.begin(), entries.end(), [&](const models::TextMap::Entry& e) {
            return gapFilled(kindOf(inputs, e.first), e.second);
        });
    }
    case QuestionType::numeric: {
        const auto* a = kindIf<models::NumericAnswer>(answer);
        return a && PhysicsNumber::parse(QStringView(a->value)) && unitPasses(question, a->unit);
    }
    case QuestionType::matching: {
        const auto* a = kindIf<models::PairsAnswer>(answer);
        return a && !a->pairs.isEmpty();
    }
    case QuestionType::ordering: {
        const auto* a = kindIf<models::OrderAnswer>(answer);
        // A single entry does not yet express an order.
        return a && a->order.size() >= 2;
    }
    case QuestionType::shortAnswer: {
        const auto* a = kindIf<models::TextAnswer>(answer);
        return a && !core::arabicTokens(a->text).isEmpty();
    }
    case QuestionType::classification: {
        const auto* a = kindIf<models::MapAnswer>(answer);
        return a && !a->map.isEmpty();
    }
    case QuestionType::hotspot: {
        const auto* a = kindIf<models::PointsAnswer>(answer);
        return a && !a->points.isEmpty();
    }
    case QuestionType::slider:
        // A slider answer counts by being there; its position is not examined.
        return kindIf<models::SliderAnswer>(answer) != nullptr;
    case QuestionType::unknown:
        break;
    }
    return false;
}

bool isCompleteFor(const QuizQuestion& question, const std::optional<QuizAnswer>& answer) {
    if (!isAnsweredFor(question, answer))
        return false;
    if (const auto* a = kindIf<models::GapsAnswer>(answer);
        a && question.type == QuestionType::fillBlank) {
        const auto inputs = fillBlankInputs(question);
        // Runs over the declared gaps, not the given entries, so a gap without an entry is
        // noticed: two filled out of three is answered but not complete. The list cannot be empty
        // here, because isAnsweredFor has already found a declared gap that is filled.
        return std::all_of(inputs.begin(), inputs.end(), [&](const auto& gap) {
            return gapFilled(gap.second, a->gaps.value(gap.first));
        });
    }
    // Only the left side has to be covered; right items may stay unused.
    if (const auto* a = kindIf<models::PairsAnswer>(answer);
        a && question.type == QuestionType::matching)
        return coversRole(question, "left", a->pairs);
    if (const auto* a = kindIf<models::MapAnswer>(answer);
        a && question.type == QuestionType::classification)
        return coversRole(question, "item", a->map);
    // For the remaining types, answered and complete mean the same.
    return true;
}

// Does not ask isAnsweredFor, so a partly filled answer is passed on as well.
std::optional<QuizAnswer> submittedAnswerFor(const QuizQuestion& question,
                                             const std::optional<QuizAnswer>& answer) {
    if (!answer || question.type == QuestionType::unknown)
        return std::nullopt;
    return answer;
}

} // namespace orva::grading
