#pragma once
// The pupil's school year with its units for the continue tab: read after the library
// overview and again after each reload of it, so a pull to refresh reloads both.

#include "models/curriculum.h"
#include "state/future_provider.h"

#include <optional>

namespace orva::features::library {

// None without a school year; kept 300 s after the tab stops watching it.
extern const state::FutureProvider<std::optional<models::YearDetail>> continueUnitsProvider;

} // namespace orva::features::library
