#pragma once
// Clean-up of items the service marks as not downloadable: their saved copies and the cached
// responses kept for reading them offline go.

#include "models/exam.h"
#include "models/lesson.h"
#include "models/summary.h"

#include <QList>

namespace orva::state {
class Ref;
}

namespace orva::providers {

// Name only the lists you have: forgetViewOnly(ref, {.exams = exams}).
struct ViewOnlyItems {
    QList<models::LessonDocument> documents = {};
    QList<models::Exam> exams = {};
    QList<models::LessonListItem> lessons = {};
    QList<models::SummaryListItem> summaries = {};
};

// Called by a data provider with what it just loaded; returns at once, works in the
// background and never reports a failure. Items that may be downloaded are left alone.
void forgetViewOnly(state::Ref& ref, ViewOnlyItems items);

// The exam of every plain exam entry, in list order; series are skipped.
QList<models::Exam> examsOf(const QList<models::ExamListEntry>& entries);

} // namespace orva::providers
