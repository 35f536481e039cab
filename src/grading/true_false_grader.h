#pragma once
// True/false: all or nothing.

#include "grading/grade_result.h"

namespace orva::grading {

struct TrueFalseGrader {
    static GradeResult grade(const Json& key, const Json& answer);
    // {"true" or "false": text} for a wrong answer with a feedback text.
    static Json itemFeedback(const Json& key, const Json& answer);
    // {"value": bool or null}
    static Json revealKey(const Json& key);
};

} // namespace orva::grading
