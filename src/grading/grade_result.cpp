/*
 * Holds the single shared zero result, built on first use.
 */
#include "grading/grade_result.h"

namespace orva::grading {

const GradeResult& GradeResult::zero() {
    static const GradeResult result;
    return result;
}

} // namespace orva::grading
