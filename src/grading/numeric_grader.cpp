/*
 * Grades a typed quantity in three separate checks, the value, the unit and the significant
 * figures, and joins them into one score. The number is parsed first, then multiplied by the
 * factor of the pupil's unit so that it can be compared with targets in the key's unit. A wrong
 * value costs everything, while a wrong unit or wrong figures cost a weight taken from the key.
 * revealKey reads the same key fields and describes them for display, with the same tolerance that
 * grading uses.
 */
#include "grading/numeric_grader.h"

#include "core/json/json_coercion.h"
#include "grading/grading_coercion.h"
#include "grading/physics_number.h"
#include "grading/quiz_tolerance.h"
#include "grading/unit_table.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orva::grading {

namespace {

constexpr double kDefaultWeight = 0.25;

// The clamp to 0..1 keeps a negative weight from adding credit for a mistake.
double weightOf(const Json& value) {
    return std::clamp(coerceNum(value).value_or(kDefaultWeight), 0.0, 1.0);
}

// Only "choose" and "free" make the unit part of the grade.
bool gradesUnit(const Json& payload) {
    const Json& mode = field(payload, "unit_mode");
    if (!mode.is_string())
        return false;
    const auto& text = mode.get_ref<const std::string&>();
    return text == "choose" || text == "free";
}

// A rule on significant figures read from the key. It counts as enabled when the mode is known and
// n is positive; otherwise it accepts every number and so costs nothing.
struct SigFigs {
    enum class Mode { off, exact, atLeast } mode = Mode::off;
    qint64 n = 0;
    double weight = kDefaultWeight;

    bool enabled() const { return mode != Mode::off; }

    static SigFigs of(const Json& value) {
        const Json& map = asMapRef(value);
        SigFigs out;
        const Json& mode = field(map, "mode");
        if (mode == "exact")
            out.mode = Mode::exact;
        else if (mode == "at_least")
            out.mode = Mode::atLeast;
        // A double such as 3.0 is not a count of figures.
        const Json& n = field(map, "n");
        // An unsigned value above INT64_MAX would turn negative on conversion and switch the rule
        // off below, so it is capped first.
        if (n.is_number_integer())
            out.n = n.is_number_unsigned() ? qint64(std::min<quint64>(n.get<quint64>(), INT64_MAX))
                                           : n.get<qint64>();
        out.weight = weightOf(field(map, "weight"));
        if (out.n <= 0)
            out.mode = Mode::off;
        return out;
    }

    // Trailing zeros without a decimal point are ambiguous, so a number carries a range of figures
    // and the pupil gets the benefit of the doubt. For "1500" the range is 2 to 4: exact with n =
    // 3 accepts it, and atLeast accepts it up to n = 4.
    bool accepts(const PhysicsNumber& number) const {
        switch (mode) {
        case Mode::exact:
            return number.minSigFigs <= n && n <= number.maxSigFigs;
        case Mode::atLeast:
            return number.maxSigFigs >= n;
        case Mode::off:
            break;
        }
        return true;
    }
};

// Accepted unit identity -> factor to the target's unit; the first entry for an identity wins.
QHash<QString, double> acceptedFactors(const Json& key, const UnitTable& units) {
    QHash<QString, double> out;
    const Json* accepted = coerceMapRef(field(key, "accept_units"));
    if (!accepted)
        return out;
    for (auto it = accepted->begin(); it != accepted->end(); ++it) {
        const auto factor = coerceNum(it.value());
        // Written as a negation so that NaN is refused together with zero and negative factors.
        if (!factor || !(*factor > 0))
            continue;
        const QString canonical = unitCanon(core::toQString(it.key()));
        if (canonical.isEmpty())
            continue;
        // Spellings that the table maps to one symbol share an identity; a unit the table does not
        // know falls back to its canonical text.
        const QString identity = units.symbolFor(canonical).value_or(canonical);
        if (!out.contains(identity))
            out.insert(identity, *factor);
    }
    return out;
}

QuizTolerance toleranceOf(const Json& key) {
    return QuizTolerance::of(field(key, "tol")).value_or(defaultNumericTolerance);
}

} // namespace

