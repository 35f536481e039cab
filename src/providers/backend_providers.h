#pragma once
// The one backend of the run and the services built around it. Every provider here is a
// singleton kept for the run; the services it gives exist once.

#include "state/notifier_provider.h"
#include "state/provider.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class ApiClient;
class AppDirs;
class AssetBundle;
class DeviceIdService;
class JsonCache;
class MediaFetcher;
class OfflineHousekeeping;
class OfflineVault;
class SecureStore;
} // namespace orva::core

namespace orva::data {
class DemoControls;
class DownloadManager;
class PhysicsApi;
} // namespace orva::data

namespace orva::providers {

// Names this application's entries in the platform's secret service.
inline const QString secureStorageService = QStringLiteral("zq.orvastudy");

// Supplied by the entry point (over the platform's secret service, with the local store as
// the legacy store). Unsupplied: the platform store with no legacy store.
extern const state::Provider<std::shared_ptr<core::SecureStore>> secureStoreProvider;
// Supplied by the entry point, which starts resolving the id early. Unsupplied: a service over
// the secure store.
extern const state::Provider<std::shared_ptr<core::DeviceIdService>> deviceIdServiceProvider;
extern const state::Provider<std::shared_ptr<const core::AssetBundle>> assetBundleProvider;
extern const state::Provider<std::shared_ptr<const core::AppDirs>> appDirsProvider;
extern const state::Provider<std::shared_ptr<core::OfflineVault>> offlineVaultProvider;
extern const state::Provider<std::shared_ptr<core::OfflineHousekeeping>>
    offlineHousekeepingProvider;
// The file cache of the service's answers.
extern const state::Provider<std::shared_ptr<core::JsonCache>> jsonCacheProvider;
// Images and documents at absolute addresses; sends the device id only once it is resolved.
extern const state::Provider<std::shared_ptr<core::MediaFetcher>> mediaFetcherProvider;
// True: the web, video, PDF and lab views show placeholders instead of their components.
extern const state::Provider<bool> fakeMediaProvider;

// The service base address ("https://host/api/v1"); empty: no service for this run.
extern const state::Provider<QString> serviceBaseUrlProvider;
// None (null) when no service address is set.
extern const state::Provider<std::shared_ptr<core::ApiClient>> apiClientProvider;

// Sends what the outbox holds; gives the number of entries sent.
using OutboxFlusher = std::function<QCoro::Task<int>()>;
// Always 0 without an API client.
extern const state::Provider<OutboxFlusher> outboxFlusherProvider;

extern const state::Provider<std::shared_ptr<data::DownloadManager>> downloadManagerProvider;

// Always a journaling decorator over the backend chosen once per run.
extern const state::Provider<std::shared_ptr<data::PhysicsApi>> physicsApiProvider;
// The demo backend's controls; none (null) on the service backend.
extern const state::Provider<std::shared_ptr<data::DemoControls>> demoControlsProvider;

// What the service said when it answered that it is under maintenance.
struct MaintenanceNotice {
    std::optional<QString> message;
    bool operator==(const MaintenanceNotice&) const = default;
};

// Set by the backend whenever a call fails for maintenance; the start-up gate clears it.
extern const state::StateProvider<std::optional<MaintenanceNotice>> maintenanceNoticeProvider;

} // namespace orva::providers
