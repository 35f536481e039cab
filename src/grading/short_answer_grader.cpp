/*
 * Grades a typed text and builds the key shown afterwards. The text is first cut to the code point
 * limit, then either compared with the accepted answers or tokenised and searched for keyword
 * groups. Grading and reveal both read the groups through groupsOf, so they agree on which groups
 * count and how each is labelled. In keyword mode the share of weight found becomes the score or
 * is held against a threshold.
 */
#include "grading/short_answer_grader.h"

#include "core/json/json_coercion.h"
#include "core/text/arabic_normalize.h"
#include "grading/grading_coercion.h"

#include <algorithm>
#include <cmath>

namespace orva::grading {

namespace {

constexpr double kDefaultThreshold = 0.6;

struct Group {
    QString first;               // shown in marks and the reveal
    QList<QStringList> synonyms; // tokens of each synonym
    double weight = 1;
};

bool keywordMode(const Json& key) {
    return field(key, "mode") == "keywords";
}

// Drops a group with no synonym that yields tokens, or whose weight is not above zero. Such a
// group adds nothing to the total and appears in neither the marks nor the reveal.
QList<Group> groupsOf(const Json& key) {
    QList<Group> out;
    for (const Json* map : coerceMapRefs(field(key, "keywords"))) {
        Group group;
        for (const QString& synonym : stringList(field(*map, "any"))) {
            QStringList tokens = core::arabicTokens(synonym);
            if (tokens.isEmpty())
                continue;
            // The label is the first synonym that has tokens, so a blank one at the head of the
            // list is passed over.
            if (group.synonyms.isEmpty())
                group.first = synonym;
            group.synonyms.append(std::move(tokens));
        }
        if (group.synonyms.isEmpty())
            continue;
        group.weight = coerceNum(field(*map, "weight")).value_or(1.0);
        if (group.weight > 0)
            out.append(std::move(group));
    }
    return out;
}

// Counts a surrogate pair as one point and two UTF-16 units, so the cut cannot split a character.
// A lone surrogate counts as one point.
QString firstCodePoints(const QString& text) {
    qsizetype units = 0;
    for (int points = 0; points < ShortAnswerGrader::maxCodePoints && units < text.size(); ++points)
        units += text[units].isHighSurrogate() && units + 1 < text.size() &&
                         text[units + 1].isLowSurrogate()
                     ? 2
                     : 1;
    return text.left(units);
}

} // namespace

GradeResult ShortAnswerGrader::grade(const Json& key, const Json& answer) {
    std::optional<QString> text = stringOf(field(answer, "text"));
    if (text)
        text = firstCodePoints(*text);
    const bool ignoreAl = core::ignoreAlOption(field(key, "ignore_al"));
    const int typo = typoAllowance(key);

    // A key with a missing or unknown mode is graded in accept mode.
    if (!keywordMode(key)) {
        if (!text)
            return GradeResult::zero();
        const QStringList accepted = stringList(field(key, "accept"));
        return {core::textMatchesAny(*text, accepted, ignoreAl, typo) ? 1.0 : 0.0, {}};
    }

    const QList<Group> groups = groupsOf(key);
    const QStringList tokens = text ? core::arabicTokens(*text) : QStringList();
    double total = 0;
    double found = 0;
    QStringList hit;
    QStringList missed;
    // A group counts once, however many of its synonyms occur. An answer without tokens misses
    // every group.
    for (const Group& group : groups) {
        total += group.weight;
        const bool present =
            !tokens.isEmpty() &&
            std::any_of(group.synonyms.begin(), group.synonyms.end(), [&](const QStringList& s) {
                return core::containsTokenSeq(tokens, s, ignoreAl, typo);
            });
        if (present) {
            found += group.weight;
            hit.append(group.first);
        } else {
            missed.append(group.first);
        }
    }
    // A positive total guards the division when no group is left.
    const bool gradable = total > 0 && !tokens.isEmpty();
    const double ratio = gradable ? found / total : 0;
    // The marks carry the ratio rounded to four decimals, 2 of 3 giving 0.6667; the score below
    // uses the unrounded ratio.
    Json marks = {{"hit", hit},
                  {"missed", missed},
                  {"ratio", std::floor(ratio * 10000 + 0.5 + 1e-9) / 10000}};
    double score = 0;
    if (gradable) {
        if (!isAllOrNothing(key, true)) {
            score = ratio;
        } else {
            // Clamping keeps a threshold above 1 within reach of a full answer. The small margin
            // in the comparison absorbs rounding in the division, so 3 of 5 meets 0.6.
            const double threshold = std::clamp(
                coerceNum(field(key, "threshold")).value_or(kDefaultThreshold), 0.0, 1.0);
            score = ratio + 1e-9 >= threshold ? 1.0 : 0.0;
        }
    }
    return {score, std::move(marks)};
}

// Both modes return the same four keys, with an empty array for the list that does not apply.
Json ShortAnswerGrader::revealKey(const Json& key) {
    Json model;
    if (const auto text = stringOf(field(key, "model_answer")); text && !text->trimmed().isEmpty())
        model = field(key, "model_answer");
    if (keywordMode(key)) {
        QStringList keywords;
        for (const Group& group : groupsOf(key))
            keywords.append(group.first);
        return Json{{"mode", "keywords"},
                    {"model_answer", std::move(model)},
                    {"keywords", keywords},
                    {"accept", Json::array()}};
    }
    const QStringList accepted = stringList(field(key, "accept"));
    // A missing or blank model answer is replaced by the first accepted text; with no accepted
    // text it stays null.
    if (model.is_null() && !accepted.isEmpty())
        model = accepted.front();
    return Json{{"mode", "accept"},
                {"model_answer", std::move(model)},
                {"keywords", Json::array()},
                {"accept", accepted}};
}

} // namespace orva::grading
