/*
 * Grades choice answers by reducing both the key's correct list and the pupil's selection to
 * distinct keys the payload offers, then comparing the two sets. Grading, feedback and reveal all
 * go through the same filter, so they agree on which keys exist. Because the lists hold no
 * duplicates, their sizes can be used directly in the score.
 */
#include "grading/choice_grader.h"

#include "core/json/json_coercion.h"
#include "grading/grading_coercion.h"

#include <algorithm>

namespace orva::grading {

QStringList ChoiceGrader::known(const Json& raw, const QStringList& allowed) {
    QStringList out;
    if (!raw.is_array())
        return out;
    for (const Json& element : raw) {
        if (!element.is_string())
            continue;
        const QString key = core::toQString(element.get_ref<const std::string&>());
        if (allowed.contains(key) && !out.contains(key))
            out.append(key);
    }
    return out;
}

GradeResult ChoiceGrader::grade(const Json& payload, const Json& key, const Json& answer,
                                bool multiple) {
    const QStringList options = itemKeysOf(payload, "option");
    const QStringList correct = known(field(key, "correct"), options);
    const QStringList selected = known(field(answer, "selected"), options);
    // With one pick allowed, the key may still list several correct options and any of them earns
    // full credit. Two recognised picks score 0 even if both are right.
    if (!multiple)
        return {selected.size() == 1 && correct.contains(selected.front()) ? 1.0 : 0.0, {}};
    // Also keeps the division by the number of correct options below from meeting zero.
    if (correct.isEmpty() || selected.isEmpty())
        return GradeResult::zero();
    const auto hits = std::count_if(selected.begin(), selected.end(),
                                    [&](const QString& k) { return correct.contains(k); });
    const auto wrong = selected.size() - hits;
    if (isAllOrNothing(key, false))
        return {wrong == 0 && hits == correct.size() ? 1.0 : 0.0, {}};
    // Each wrong pick costs its share of the wrong options. With 5 options, 2 correct, picking
    // both and one wrong gives 2/2 - 1/3, about 0.67; picking all five gives 1 - 3/3 = 0. If every
    // option is correct there is nothing to penalise.
    const auto distractors = options.size() - correct.size();
    const double penalty = distractors > 0 ? double(wrong) / double(distractors) : 0.0;
    return {std::max(0.0, double(hits) / double(correct.size()) - penalty), {}};
}

Json ChoiceGrader::itemFeedback(const Json& payload, const Json& key, const Json& answer) {
    Json out = Json::object();
    const Json feedback = feedbackOf(key);
    if (feedback.empty())
        return out;
    const QStringList options = itemKeysOf(payload, "option");
    const QStringList correct = known(field(key, "correct"), options);
    for (const QString& pick : known(field(answer, "selected"), options)) {
        if (correct.contains(pick))
            continue;
        const std::string k = core::toStdString(pick);
        if (auto it = feedback.find(k); it != feedback.end())
            out[k] = *it;
    }
    return out;
}

Json ChoiceGrader::revealKey(const Json& payload, const Json& key) {
    return Json{{"correct", known(field(key, "correct"), itemKeysOf(payload, "option"))}};
}

} // namespace orva::grading
