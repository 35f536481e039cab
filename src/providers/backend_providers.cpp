/*
 * Builds the services around the backend and chooses that backend once: the HTTP one when a
 * service address is set, otherwise the demo one, each wrapped in the journaling decorator. Many
 * services hold bare pointers or references to others, so keeping() ties those others to the
 * lifetime of the service handed out. Callbacks that return to the container first check a flag
 * cleared when their provider's build ends. They read the user, the language and the sign-in
 * notifier at the moment of the call instead of watching them, so a change there does not rebuild
 * the backend.
 */
#include "providers/backend_providers.h"

#include "core/config/app_config.h"
#include "core/device/device_id.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/media_fetcher.h"
#include "core/storage/app_dirs.h"
#include "core/storage/asset_bundle.h"
#include "core/storage/json_cache.h"
#include "core/storage/local_store.h"
#include "core/storage/offline_housekeeping.h"
#include "core/storage/offline_vault.h"
#include "core/storage/platform_secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/util/debouncer.h"
#include "data/activity_journal.h"
#include "data/demo/demo_physics_api.h"
#include "data/download_manager.h"
#include "data/http_physics_api.h"
#include "data/journaling_physics_api.h"
#include "data/outbox.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/session_providers.h"
#include "providers/settings_providers.h"

#include <QDebug>

#include <tuple>

