#pragma once
// How far a typed value may be from a numeric target: {"type": "abs" | "rel", "value": n}.

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace orva::grading {

struct QuizTolerance {
    bool relative = true;
    double value = 2; // a percentage of the target's magnitude when relative

    // None unless the value is a map with a numeric "value" and a "type" of "abs" or "rel".
    static std::optional<QuizTolerance> of(const Json& value);
    Json toJson() const;
    double allowedAround(double target) const;
    // "±2%", "±0.05 m", "±0.05".
    QString describe(const std::optional<QString>& unit = std::nullopt) const;

    bool operator==(const QuizTolerance&) const = default;
};

// Numeric questions and number gaps: 2 percent of the target.
inline constexpr QuizTolerance defaultNumericTolerance{true, 2.0};

} // namespace orva::grading
