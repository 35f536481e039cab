#pragma once
// Matching left items to right items; by default a right item may be used only once.

#include "grading/grade_result.h"

namespace orva::grading {

struct MatchingGrader {
    // Marks {"pairs": {left: bool}} in payload order of the left items.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer);
    // Feedback texts of the wrongly paired left items.
    static Json itemFeedback(const Json& payload, const Json& key, const Json& answer);
    // {"pairs": {left: right}}
    static Json revealKey(const Json& payload, const Json& key);
};

} // namespace orva::grading