namespace orva::providers {

using state::ProviderContainer;
using state::Ref;

namespace {

// `service` sharing ownership with what it refers to, so that those live as long as it does.
template <class T, class... Kept>
std::shared_ptr<T> keeping(std::shared_ptr<T> service, Kept... kept) {
    // Taken before the move on the next line, which leaves `service` empty.
    T* raw = service.get();
    auto owner = std::make_shared<std::tuple<std::shared_ptr<T>, Kept...>>(std::move(service),
                                                                           std::move(kept)...);
    // The aliasing constructor: the pointer leads to the service, but the count belongs to the
    // tuple. With keeping(cache, dirs, vault), the directories and the vault therefore stay until
    // the last copy of the cache pointer is gone, even if their own providers have let go of them.
    return std::shared_ptr<T>(std::move(owner), raw);
}

// False once the build that made it has ended. Callbacks handed to services that may outlive
// the graph (a request still running at shutdown) check it before touching the container.
std::shared_ptr<bool> aliveFlag(Ref& ref) {
    // The flag lives on the heap and is shared by the dispose hook and the callbacks, so a
    // callback can still read it after the build that made it is gone.
    auto alive = std::make_shared<bool>(true);
    ref.onDispose([alive] { *alive = false; });
    return alive;
}

// A function rather than a value: the services holding it ask for the user at each call, so a
// sign-in or sign-out shows up without building them again. After the build has ended it answers
// as if nobody were signed in.
std::function<std::optional<qint64>()> currentUserId(ProviderContainer& container,
                                                     std::shared_ptr<bool> alive) {
    return [&container, alive]() -> std::optional<qint64> {
        return *alive ? container.read(sessionUserIdProvider) : std::nullopt;
    };
}

// As a plain function it copies `ids` into the coroutine frame, which keeps the service alive
// while the id is being resolved. In a coroutine lambda the captures would live only as long as
// the lambda object.
QCoro::Task<std::optional<QString>> resolveDeviceId(std::shared_ptr<core::DeviceIdService> ids) {
    co_return co_await ids->resolve();
}

// Hands the error that ended the session to the sign-in notifier of the moment; done when the
// local session end is.
QCoro::Task<void> endSession(ProviderContainer& container, std::shared_ptr<bool> alive,
                             core::ApiException reason) {
    if (!*alive)
        co_return;
    // The container is used only up to this call. The wait below does not touch it, so the one
    // check of the flag before it is enough.
    auto ending = container.notifierHandle(authProvider)->endSession(reason);
    co_await std::move(ending);
}

QCoro::Task<int> nothingSent() {
    co_return 0;
}

// The replay after a return to online: nobody waits for it, and its failure is dropped.
QCoro::Task<void> flushInBackground(OutboxFlusher flush) {
    // The caller drops the returned task, so nobody else would see an exception; it ends here as a
    // debug line. `flush` is taken by value, which keeps the outbox and the client it captured
    // alive in the coroutine frame until the replay is over.
    try {
        auto flushing = flush();
        co_await std::move(flushing);
    } catch (const std::exception& e) {
        qDebug() << "[outbox] replay failed:" << e.what();
    }
}

} // namespace

const state::Provider<std::shared_ptr<core::SecureStore>>
    secureStoreProvider([](Ref&) -> std::shared_ptr<core::SecureStore> {
        std::shared_ptr<core::SecureKeyValue> backend;
        if (core::PlatformSecureKeyValue::isBuiltIn())
            backend = std::make_shared<core::PlatformSecureKeyValue>(secureStorageService,
                                                                     core::SecureStore::keys());
        else
            backend = std::make_shared<core::MemorySecureKeyValue>(); // never a plain file
        // The null argument stands for the legacy store, which this default does not have. The
        // store works on `backend` by reference, hence the kept pointer.
        return keeping(std::make_shared<core::SecureStore>(*backend, nullptr), backend);
    });

const state::Provider<std::shared_ptr<core::DeviceIdService>> deviceIdServiceProvider([](Ref& ref) {
    auto secure = ref.watch(secureStoreProvider);
    return keeping(std::make_shared<core::DeviceIdService>(*secure), secure);
});

const state::Provider<std::shared_ptr<const core::AssetBundle>>
    assetBundleProvider([](Ref&) -> std::shared_ptr<const core::AssetBundle> {
        return std::make_shared<const core::AssetBundle>(core::AssetBundle::applicationRoot());
    });

const state::Provider<std::shared_ptr<const core::AppDirs>>
    appDirsProvider([](Ref&) -> std::shared_ptr<const core::AppDirs> {
        return std::make_shared<const core::AppDirs>();
    });

// The file cache and the download manager both watch this provider and so work with one and the
// same vault.
const state::Provider<std::shared_ptr<core::OfflineVault>> offlineVaultProvider([](Ref&) {
    return std::make_shared<core::OfflineVault>();
});

const state::Provider<std::shared_ptr<core::OfflineHousekeeping>>
    offlineHousekeepingProvider([](Ref& ref) {
        auto dirs = ref.watch(appDirsProvider);
        return keeping(std::make_shared<core::OfflineHousekeeping>(*dirs), dirs);
    });

const state::Provider<std::shared_ptr<core::JsonCache>>
    jsonCacheProvider([](Ref& ref) -> std::shared_ptr<core::JsonCache> {
        auto dirs = ref.watch(appDirsProvider);
        auto vault = ref.watch(offlineVaultProvider);
        core::TimeSource* time = ref.watch(clockProvider);
        // `time` is not among the kept objects: the clock provider gives a bare pointer without
        // ownership, so a clock put in by an override has to outlive the cache.
        return keeping(std::make_shared<core::FileJsonCache>(*dirs, *vault, *time), dirs, vault);
    });

const state::Provider<std::shared_ptr<core::MediaFetcher>> mediaFetcherProvider([](Ref& ref) {
    auto ids = ref.watch(deviceIdServiceProvider);
    // Never starts a resolution: until the id is known, media requests go without it.
    auto deviceId = [ids] { return ids->current(); };
    return std::make_shared<core::MediaFetcher>(deviceId, ref.watch(serviceBaseUrlProvider),
                                                *ref.watch(clockProvider));
});

const state::Provider<bool> fakeMediaProvider([](Ref&) { return false; });

// Trimming matters to the choice of backend: an address of blanks only becomes empty, which gives
// a null API client and therefore the demo backend.
const state::Provider<QString> serviceBaseUrlProvider([](Ref&) {
    return core::AppConfig::apiBaseUrl().trimmed();
});

const state::Provider<std::shared_ptr<core::ApiClient>>
    apiClientProvider([](Ref& ref) -> std::shared_ptr<core::ApiClient> {
        const QString baseUrl = ref.watch(serviceBaseUrlProvider);
        // Leaves before the secure store and the device id service are watched, so a run without a
        // service does not build them on account of the client.
        if (baseUrl.isEmpty())
            return nullptr;
        auto secure = ref.watch(secureStoreProvider);
        auto ids = ref.watch(deviceIdServiceProvider);
        core::ApiClient::Dependencies deps;
        deps.appVersion = ref.watch(appVersionProvider);
        deps.deviceId = [ids] { return resolveDeviceId(ids); };
        ProviderContainer& container = ref.container();
        const auto alive = aliveFlag(ref);
        // Reads the locale at each call. Watching it would make every language change rebuild the
        // client and, through it, the backend.
        deps.acceptLanguage = [&container, alive] {
            return *alive ? languageCode(container.read(localeProvider)) : QString();
        };
        // The sign-in notifier is looked up only when a session really ends, so building the
        // client does not depend on it. The returned task lets the client wait for the local
        // clean-up.
        deps.onSessionEnded = [&container, alive](core::ApiException reason) {
            return endSession(container, alive, std::move(reason));
        };
        // A bare pointer; the store stays alive because it is passed to keeping() below.
        deps.secureStore = secure.get();
        deps.timers = ref.watch(clockProvider);
        std::shared_ptr<core::ApiClient> client = core::ApiClient::create(baseUrl, std::move(deps));
        return keeping(std::move(client), secure, ids);
    });

const state::Provider<OutboxFlusher> outboxFlusherProvider([](Ref& ref) -> OutboxFlusher {
    auto client = ref.watch(apiClientProvider);
    if (!client)
        return [] { return nothingSent(); };
    auto outbox = ref.watch(outboxProvider);
    auto userId = currentUserId(ref.container(), aliveFlag(ref));
    // The closure owns the outbox and the client, so it can be copied and run later on its own.
    // The user goes in as a function and is asked for during the replay, not fixed when the
    // flusher is made.
    return [outbox, client, userId] {
        return data::HttpPhysicsApi::flushOutbox(outbox, client, userId);
    };
});

const state::Provider<std::shared_ptr<data::DownloadManager>> downloadManagerProvider([](Ref& ref) {
    core::TimeSource* clock = ref.watch(clockProvider);
    auto client = ref.watch(apiClientProvider);
    auto dirs = ref.watch(appDirsProvider);
    auto store = ref.watch(localStoreProvider);
    auto vault = ref.watch(offlineVaultProvider);
    // Without a service address `client` is null, and the manager is then built with a null client
    // pointer.
    return keeping(
        std::make_shared<data::DownloadManager>(clock, client.get(), *dirs, *store, *vault), client,
        dirs, store, vault);
});

const state::Provider<std::shared_ptr<data::PhysicsApi>>
    physicsApiProvider([](Ref& ref) -> std::shared_ptr<data::PhysicsApi> {
        ProviderContainer& container = ref.container();
        // One flag covers all the callbacks made in this build, for the journal as well as for
        // whichever backend is chosen.
        const auto alive = aliveFlag(ref);
        core::TimeSource* clock = ref.watch(clockProvider);
        auto store = ref.watch(localStoreProvider);
        // The one journal of the run: the planner takes it out of the decorator.
        auto journal = keeping(std::make_shared<data::ActivityJournal>(
                                   *clock, *store, currentUserId(container, alive)),
                               store);

        // Sets a notice even when the service gave no text: the outer optional of the provider
        // says that there is maintenance, the inner one whether a message came with it.
        const auto onMaintenance = [&container, alive](std::optional<QString> message) {
            if (*alive)
                container.notifierHandle(maintenanceNoticeProvider)
                    ->set(MaintenanceNotice{std::move(message)});
        };

        auto client = ref.watch(apiClientProvider);
        if (!client) {
            // No service address: the offline demo backend plays the service.
            auto bundle = ref.watch(assetBundleProvider);
            data::DemoPhysicsApiDependencies deps;
            deps.appVersion = ref.watch(appVersionProvider);
            deps.bundle = bundle;
            deps.clock = clock;
            deps.localeCode = [&container, alive] {
                // Once the build has ended the demo backend still gets a usable language code,
                // where the API client's callback gives an empty string.
                return *alive ? languageCode(container.read(localeProvider)) : QStringLiteral("ar");
            };
            deps.onMaintenance = onMaintenance;
            deps.onSessionEnded = [&container, alive](core::ApiException reason) {
                return endSession(container, alive, std::move(reason));
            };
            // Bare as well; `store` and `bundle` are both passed to keeping() with the demo
            // backend.
            deps.localStore = store.get();
            auto backend =
                keeping(std::make_shared<data::DemoPhysicsApi>(std::move(deps)), store, bundle);
            return std::make_shared<data::JournalingPhysicsApi>(std::move(backend),
                                                                std::move(journal));
        }

        auto debouncer = std::make_shared<core::Debouncer>(*clock, outboxFlushDelay);
        // Without this a replay still waiting for its delay would stay scheduled after the build
        // has ended. The flag check in the callback below guards the same case.
        ref.onDispose([debouncer] { debouncer->cancel(); });
        // The flusher is read when the replay is due, not watched here, so the backend does not
        // depend on it. The task is dropped on purpose, as flushInBackground deals with failures
        // itself.
        auto report = networkCallback(container, debouncer, [&container, alive] {
            if (*alive)
                flushInBackground(container.read(outboxFlusherProvider));
        });

        auto cache = ref.watch(jsonCacheProvider);
        auto outbox = ref.watch(outboxProvider);
        auto secure = ref.watch(secureStoreProvider);
        auto ids = ref.watch(deviceIdServiceProvider);
        data::HttpPhysicsApi::Dependencies deps;
        // Client, cache and outbox go in as bare pointers, so each of them must also appear in the
        // keeping() call below; a new pointer added here needs the same.
        deps.client = client.get();
        deps.cache = cache.get();
        deps.outbox = outbox.get();
        deps.readToken = [secure] { return secure->readToken(); };
        deps.onNetwork = [report = std::move(report), alive](bool online) {
            if (*alive)
                report(online);
        };
        deps.onMaintenance = onMaintenance;
        deps.deviceId = [ids] { return resolveDeviceId(ids); };
        deps.clock = clock;
        deps.userId = currentUserId(container, alive);
        auto backend = keeping(std::make_shared<data::HttpPhysicsApi>(std::move(deps)), client,
                               cache, outbox, secure, ids);
        return std::make_shared<data::JournalingPhysicsApi>(std::move(backend), std::move(journal));
    });

const state::Provider<std::shared_ptr<data::DemoControls>>
    demoControlsProvider([](Ref& ref) -> std::shared_ptr<data::DemoControls> {
        // The controls come with the demo backend inside the decorator and keep it alive; the
        // service backend has none.
        auto backend = ref.watch(physicsApiProvider);
        // Starts from the backend itself, so the search also works when an override supplies one
        // without the journaling decorator.
        std::shared_ptr<data::PhysicsApi> inner = backend;
        if (const auto journaling = std::dynamic_pointer_cast<data::JournalingPhysicsApi>(backend))
            inner = journaling->inner;
        // Null for any backend other than the demo one, which is how the service backend ends up
        // without controls.
        auto* demo = dynamic_cast<data::DemoPhysicsApi*>(inner.get());
        if (!demo)
            return nullptr;
        // Shares the count of `inner` while pointing at the controls, which belong to the backend
        // and must not be deleted on their own.
        return std::shared_ptr<data::DemoControls>(inner, &demo->controls());
    });

const state::StateProvider<std::optional<MaintenanceNotice>>
    maintenanceNoticeProvider(std::optional<MaintenanceNotice>{});

} // namespace orva::providers
