#pragma once
// The small texts of the exam lists: a series' count and fallback subtitle, a paper's duration
// line and a quiz's meta line, in the interface language of the moment.

#include "models/exam.h"
#include "models/quiz.h"
#include "ui/navigation/route_args.h"

#include <QString>

#include <optional>

namespace orva::features::exams {

// "3 compositions" on the compositions tab, "3 tests" elsewhere.
QString seriesCountLabel(ui::ExamsSegment segment, qint64 count);
QString seriesFallbackSubtitle(ui::ExamsSegment segment);
// Hours and minutes ("1 hour 30 minutes"); in Arabic the words of formatDurationAr.
QString examDurationText(qint64 minutes);
// The duration line; none without a duration above 0.
std::optional<QString> examMeta(const models::Exam& exam);
// The questions, and the time limit in whole minutes rounded up when there is one.
QString quizMeta(const models::QuizListItem& quiz);

} // namespace orva::features::exams
