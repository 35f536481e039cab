#pragma once
// Points placed on an image against circle, rectangle and polygon regions given in
// fractions of the image, with an optional margin.

#include "grading/grade_result.h"

namespace orva::grading {

struct HotspotGrader {
    // Marks {"points": [bool], "hit_regions": [ids]}.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer);
    // Feedback texts of the distractor regions that a point fell in.
    static Json itemFeedback(const Json& payload, const Json& key, const Json& answer);
    // {"regions": [the correct regions only], "margin": number}
    static Json revealKey(const Json& key);
};

} // namespace orva::grading
