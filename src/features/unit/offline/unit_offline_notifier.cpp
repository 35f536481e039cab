/*
 * Runs the download of a whole unit and records it twice: a dated entry in the local store and a
 * marker in the JSON cache. build() restores the saved state from the entry and starts a check
 * that drops the entry if the marker has gone. Work here can outlast the state it began with, so
 * m_generation guards it: a dispose, a new run and cancel() each raise it, and a coroutine
 * compares its own number after waiting before it sets state. The earlier saved date is carried
 * through running and failed, so an existing copy is not forgotten.
 */
#include "features/unit/offline/unit_offline_notifier.h"

#include "core/json/json.h"
#include "core/storage/json_cache.h"
#include "core/storage/local_store.h"
#include "core/time/delay.h"
#include "data/physics_api.h"
#include "features/unit/offline/unit_prefetch.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/session_providers.h"

namespace orva::features::unit {

// One notifier per unit id, so units download and report independently.
const state::NotifierProviderFamily<UnitOfflineNotifier, qint64> unitOfflineProvider;

namespace {

using DownloadsHandle = state::NotifierHandle<providers::DownloadsNotifier>;

// Handle and request are taken by value so that the coroutine keeps them alive while it waits.
QCoro::Task<void> ensureOffline(std::shared_ptr<DownloadsHandle> downloads,
                                models::DownloadRequest request) {
    co_await (*downloads)->ensure(std::move(request));
}

UnitOfflineState offlineValue(UnitOfflinePhase phase, int done, int total,
                              std::optional<QDateTime> savedAt,
                              std::exception_ptr error = nullptr) {
    return UnitOfflineState{phase, done, total, std::move(savedAt), std::move(error)};
}

} // namespace

UnitOfflineState UnitOfflineNotifier::build(state::Ref& ref) {
    // Whatever ran for the previous build (another pupil) is stale from now on.
    ref.onDispose([this] { ++m_generation; });
    // Watched, so a change of user builds the state again; the store and cache below are only
    // read.
    const std::optional<qint64> user = ref.watch(providers::sessionUserIdProvider);
    if (!user)
        return {};
    const auto store = ref.read(providers::localStoreProvider);
    const auto savedAt =
        UnitOfflineKeys::savedAtOf(store->getJson(core::StoreKeys::unitOffline(*user, m_unitId)));
    if (!savedAt)
        return {};
    {
        const core::CancelScope::Enter in(work());
        // The current generation goes along, so the check can tell whether a download began or the
        // build was disposed while it waited.
        m_tasks.track(_dropIfCleared(*user, store, ref.read(providers::jsonCacheProvider),
                                     m_generation, &ref.timers()),
                      [] {});
    }
    // Totals of 0/0 mark a restored copy, as opposed to a run that has just finished with its step
    // count.
    return offlineValue(UnitOfflinePhase::saved, 0, 0, savedAt);
}

// The entry alone cannot show that the cached content is still there. The marker lives in the same
// cache, so a clear removes it and thereby exposes the entry as out of date.
QCoro::Task<void> UnitOfflineNotifier::_dropIfCleared(qint64 userId,
                                                      std::shared_ptr<core::LocalStore> store,
                                                      std::shared_ptr<core::JsonCache> cache,
                                                      int seen, core::TimerSource* timers) {
    const auto self = retain();
    try {
        // Never within the build that starts it.
        co_await core::delay(*timers, core::Millis(0));
        std::optional<Json> marker;
        try {
            marker = co_await cache->read(UnitOfflineKeys::marker(userId, m_unitId));
        } catch (const core::CancelledError&) {
            // A cancelled read says nothing about the marker, so it must not fall into the
            // handlers below, which lead to removing the entry.
            throw;
        } catch (const std::exception& e) {
            qDebug("[unit] offline marker unreadable, counted as missing: %s", e.what());
            marker.reset();
        } catch (...) {
            qDebug("[unit] offline marker unreadable, counted as missing");
            marker.reset();
        }
        // A present marker confirms the copy. If the check began at generation 4 and a download
        // has made it 5, the entry now belongs to that run and is left alone.
        if (marker || m_generation != seen)
            co_return;
        co_await store->remove(core::StoreKeys::unitOffline(userId, m_unitId));
        // Tested again because a download may have started while the entry was being removed.
        if (m_generation == seen && mounted() && state().phase != UnitOfflinePhase::running)
            setState({});
    } catch (const core::CancelledError&) {
    } catch (const std::exception& e) {
        qDebug("[unit] offline entry not checked: %s", e.what());
    }
}

QCoro::Task<void> UnitOfflineNotifier::download() {
    // The run's waits belong to the notifier, not to the screen that started it.
    const core::CancelScope::Enter in(work());
    return runDownload();
}

QCoro::Task<void> UnitOfflineNotifier::runDownload() {
    // A call during a run ends at once and leaves that run as it is.
    if (!mounted() || state().phase == UnitOfflinePhase::running)
        co_return;
    state::Ref& r = ref();
    const std::optional<qint64> user = r.read(providers::sessionUserIdProvider);
    if (!user)
        co_return;
    const auto self = retain();
    // Raising the number makes older work stale. If this run holds 8 and cancel() raises the count
    // to 9, stale() is true from then on.
    const int token = ++m_generation;
    const auto stale = [this, token] { return m_generation != token; };

    const auto api = r.read(providers::physicsApiProvider);
    const auto store = r.read(providers::localStoreProvider);
    const auto cache = r.read(providers::jsonCacheProvider);
    // Shared, so both callbacks below use one handle and keep it for as long as either exists.
    const auto downloads = std::make_shared<DownloadsHandle>(
        r.container().notifierHandle(providers::downloadsProvider));
    const std::optional<qint64> stream = r.read(providers::myStreamIdProvider);
    // A clear of the cache during the run must win over the marker written at its end.
    const qint64 cacheGeneration = cache->generation();
    // Taken before the state is replaced. It is passed on with each progress step and with a
    // failure, so that cancel() can find it again.
    const std::optional<QDateTime> previous = state().savedAt;
    setState(offlineValue(UnitOfflinePhase::running, 0, 0, previous));

    UnitPrefetch prefetch;
    prefetch.api = api;
    prefetch.unitId = m_unitId;
    prefetch.saveDocument = [downloads](models::DownloadRequest request) {
        return ensureOffline(downloads, std::move(request));
    };
    prefetch.dropDocument = [downloads](models::DownloadKind kind, qint64 id) {
        return (*downloads)->removeItem(kind, id);
    };
    prefetch.streamId = stream;
    prefetch.concurrency = 3;

    std::exception_ptr failure;
    try {
        std::function<void(int, int)> progress = [this, stale, previous](int done, int all) {
            // A late step of a cancelled run must not put the state back to running.
            if (!stale())
                setState(offlineValue(UnitOfflinePhase::running, done, all, previous));
        };
        std::function<bool()> staleTest = stale;
        const int total = co_await prefetch.run(std::move(staleTest), std::move(progress));
        if (stale() || !mounted())
            co_return;
        const QDateTime now = ref().read(providers::clockProvider)->now().toUTC();
        // One body serves the entry and the marker, and the published date is read back from it,
        // so it matches what a later build() will restore.
        const Json body = UnitOfflineKeys::body(now);
        // The entry goes first. If the marker is then not written, the check in build() finds the
        // entry without one and drops it.
        co_await store->setJson(core::StoreKeys::unitOffline(*user, m_unitId), body);
        co_await cache->write(UnitOfflineKeys::marker(*user, m_unitId), body, cacheGeneration);
        if (stale())
            co_return;
        setState(
            offlineValue(UnitOfflinePhase::saved, total, total, UnitOfflineKeys::savedAtOf(body)));
    } catch (const UnitPrefetchCancelled&) {
        co_return; // a cancel or a change of pupil has set the state already
    } catch (...) {
        // Kept for after the try block, where a stale run's failure is dropped in silence.
        failure = std::current_exception();
    }
    if (failure && !stale())
        setState(offlineValue(UnitOfflinePhase::failed, 0, 0, previous, failure));
}

void UnitOfflineNotifier::cancel() {
    if (!mounted() || state().phase != UnitOfflinePhase::running)
        return;
    // Raised before the state is set, so the run is already stale when listeners hear of the
    // cancel.
    ++m_generation;
    const std::optional<QDateTime> previous = state().savedAt;
    // An interrupted update returns to the earlier copy as saved 0/0; without a copy the state
    // returns to its default.
    setState(previous ? offlineValue(UnitOfflinePhase::saved, 0, 0, previous) : UnitOfflineState{});
}

} // namespace orva::features::unit
