#pragma once
// A value set on a slider: snapped to the slider's steps, matched within half a step or a
// given tolerance, with optional partial credit in a band around the target.

#include "grading/grade_result.h"

namespace orva::grading {

struct SliderGrader {
    // Marks {"snapped", "delta"}.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer);
    // {"target", "tolerance", "tol", "min_ok", "max_ok"}
    static Json revealKey(const Json& payload, const Json& key);
};

} // namespace orva::grading
