#pragma once
// Classification: items placed into categories, credit by the share placed right.

#include "grading/grade_result.h"

namespace orva::grading {

struct ClassificationGrader {
    // Marks {"items": {item: bool}} in payload order.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer);
    // Feedback texts of the misplaced items.
    static Json itemFeedback(const Json& payload, const Json& key, const Json& answer);
    // {"map": {item: category}}
    static Json revealKey(const Json& payload, const Json& key);
};

} // namespace orva::grading
