#pragma once
// A lesson's page, its web page, its exercises and the summaries a pupil opens.

#include "models/exercise.h"
#include "models/lesson.h"
#include "models/summary.h"
#include "state/future_provider.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace orva::providers {

extern const state::FutureProviderFamily<models::LessonDetail, qint64> lessonProvider;
// The lesson's web page (empty when the service answered no text).
extern const state::FutureProviderFamily<QString, qint64> lessonHtmlProvider;
extern const state::FutureProviderFamily<QList<models::ExerciseListItem>, qint64>
    lessonExercisesProvider;
// Summaries are read afresh each time they are opened.
extern const state::FutureProviderFamily<models::SummaryDetail, qint64> lessonSummaryProvider;
extern const state::FutureProviderFamily<models::SummaryDetail, qint64> summaryProvider;

} // namespace orva::providers
