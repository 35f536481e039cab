#pragma once
// Single, multiple and image choice: partial credit with a penalty for wrong picks when
// several options are right.

#include "grading/grade_result.h"

#include <QStringList>

namespace orva::grading {

struct ChoiceGrader {
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer,
                             bool multiple);
    // Feedback texts of the pupil's wrong picks, in the pupil's order.
    static Json itemFeedback(const Json& payload, const Json& key, const Json& answer);
    // {"correct": [keys]}
    static Json revealKey(const Json& payload, const Json& key);

    // The string elements of `raw` that are among `allowed`, each once at its first place.
    static QStringList known(const Json& raw, const QStringList& allowed);
};

} // namespace orva::grading
