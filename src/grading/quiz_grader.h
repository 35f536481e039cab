#pragma once
// The single entry to local grading: picks the grader by question type and bounds the score.
// Never fails; an unknown type grades 0 and reveals and feeds back empty maps.

#include "grading/grade_result.h"
#include "models/quiz.h"

#include <QStringView>

namespace orva::grading {

class UnitTable;

struct QuizGrader {
    using QuestionType = models::QuestionType;

    // The unit table is read by the numeric grader only; the caller owns it.
    static GradeResult grade(QuestionType type, const Json& payload, const Json& key,
                             const Json& answer, const UnitTable& units);
    // Feedback texts for the pupil's wrong picks, by item key (a JSON object of texts).
    static Json itemFeedback(QuestionType type, const Json& payload, const Json& key,
                             const Json& answer);
    // The answer key as shown after grading (a JSON object).
    static Json revealKey(QuestionType type, const Json& payload, const Json& key);

    // The same by wire text ("single_choice", …); texts are matched exactly.
    static GradeResult grade(QStringView type, const Json& payload, const Json& key,
                             const Json& answer, const UnitTable& units);
    static Json itemFeedback(QStringView type, const Json& payload, const Json& key,
                             const Json& answer);
    static Json revealKey(QStringView type, const Json& payload, const Json& key);
};

} // namespace orva::grading
