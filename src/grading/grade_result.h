#pragma once
// The outcome of grading one answer locally.

#include "core/json/json.h"

#include <optional>

namespace orva::grading {

struct GradeResult {
    double score = 0;          // 0 is nothing, 1 is full credit
    std::optional<Json> marks; // per-type detail, a JSON object

    // Score 0 without marks: every answer that cannot be graded.
    static const GradeResult& zero();

    bool operator==(const GradeResult&) const = default;
};

} // namespace orva::grading
