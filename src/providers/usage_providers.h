#pragma once
// The usage tracker of the signed-in pupil, fed by the application lifecycle and reporting
// through the backend.

#include "state/provider.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class AppLifecycle;
class UsageTracker;
} // namespace orva::core

namespace orva::providers {

// Sends one usage slice.
using UsageReporter = std::function<QCoro::Task<void>(int seconds, bool newSession)>;

// The application's lifecycle: supplied by the entry point; without it the state stays
// unknown, which counts as the foreground.
extern const state::Provider<core::AppLifecycle*> appLifecycleProvider;

// None without a service address (the offline backend reports no usage).
extern const state::Provider<std::optional<UsageReporter>> usageReporterProvider;
// The pupil whose time is counted: none without a reporter or when the service turned usage
// tracking off (the flag counts as on while there is no configuration).
extern const state::Provider<std::optional<qint64>> usageTrackedUserProvider;
// Kept for the run by the root application.
extern const state::Provider<std::shared_ptr<core::UsageTracker>> usageTrackerProvider;

} // namespace orva::providers
