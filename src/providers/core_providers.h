#pragma once
// The root of the provider graph: the fixed services every other provider reaches through
// these (none builds a service itself).

#include "state/provider.h"

#include <QString>

#include <memory>

namespace orva::core {
class LocalStore;
class TimeSource;
} // namespace orva::core

namespace orva::data {
class Outbox;
} // namespace orva::data

namespace orva::providers {

// Supplied by the entry point (and by tests); reading it without an override fails.
extern const state::Provider<std::shared_ptr<core::LocalStore>> localStoreProvider;
// The application clock and timers: the system clock unless overridden.
extern const state::Provider<core::TimeSource*> clockProvider;
// Sent as the application version header and compared with the service's versions.
extern const state::Provider<QString> appVersionProvider;
extern const state::Provider<std::shared_ptr<data::Outbox>> outboxProvider;

} // namespace orva::providers
