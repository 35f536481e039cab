/*
 * Reads a tolerance from JSON, writes it back, and turns it into an absolute margin or a label. A
 * negative number survives parsing and toJson unchanged; only the margin and the label clamp it to
 * zero.
 */
#include "grading/quiz_tolerance.h"

#include "grading/grading_coercion.h"
#include "grading/physics_number.h"

#include <cmath>

namespace orva::grading {

namespace {
double notNegative(double v) {
    return v < 0 ? 0 : v;
} // NaN stays NaN
} // namespace

std::optional<QuizTolerance> QuizTolerance::of(const Json& value) {
    const Json* map = coerceMapRef(value);
    if (!map)
        return std::nullopt;
    const std::optional<double> number = coerceNum(field(*map, "value"));
    if (!number)
        return std::nullopt;
    const Json& type = field(*map, "type");
    if (!type.is_string())
        return std::nullopt;
    const auto& text = type.get_ref<const std::string&>();
    if (text == "abs")
        return QuizTolerance{false, *number};
    if (text == "rel")
        return QuizTolerance{true, *number};
    return std::nullopt;
}

Json QuizTolerance::toJson() const {
    return Json{{"type", relative ? "rel" : "abs"}, {"value", value}};
}

double QuizTolerance::allowedAround(double target) const {
    const double v = notNegative(value);
    // The target's magnitude keeps the margin from going negative: 2 percent of -50 is 2 / 100 *
    // 50 = 1. A target of 0 leaves a relative margin of 0.
    return relative ? v / 100 * std::fabs(target) : v;
}

QString QuizTolerance::describe(const std::optional<QString>& unit) const {
    const QString text = formatPhysicsNumber(notNegative(value));
    if (relative)
        return QChar(0x00B1) + text + u'%';
    // The unit goes with an absolute margin only; a percentage has none.
    if (unit && !unit->isEmpty())
        return QChar(0x00B1) + text + u' ' + *unit;
    return QChar(0x00B1) + text;
}

} // namespace orva::grading