GradeResult NumericGrader::grade(const Json& payload, const Json& key, const Json& answer,
                                 const UnitTable& units) {
    const std::optional<PhysicsNumber> number = PhysicsNumber::parse(field(answer, "value"));

    // When the unit is not graded these defaults stand: no unit penalty, and the value is compared
    // as typed.
    bool unitOk = true;
    double factor = 1;
    if (gradesUnit(payload)) {
        unitOk = false;
        if (const auto identity = units.unitId(field(answer, "unit"))) {
            const auto factors = acceptedFactors(key, units);
            // A unit missing from the accepted ones leaves the factor at 1, so the bare number can
            // still earn value credit. With target 5 and an accepted factor of 0.01 for cm, 500 cm
            // becomes 5.
            if (auto it = factors.constFind(*identity); it != factors.constEnd()) {
                unitOk = true;
                factor = *it;
            }
        }
    }
    const SigFigs sigFigs = SigFigs::of(field(key, "sig_figs"));

    // The unit is judged before this exit, so unit_ok is reported even when the number cannot be
    // read.
    if (!number) {
        return {0.0, Json{{"parse_ok", false},
                          {"value_ok", false},
                          {"unit_ok", unitOk},
                          {"sig_figs_ok", false},
                          {"sig_figs", nullptr},
                          {"matched", nullptr}}};
    }

    const double v = number->value * factor;
    const QList<double> targets = targetsOf(key);
    const QuizTolerance tolerance = toleranceOf(key);
    // Stays null until a target matches; valueOk below is derived from that, and the first match
    // in target order wins.
    Json matched;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (PhysicsNumber::within(v, targets[i], tolerance.allowedAround(targets[i]))) {
            // Index 0 is labelled "value" just when the key has a numeric value; otherwise the
            // first target is an alternative as well.
            matched = i == 0 && coerceNum(field(key, "value")) ? "value" : "alternative";
            break;
        }
    }
    const bool sigFigsOk = sigFigs.accepts(*number);
    const bool valueOk = !matched.is_null();
    Json marks = {{"parse_ok", true},
                  {"value_ok", valueOk},
                  {"unit_ok", unitOk},
                  {"sig_figs_ok", sigFigsOk},
                  {"sig_figs", Json::array({number->minSigFigs, number->maxSigFigs})},
                  {"matched", std::move(matched)}};
    double score = 0;
    if (valueOk) {
        if (isAllOrNothing(key, false)) {
            score = unitOk && sigFigsOk ? 1.0 : 0.0;
        } else {
            // With both default weights, a right value with a wrong unit and wrong figures scores
            // 1 - 0.25 - 0.25 = 0.5. Weights of 0.75 and 0.5 would give -0.25, hence the floor at
            // 0.
            score = 1.0 - (unitOk ? 0.0 : weightOf(field(key, "unit_weight"))) -
                    (sigFigsOk ? 0.0 : sigFigs.weight);
            score = std::max(0.0, score);
        }
    }
    return {score, std::move(marks)};
}

Json NumericGrader::revealKey(const Json& key) {
    const Json& value = field(key, "value");
    const Json& unitJson = field(key, "unit");
    const std::optional<QString> unit = stringOf(unitJson);
    const QuizTolerance tolerance = toleranceOf(key);

    Json display;
    // A display text that is not blank wins over the generated one, which joins value and unit, as
    // in "9.81 m".
    if (const auto text = stringOf(field(key, "display")); text && !text->trimmed().isEmpty()) {
        display = field(key, "display");
    } else {
        QStringList parts;
        if (value.is_number())
            parts.append(formatPhysicsNumber(value.get<double>()));
        if (unit && !unit->isEmpty())
            parts.append(*unit);
        display = parts.join(u' ');
    }

    Json alternatives = Json::array();
    if (const Json& given = field(key, "alternatives"); given.is_array())
        for (const Json& element : given)
            if (element.is_number())
                alternatives.push_back(element);

    Json acceptUnits = Json::array();
    if (const Json* accepted = coerceMapRef(field(key, "accept_units")))
        for (auto it = accepted->begin(); it != accepted->end(); ++it)
            if (const auto factor = coerceNum(it.value()); factor && *factor > 0)
                acceptUnits.push_back(it.key());

    Json sigFigs;
    // A rule that grading would ignore is revealed as null, so the pupil is not shown a demand
    // that had no effect.
    if (const Json* map = coerceMapRef(field(key, "sig_figs")); map && SigFigs::of(*map).enabled())
        sigFigs = *map;

    return Json{{"value", value.is_number() ? value : Json()},
                {"unit", unitJson.is_string() ? unitJson : Json()},
                {"display", std::move(display)},
                {"tolerance", tolerance.describe(unit)},
                {"alternatives", std::move(alternatives)},
                {"tol", tolerance.toJson()},
                {"accept_units", std::move(acceptUnits)},
                {"sig_figs", std::move(sigFigs)}};
}

} // namespace orva::grading
