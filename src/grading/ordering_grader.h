#pragma once
// Ordering: credit for each right neighbour succession, wherever it stands.

#include "grading/grade_result.h"

namespace orva::grading {

struct OrderingGrader {
    // Marks {"positions": [bool], "links": [bool]}.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer);
    // {"order": [keys]}
    static Json revealKey(const Json& payload, const Json& key);
};

} // namespace orva::grading
