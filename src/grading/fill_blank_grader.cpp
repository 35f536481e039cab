/*
 * Grades gap texts by first turning the payload into a list of gap ids with their kinds, then
 * checking each answer text against the key entry of the same id. The kind chooses the comparison:
 * numeric with a tolerance, or textual after normalising. The same list drives the reveal, so both
 * cover the same gaps in the same order.
 */
#include "grading/fill_blank_grader.h"

#include "core/json/json_coercion.h"
#include "core/text/arabic_normalize.h"
#include "grading/grading_coercion.h"
#include "grading/physics_number.h"
#include "grading/quiz_tolerance.h"

namespace orva::grading {

namespace {

// A null gapKey means the key has no usable entry for this gap, which then counts as wrong, as
// does a missing or non-text answer.
bool gapOk(const QString& kind, const Json* gapKey, const Json& text) {
    if (!gapKey || !text.is_string())
        return false;
    if (kind == u"number") {
        const auto number = PhysicsNumber::parse(text);
        if (!number)
            return false;
        const QuizTolerance tolerance =
            QuizTolerance::of(field(*gapKey, "tol")).value_or(defaultNumericTolerance);
        // The allowed deviation is worked out for each target, and matching one of them is enough.
        // A number gap without numeric targets can never be right.
        for (const double target : targetsOf(*gapKey))
            if (PhysicsNumber::within(number->value, target, tolerance.allowedAround(target)))
                return true;
        return false;
    }
    const QStringList accepted = stringList(field(*gapKey, "accept"));
    // Choice gaps allow no typos, since one option could otherwise pass for a similarly spelled
    // one.
    const int typo = kind == u"choice" ? 0 : typoAllowance(*gapKey);
    const bool ignoreAl = core::ignoreAlOption(field(*gapKey, "ignore_al"));
    return core::textMatchesAny(core::toQString(text.get_ref<const std::string&>()), accepted,
                                ignoreAl, typo);
}

} // namespace

QList<std::pair<QString, QString>> FillBlankGrader::gaps(const Json& payload) {
    QList<std::pair<QString, QString>> out;
    const Json& list = field(payload, "gaps");
    if (!list.is_array())
        return out;
    for (const Json& gap : list) {
        // Gaps without a text id are skipped, as are repeats, so each id weighs once in the score.
        const auto id = stringOf(field(gap, "id"));
        if (!id ||
            std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == *id; }))
            continue;
        const Json& input = field(gap, "input");
        QString kind = QStringLiteral("text");
        // Equality with these literals holds only for a JSON string, so the get_ref cannot meet
        // another type. Anything else leaves the gap as "text".
        if (input == "choice" || input == "number")
            kind = core::toQString(input.get_ref<const std::string&>());
        out.append({*id, kind});
    }
    return out;
}

GradeResult FillBlankGrader::grade(const Json& payload, const Json& key, const Json& answer) {
    const auto declared = gaps(payload);
    if (declared.isEmpty())
        return GradeResult::zero();
    const Json& given = asMapRef(field(answer, "gaps"));
    const Json& keyGaps = asMapRef(field(key, "gaps"));
    Json marks = Json::object();
    int right = 0;
    for (const auto& [id, kind] : declared) {
        const std::string k = core::toStdString(id);
        // An id absent from the answer reads as null and is marked wrong, so empty gaps still
        // count in the total.
        const bool ok = gapOk(kind, coerceMapRef(field(keyGaps, k)), field(given, k));
        marks[k] = ok;
        right += ok;
    }
    // With 3 of 4 gaps right the score is 0.75, or 0 under all or nothing.
    const auto n = declared.size();
    const double score =
        isAllOrNothing(key, false) ? (right == n ? 1.0 : 0.0) : double(right) / double(n);
    return {score, Json{{"gaps", std::move(marks)}}};
}

Json FillBlankGrader::revealKey(const Json& payload, const Json& key) {
    const Json& keyGaps = asMapRef(field(key, "gaps"));
    Json out = Json::object();
    for (const auto& [id, kind] : gaps(payload)) {
        const std::string k = core::toStdString(id);
        const Json* gapKey = coerceMapRef(field(keyGaps, k));
        // Stays empty when the key has no entry for the gap, so each declared gap still appears in
        // the result.
        QStringList shown;
        if (gapKey && kind == u"number") {
            for (const double target : targetsOf(*gapKey))
                shown.append(formatPhysicsNumber(target));
        } else if (gapKey) {
            shown = stringList(field(*gapKey, "accept"));
        }
        out[k] = shown;
    }
    return Json{{"gaps", std::move(out)}};
}

} // namespace orva::grading
