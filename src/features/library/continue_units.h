#pragma once
// The pupil's school year with its units for the continue tab: read after the library
// overview and again after each reload of it, so a pull to refresh reloads both.

#include "models/curriculum.h"
#include "models/user.h"
#include "state/future_provider.h"
#include "state/provider.h"

#include <optional>

namespace orva::features::library {

// None without a school year; kept 300 s after the tab stops watching it.
extern const state::FutureProvider<std::optional<models::YearDetail>> continueUnitsProvider;

// The pupil and the year's units together: the tab's summary card names the year and stream
// from the first, else from the second.
struct ContinueYear {
    std::optional<models::AppUser> user;
    state::AsyncValue<std::optional<models::YearDetail>> units;
};
extern const state::Provider<ContinueYear> continueYearProvider;

} // namespace orva::features::library
