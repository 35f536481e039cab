#pragma once
// Fill in the blanks: text gaps against accepted texts, choice gaps exactly, number gaps
// within a tolerance; credit by the share of right gaps.

#include "grading/grade_result.h"

#include <QList>
#include <QString>

#include <utility>

namespace orva::grading {

struct FillBlankGrader {
    // Marks {"gaps": {id: bool}} in payload order.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer);
    // {"gaps": {id: [accepted texts or formatted numbers]}}
    static Json revealKey(const Json& payload, const Json& key);

    // The payload's gaps: id -> "choice", "number" or "text", in payload order; the first
    // declaration of an id wins.
    static QList<std::pair<QString, QString>> gaps(const Json& payload);
};

} // namespace orva::grading
