/*
 * Runs the offline start-up steps one after another, and a stored token decides between wiping and
 * loading. Dependencies are read, not watched, so a later change in one does not run the steps
 * again.
 */
#include "providers/saved_documents_providers.h"

#include "core/storage/json_cache.h"
#include "core/storage/offline_housekeeping.h"
#include "core/storage/secure_store.h"
#include "data/download_manager.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"

namespace orva::providers {

const state::FutureProvider<void> offlineStartupProvider([](state::Ref& ref) -> QCoro::Task<void> {
    const auto housekeeping = ref.read(offlineHousekeepingProvider);
    co_await housekeeping->run();
    const auto secure = ref.read(secureStoreProvider);
    const auto token = co_await secure->readToken();
    if (!token) {
        const auto cache = ref.read(jsonCacheProvider);
        co_await cache->clear();
        const auto manager = ref.read(downloadManagerProvider);
        co_await manager->clearAll();
        // Comes after clearAll(), so a list loaded earlier does not go on naming deleted files.
        ref.invalidate(downloadsProvider);
        co_return;
    }
    ref.read(downloadManagerProvider);
    auto loaded = ref.read(downloadsProvider.future());
    co_await loaded;
});

} // namespace orva::providers
