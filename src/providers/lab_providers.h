#pragma once
// The virtual lab's lists and experiment pages, and a year's experiments grouped by unit.

#include "models/curriculum.h"
#include "models/experiment.h"
#include "providers/curriculum_providers.h"
#include "state/future_provider.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::providers {

// One unit of a year with the experiments that belong or link to it (never empty).
struct LabChapter {
    models::UnitSummary unit;
    QList<models::ExperimentSummary> experiments;
};

// For each unit in order, the experiments linked to it in list order; units without any give
// no chapter. An experiment may sit in several chapters, or in none.
QList<LabChapter> labChaptersOf(const QList<models::UnitSummary>& units,
                                const QList<models::ExperimentSummary>& experiments);

struct ExperimentsKey {
    std::optional<QString> category;
    std::optional<qint64> schoolYearId;
    bool operator==(const ExperimentsKey&) const = default;
};
size_t qHash(const ExperimentsKey& key, size_t seed = 0);

// Kept 600 s after each load.
extern const state::FutureProviderFamily<QList<models::ExperimentSummary>, ExperimentsKey>
    experimentsProvider;
// Kept 600 s after each load.
extern const state::FutureProviderFamily<QList<models::ExperimentSummary>, YearKey>
    yearExperimentsProvider;
// The year's units with their experiments; keeps nothing itself (its two sources keep 600 s).
extern const state::FutureProviderFamily<QList<LabChapter>, YearKey> labChaptersProvider;
// By slug.
extern const state::FutureProviderFamily<models::ExperimentDetail, QString> experimentProvider;

} // namespace orva::providers
