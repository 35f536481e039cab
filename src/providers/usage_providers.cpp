#include "providers/usage_providers.h"

#include "core/async/app_lifecycle.h"
#include "core/usage/usage_tracker.h"
#include "data/physics_api.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"

namespace orva::providers {

namespace {

// Reads the reporter at each call, so a change of backend reaches the next slice.
QCoro::Task<void> reportThrough(state::ContainerHandle graph, int seconds, bool newSession) {
    state::ProviderContainer* container = graph.get();
    if (!container)
        co_return; // the run is over
    const std::optional<UsageReporter> reporter = container->read(usageReporterProvider);
    if (!reporter)
        co_return;
    co_await (*reporter)(seconds, newSession);
}

} // namespace

const state::Provider<core::AppLifecycle*> appLifecycleProvider([](state::Ref&) {
    static core::ManualAppLifecycle unknown;
    return static_cast<core::AppLifecycle*>(&unknown);
});

const state::Provider<std::optional<UsageReporter>>
    usageReporterProvider([](state::Ref& ref) -> std::optional<UsageReporter> {
        if (!ref.watch(apiClientProvider))
            return std::nullopt;
        const std::shared_ptr<data::PhysicsApi> api = ref.watch(physicsApiProvider);
        return UsageReporter(
            [api](int seconds, bool newSession) { return api->reportUsage(seconds, newSession); });
    });

const state::Provider<std::optional<qint64>>
    usageTrackedUserProvider([](state::Ref& ref) -> std::optional<qint64> {
        if (!ref.watch(usageReporterProvider))
            return std::nullopt;
        const auto config = ref.watch(appConfigProvider);
        const auto* data = config.valueOrNull();
        if (data && *data && !(*data)->features.usageTracking)
            return std::nullopt;
        return ref.watch(sessionUserIdProvider);
    });

const state::Provider<std::shared_ptr<core::UsageTracker>>
    usageTrackerProvider([](state::Ref& ref) {
        core::AppLifecycle* lifecycle = ref.read(appLifecycleProvider);
        auto tracker = std::make_shared<core::UsageTracker>(
            *ref.read(clockProvider), lifecycle->state(),
            [graph = ref.container().handle()](int seconds, bool newSession) {
                return reportThrough(graph, seconds, newSession);
            });
        auto listener = std::make_shared<core::Subscription>(lifecycle->listen(
            [tracker](core::AppLifecycleState state) { tracker->onLifecycleChanged(state); }));
        ref.onDispose([tracker, listener] {
            listener->cancel();
            tracker->dispose();
        });
        ref.listen(
            usageTrackedUserProvider,
            [tracker](const std::optional<qint64>& user) {
                tracker->track(user ? std::optional<int>(static_cast<int>(*user)) : std::nullopt);
            },
            state::ListenFlag::fireImmediately);
        return tracker;
    });

} // namespace orva::providers
