#pragma once
// The home screen's data and when it last arrived (the session scope reloads it when old).

#include "models/home.h"
#include "state/future_provider.h"
#include "state/notifier_provider.h"

#include <QDateTime>

#include <optional>

namespace orva::providers {

// The clock's time at the last successful home load; none before. Written only by homeProvider.
extern const state::StateProvider<std::optional<QDateTime>> homeLoadedAtProvider;

// Kept; loads again for a new pupil, year, stream, first name or active subject.
extern const state::FutureProvider<models::HomeData> homeProvider;

} // namespace orva::providers
