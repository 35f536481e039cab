/*
 * Reads question numbers out of example titles and uses them to put a solution's examples in
 * question order. matchSolutionSteps() first collects the examples, then gives each the slot its
 * title names, and falls back to the given order as soon as one title is of no use.
 */
#include "features/exercises/solution_steps.h"

#include <QRegularExpression>

#include <variant>

namespace orva::features::exercises {

namespace {

// A digit's value in any of the three scripts.
int digitValue(QChar c) {
    // Whatever is outside the first two ranges is taken as Extended Arabic-Indic, so callers may
    // pass digits only; the pattern below ensures that.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'\u0660' && u <= u'\u0669')
        return u - u'\u0660';
    return u - u'\u06F0';
}

} // namespace

std::optional<int> questionNumberIn(const QString& text) {
    static const QRegularExpression digits(QStringLiteral(u"[0-9\u0660-\u0669\u06F0-\u06F9]+"));
    const QRegularExpressionMatch run = digits.match(text);
    if (!run.hasMatch())
        return std::nullopt;
    int value = 0;
    for (const QChar c : run.capturedView()) {
        value = value * 10 + digitValue(c);
        // Checked after each digit, so a long run stops before int can overflow. Leading zeros do
        // no harm: "0007" gives 7.
        if (value > 9999)
            return std::nullopt;
    }
    return value;
}

std::optional<QList<models::ExampleBlock>>
matchSolutionSteps(qsizetype questionCount, const QList<models::ContentBlock>& blocks) {
    if (questionCount <= 0)
        return std::nullopt;
    QList<models::ExampleBlock> candidates;
    for (const models::ContentBlock& block : blocks) {
        if (std::holds_alternative<models::UnknownBlock>(block))
            continue;
        const auto* example = std::get_if<models::ExampleBlock>(&block);
        if (!example)
            return std::nullopt;
        candidates << *example;
    }
    if (candidates.size() != questionCount)
        return std::nullopt;

    QList<std::optional<models::ExampleBlock>> slots(questionCount);
    for (const models::ExampleBlock& example : candidates) {
        const std::optional<int> n = questionNumberIn(example.title);
        // One unusable title drops the numbering for all: titles 2 and 2 keep the given order.
        if (!n || *n < 1 || *n > questionCount || slots[*n - 1])
            return candidates; // the k-th example answers question k
        slots[*n - 1] = example;
    }
    QList<models::ExampleBlock> ordered;
    ordered.reserve(questionCount);
    // The counts are equal and no slot was taken twice, so each slot is filled here.
    for (const auto& slot : slots)
        ordered << *slot;
    return ordered;
}

} // namespace orva::features::exercises
