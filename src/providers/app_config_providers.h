#pragma once
// The service's app configuration, the update hint and the minimum splash time.

#include "models/app_config_data.h"
#include "state/future_provider.h"

#include <optional>

namespace orva::providers {

// Fetched once (3 s at most) and kept until invalidated; none on any failure, so the app
// runs with the default feature flags.
extern const state::FutureProvider<std::optional<models::AppConfigData>> appConfigProvider;
inline constexpr core::Millis appConfigTimeout{3000};

// True when the configuration names a latest version above the running one.
extern const state::Provider<bool> softUpdateProvider;

// Completes 900 ms after its first read.
extern const state::FutureProvider<void> splashDelayProvider;
inline constexpr core::Millis splashDelay{900};

} // namespace orva::providers
