/*
 * Grades a slider position and describes the range that counts as right. The payload gives the
 * scale, and the answer is snapped to it before it is compared with the target, so the marks hold
 * the snapped value. A value outside the tolerance can still earn a share of the score inside the
 * key's partial band.
 */
#include "grading/slider_grader.h"

#include "core/json/json_coercion.h"
#include "grading/grading_coercion.h"
#include "grading/physics_number.h"
#include "grading/quiz_tolerance.h"

#include <algorithm>
#include <cmath>

namespace orva::grading {

namespace {

struct Scale {
    double min = 0;
    double max = 0;
    double step = 0;

    // The tests on step and range are negated so that NaN fails them too. The step must be
    // positive because snap divides by it, and clamp needs min below max.
    static std::optional<Scale> of(const Json& payload) {
        const auto min = coerceNum(field(payload, "min"));
        const auto max = coerceNum(field(payload, "max"));
        const auto step = coerceNum(field(payload, "step"));
        if (!min || !max || !step || !(*step > 0) || !(*min < *max))
            return std::nullopt;
        return Scale{*min, *max, *step};
    }

    // Rounds to the nearest step counted from min, halves going up: on 0 to 10 by 3, 4.5 gives 6.
    // The result is bounded again because rounding can pass the end: by 4, 10 rounds to 12 and is
    // cut to 10.
    double snap(double x) const {
        x = std::clamp(x, min, max);
        const double s = std::floor((x - min) / step + 0.5) * step + min;
        return s < min ? min : std::min(s, max);
    }
};

std::optional<double> valueOf(const Json& value) {
    if (value.is_number())
        return value.get<double>();
    if (auto number = PhysicsNumber::parse(value))
        return number->value;
    return std::nullopt;
}

} // namespace

GradeResult SliderGrader::grade(const Json& payload, const Json& key, const Json& answer) {
    const auto scale = Scale::of(payload);
    const auto target = coerceNum(field(key, "target"));
    if (!scale || !target)
        return GradeResult::zero();
    const auto value = valueOf(field(answer, "value"));
    // NaN would pass through the clamp and end up in the marks.
    if (!value || std::isnan(*value))
        return GradeResult::zero();
    const double snapped = scale->snap(*value);
    const double delta = snapped - *target;
    Json marks = {{"snapped", snapped}, {"delta", delta}};

    // Half a step is the fallback tolerance, matching the reach of snapping.
    const double allowed = PhysicsNumber::allowedFor(
        field(key, "tol"), QuizTolerance{false, scale->step / 2}, *target);
    if (PhysicsNumber::within(snapped, *target, allowed))
        return {1.0, std::move(marks)};
    if (isAllOrNothing(key, true))
        return {0.0, std::move(marks)};
    const auto band = coerceNum(field(key, "partial_band"));
    const double distance = std::fabs(delta);
    // Credit falls in a straight line from the tolerance to the band's edge: with 1 allowed and a
    // band of 5, a distance of 2 earns (5 - 2) / (5 - 1) = 0.75. A band no wider than the
    // tolerance is ignored, which keeps the divisor positive.
    if (band && allowed < *band && distance < *band)
        return {(*band - distance) / (*band - allowed), std::move(marks)};
    return {0.0, std::move(marks)};
}

Json SliderGrader::revealKey(const Json& payload, const Json& key) {
    const auto scale = Scale::of(payload);
    const Json& targetJson = field(key, "target");
    const auto target = coerceNum(targetJson);
    // Without a usable scale the step is taken as 1, giving a margin of 0.5.
    const QuizTolerance tolerance =
        QuizTolerance::of(field(key, "tol"))
            .value_or(QuizTolerance{false, (scale ? scale->step : 1.0) / 2});
    const QString description = tolerance.describe(stringOf(field(payload, "unit")));
    if (!target)
        return Json{{"target", nullptr}, {"tolerance", description}, {"tol", tolerance.toJson()}};
    const double allowed = tolerance.allowedAround(*target);
    double low = *target - allowed;
    double high = *target + allowed;
    // The shown range is cut to values the slider can reach.
    if (scale) {
        low = std::clamp(low, scale->min, scale->max);
        high = std::clamp(high, scale->min, scale->max);
    }
    return Json{{"target", targetJson},
                {"tolerance", description},
                {"tol", tolerance.toJson()},
                {"min_ok", low},
                {"max_ok", high}};
}

} // namespace orva::grading
