/*
 * Checks the pupil's left-to-right pairs against the key and turns the result into a score,
 * feedback texts or a revealed key. The answer is first filtered down to usable pairs, then judged
 * once per left item; grade and itemFeedback both build on that verdict, so marks and feedback
 * agree. Verdicts are tied to left items by index, so one lefts list must serve a whole call.
 */
#include "grading/matching_grader.h"

#include "core/json/json_coercion.h"
#include "grading/grading_coercion.h"

#include <QHash>

namespace orva::grading {

namespace {

using Chosen = QHash<QString, QString>;

// The pupil's pairs between known left items and known right items.
Chosen chosen(const Json& payload, const Json& answer, const QStringList& lefts) {
    Chosen out;
    const QStringList rights = itemKeysOf(payload, "right");
    const Json* pairs = coerceMapRef(field(answer, "pairs"));
    if (!pairs)
        return out;
    // A right item that is unknown or not a string is dropped here and later counts as unanswered.
    for (const QString& left : lefts)
        if (auto right = stringOf(field(*pairs, left)); right && rights.contains(*right))
            out.insert(left, *right);
    return out;
}

struct Outcome {
    Chosen chosen;
    QList<bool> right; // per left item, in payload order
};

Outcome outcome(const Json& payload, const Json& key, const Json& answer,
                const QStringList& lefts) {
    Outcome out{chosen(payload, answer, lefts), {}};
    const Json* keyPairs = coerceMapRef(field(key, "pairs"));
    const Json& oneToOneFlag = field(payload, "one_to_one");
    // Just an explicit JSON false allows reuse; a missing flag or one of another type keeps the
    // one-to-one rule.
    const bool oneToOne = !(oneToOneFlag.is_boolean() && !oneToOneFlag.get<bool>());
    QHash<QString, int> uses;
    for (const QString& right : std::as_const(out.chosen))
        ++uses[right];
    for (const QString& left : lefts) {
        auto it = out.chosen.constFind(left);
        // A right item used twice spoils each pair that uses it: with a→1 and b→1 both are false,
        // even if the key says a→1.
        if (it == out.chosen.constEnd() || (oneToOne && uses.value(*it) > 1)) {
            out.right.append(false);
            continue;
        }
        const auto expected = keyPairs ? stringOf(field(*keyPairs, left)) : std::nullopt;
        // Without a string in the key for this left item, expected is empty and compares unequal
        // to the pair.
        out.right.append(expected == *it);
    }
    return out;
}

} // namespace

GradeResult MatchingGrader::grade(const Json& payload, const Json& key, const Json& answer) {
    const QStringList lefts = itemKeysOf(payload, "left");
    if (lefts.isEmpty())
        return GradeResult::zero();
    const Outcome result = outcome(payload, key, answer, lefts);
    Json pairs = Json::object();
    int c = 0;
    for (qsizetype i = 0; i < lefts.size(); ++i) {
        pairs[core::toStdString(lefts[i])] = result.right[i];
        c += result.right[i];
    }
    const auto n = lefts.size();
    // Unanswered items still count in n, so 3 right of 4 gives 0.75, or 0 under all or nothing.
    const double score = isAllOrNothing(key, false) ? (c == n ? 1.0 : 0.0) : double(c) / double(n);
    return {score, Json{{"pairs", std::move(pairs)}}};
}

Json MatchingGrader::itemFeedback(const Json& payload, const Json& key, const Json& answer) {
    Json out = Json::object();
    const Json feedback = feedbackOf(key);
    if (feedback.empty())
        return out;
    const QStringList lefts = itemKeysOf(payload, "left");
    const Outcome result = outcome(payload, key, answer, lefts);
    for (qsizetype i = 0; i < lefts.size(); ++i) {
        // Unanswered items get no text, but a pair lost to a one-to-one clash does.
        if (!result.chosen.contains(lefts[i]) || result.right[i])
            continue;
        const std::string k = core::toStdString(lefts[i]);
        if (auto it = feedback.find(k); it != feedback.end())
            out[k] = *it;
    }
    return out;
}

Json MatchingGrader::revealKey(const Json& payload, const Json& key) {
    Json pairs = Json::object();
    if (const Json* keyPairs = coerceMapRef(field(key, "pairs"))) {
        for (const QString& left : itemKeysOf(payload, "left")) {
            const std::string k = core::toStdString(left);
            if (const Json& right = field(*keyPairs, k); right.is_string())
                pairs[k] = right;
        }
    }
    return Json{{"pairs", std::move(pairs)}};
}

} // namespace orva::grading
