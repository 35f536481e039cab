#pragma once
// Exam lists, papers and series, filtered to the pupil's stream.

#include "data/physics_api.h"
#include "models/exam.h"
#include "state/future_provider.h"

#include <QList>
#include <QtGlobal>

namespace orva::providers {

// Keyed by the filter sent; papers of other streams are left out, series rows always stay.
extern const state::FutureProviderFamily<QList<models::ExamListEntry>, data::ExamsFilter>
    examsProvider;
extern const state::FutureProviderFamily<models::Exam, qint64> examProvider;
// The series with only the papers for the pupil's stream.
extern const state::FutureProviderFamily<models::ExamSeries, qint64> examSeriesProvider;

} // namespace orva::providers
