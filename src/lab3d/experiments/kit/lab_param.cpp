/*
 * Turns raw JSON into valid parameter values and checks conditions between parameters. coerce() is
 * the gate: toggles and choices are matched strictly, while a slider number is clamped, snapped to
 * a preferred series or a step grid, clamped again and cleaned of binary noise. Input that does
 * not fit gives no value instead of a default, so the caller can keep what it had. The helpers
 * above it serve the slider path.
 */
#include "lab3d/experiments/kit/lab_param.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "lab3d/experiments/kit/lab_text_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace orva::experiments {

namespace {

constexpr double e12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr double e6[] = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
constexpr double oneTwoFive[] = {1.0, 2.0, 5.0};

// The spans point at arrays of static duration and so stay valid; none gives an empty span.
std::span<const double> seriesOf(LabSnap snap) {
    switch (snap) {
    case LabSnap::e12:
        return e12;
    case LabSnap::e6:
        return e6;
    case LabSnap::oneTwoFive:
        return oneTwoFive;
    case LabSnap::none:
        break;
    }
    return {};
}

// The preferred value nearest to x on a logarithmic scale, looking at x's decade and its two
// neighbours; the first candidate wins a tie.
double snapSeries(std::span<const double> series, double x) {
    // Needs x > 0. The neighbouring decades matter near a boundary: for 9.5 in E12, k is 0 and 8.2
    // lies 0.147 away in logarithm, but 1.0 of the next decade, 10, only 0.051, so 10 wins. They
    // also cover a logarithm that rounds to the wrong side of an integer.
    const int k = static_cast<int>(std::floor(std::log(x) / std::log(10.0)));
    const double lx = std::log(x);
    double best = x;
    double bestDistance = HUGE_VAL;
    for (int e = k - 1; e <= k + 1; ++e) {
        const double scale = std::pow(10.0, e);
        for (const double v : series) {
            const double candidate = v * scale;
            const double distance = std::abs(std::log(candidate) - lx);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    }
    return best;
}

int decimalsOf(double step) {
    if (!(step > 0))
        return 0;
    int count = 0;
    // Counts the tenfold shifts until the step is whole: 0.25, 2.5, 25 gives 2. The cap of 10 ends
    // the loop for steps such as 1/3 that never become whole.
    for (double s = step; count < 10 && std::abs(s - std::round(s)) > 1e-9; s *= 10)
        ++count;
    return count;
}

// Rounds to a fixed number of decimals through text, so that noise in the last places of a
// step sum disappears (0.35000000000000003 becomes 0.35).
double roundThroughText(double x, int decimals) {
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    // Starts as x because from_chars leaves its target untouched when parsing fails.
    double parsed = x;
    std::from_chars(buffer, written.ptr, parsed);
    return parsed;
}

double clampTo(double x, double lo, double hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

} // namespace

orva::Json labValueToJson(const LabValue& value) {
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const double* d = std::get_if<double>(&value))
        return *d;
    return std::get<QString>(value);
}

bool LabCondition::holds(const LabValues& values) const {
    const auto it = values.constFind(key);
    // A missing key fails the condition, and the variants must hold the same type: the number 1
    // does not equal true.
    return it != values.constEnd() && *it == value;
}

std::optional<LabValue> LabParam::coerce(const orva::Json& raw) const {
    switch (kind) {
    case LabParamKind::toggle:
        if (raw.is_boolean())
            return raw.get<bool>();
        if (raw.is_number())
            return raw.get<double>() != 0;
        if (raw.is_string()) {
            const std::string& text = raw.get_ref<const std::string&>();
            if (text == "true" || text == "1")
                return true;
            if (text == "false" || text == "0")
                return false;
        }
        return std::nullopt;
    case LabParamKind::slider: {
        const std::optional<double> x = core::asDouble(raw);
        if (!x || !std::isfinite(*x))
            return std::nullopt;
        // A missing bound becomes infinite, so clamping has no effect on that side.
        const double lo = min.value_or(-HUGE_VAL);
        const double hi = max.value_or(HUGE_VAL);
        double v = clampTo(*x, lo, hi);
        const double stepValue = step.value_or(0);
        // A preferred series takes precedence over the step. Zero and negative values have no
        // logarithm and fall through to the step grid, if there is one.
        if (logScale && snap != LabSnap::none && v > 0) {
            v = snapSeries(seriesOf(snap), v);
        } else if (stepValue > 0) {
            const double base = min.value_or(0);
            // The grid starts at the minimum, not at 0: with minimum 1 and step 2, 4.2 becomes 1.6
            // steps, rounds to 2 and gives 5.
            v = std::round((v - base) / stepValue) * stepValue + base;
        }
        // Snapping can leave the range again: with a maximum of 9.5 in E12, 9.5 snaps to 10 and is
        // brought back to 9.5.
        v = clampTo(v, lo, hi);
        // Two spare decimals keep bounds that are finer than the step: one decimal with step 0.25
        // gives p = 2 and rounding to 4 places.
        const int p = std::max(decimals, decimalsOf(stepValue));
        return roundThroughText(v, std::min(p + 2, 12));
    }
    case LabParamKind::choice:
        if (raw.is_string() && options) {
            const QString text = core::toQString(raw.get_ref<const std::string&>());
            if (options->contains(text))
                return text;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString LabParam::labelKey(const QString& slug) const {
    return labKey(slug, u"param", key);
}

QString LabParam::optionKey(const QString& slug, const QString& option) const {
    // Joining the parameter key and the option keeps equal option names of two parameters apart.
    return labKey(slug, u"opt", key + QLatin1Char('.') + option);
}

} // namespace orva::experiments
