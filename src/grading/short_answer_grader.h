#pragma once
// A free text: matched whole against accepted answers, or scored by weighted keyword groups.

#include "grading/grade_result.h"

namespace orva::grading {

struct ShortAnswerGrader {
    // Keyword mode gives marks {"hit", "missed", "ratio"}; accept mode none.
    static GradeResult grade(const Json& key, const Json& answer);
    // {"mode", "model_answer", "keywords", "accept"}
    static Json revealKey(const Json& key);

    // Longer answers are cut to this many code points before tokenising.
    static constexpr int maxCodePoints = 2000;
};

} // namespace orva::grading
