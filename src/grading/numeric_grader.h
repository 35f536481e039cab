#pragma once
// A typed physical quantity: value within tolerance of a target, converted by the pupil's
// unit when the question grades units, with weights off for a wrong unit or wrong figures.

#include "grading/grade_result.h"

namespace orva::grading {

class UnitTable;

struct NumericGrader {
    // Marks {"parse_ok", "value_ok", "unit_ok", "sig_figs_ok", "sig_figs", "matched"}.
    static GradeResult grade(const Json& payload, const Json& key, const Json& answer,
                             const UnitTable& units);
    // {"value", "unit", "display", "tolerance", "alternatives", "tol", "accept_units", "sig_figs"}
    static Json revealKey(const Json& key);
};

} // namespace orva::grading
