#pragma once
// The units screen as one value: which year it reads (the pupil's stream when the year is the
// pupil's own), that year, and the list of years while the year itself has no value (its name
// fills the band meanwhile).

#include "models/curriculum.h"
#include "providers/curriculum_providers.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <optional>

namespace orva::features::curriculum {

struct UnitsPage {
    providers::YearKey key;
    state::AsyncValue<models::YearDetail> year;
    std::optional<QList<models::SchoolYear>> years;
};

// Keyed by year id. Re-runs when the stream it reads changes, not on other changes of the pupil.
extern const state::ProviderFamily<UnitsPage, qint64> unitsPageProvider;

} // namespace orva::features::curriculum
