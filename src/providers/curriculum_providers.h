#pragma once
// The curriculum as the pupil browses it: school years, a year's units, a unit and its lists,
// and whether the signed-in pupil still has to pick a year or stream.

#include "models/curriculum.h"
#include "models/exam.h"
#include "models/exercise.h"
#include "models/lesson.h"
#include "models/quiz.h"
#include "models/summary.h"
#include "state/future_provider.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace orva::providers {

struct YearKey {
    std::optional<qint64> streamId;
    qint64 yearId = 0;
    bool operator==(const YearKey&) const = default;
};
size_t qHash(const YearKey& key, size_t seed = 0);

// Works signed out (the onboarding lists the years before a profile exists).
extern const state::FutureProvider<QList<models::SchoolYear>> yearsProvider;
extern const state::FutureProviderFamily<models::YearDetail, YearKey> yearProvider;
extern const state::FutureProviderFamily<QList<models::UnitSummary>, YearKey> yearUnitsProvider;

extern const state::FutureProviderFamily<models::UnitDetail, qint64> unitProvider;
extern const state::FutureProviderFamily<QList<models::LessonListItem>, qint64> unitLessonsProvider;
extern const state::FutureProviderFamily<QList<models::SummaryListItem>, qint64>
    unitSummariesProvider;
extern const state::FutureProviderFamily<QList<models::ExerciseListItem>, qint64>
    unitExercisesProvider;
// Only the papers for the pupil's stream; series rows always stay.
extern const state::FutureProviderFamily<QList<models::ExamListEntry>, qint64> unitExamsProvider;
extern const state::FutureProviderFamily<QList<models::QuizListItem>, qint64> unitQuizzesProvider;

// True while the signed-in pupil has no school year, or has a year with streams but no stream
// (also while the years are not loaded or the year is not among them).
extern const state::Provider<bool> needsOnboardingProvider;

} // namespace orva::providers
