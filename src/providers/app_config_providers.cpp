/*
 * Fetches the app configuration under a time limit, derives the update hint from it and times the
 * splash. A failed fetch becomes an empty value, so softUpdateProvider, which watches the result,
 * simply reports no update.
 */
#include "providers/app_config_providers.h"

#include "core/config/version.h"
#include "core/time/delay.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"

#include <QDebug>

namespace orva::providers {

const state::FutureProvider<std::optional<models::AppConfigData>>
    appConfigProvider([](state::Ref& ref) -> QCoro::Task<std::optional<models::AppConfigData>> {
        try {
            const auto api = ref.read(physicsApiProvider);
            core::TimeSource* clock = ref.read(clockProvider);
            auto fetch = api->appConfig();
            auto config = co_await core::withTimeout(*clock, appConfigTimeout, std::move(fetch));
            co_return std::optional<models::AppConfigData>(std::move(config));
        } catch (const state::ProviderDisposedError&) {
            // Passed on ahead of the general handler, so a disposed provider does not look like a
            // missing configuration.
            throw;
        } catch (const std::exception& e) {
            qDebug() << "[config] no app configuration:" << e.what();
        }
        co_return std::nullopt;
    });

const state::Provider<bool> softUpdateProvider([](state::Ref& ref) {
    const auto config = ref.watch(appConfigProvider);
    const auto* data = config.valueOrNull();
    // Three absences give no hint: no value yet, a fetch that found no configuration, and a
    // configuration without a latest version.
    if (!data || !*data || !(*data)->latestVersion)
        return false;
    // Equal versions compare as 0 and give no hint either.
    return core::compareVersions(ref.watch(appVersionProvider), *(*data)->latestVersion) < 0;
});

const state::FutureProvider<void> splashDelayProvider([](state::Ref& ref) -> QCoro::Task<void> {
    core::TimeSource* clock = ref.read(clockProvider);
    co_await core::delay(*clock, splashDelay);
});

} // namespace orva::providers
