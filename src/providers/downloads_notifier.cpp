/*
 * Mirrors the download manager's files in an observable state and adds the progress of saves under
 * way. The manager does the saving and deleting. Once it has answered, ensure and the two remove
 * methods take the current state afresh, change a copy and publish that, because other saves or
 * removals may have published during the wait.
 */
#include "providers/downloads_notifier.h"

#include "data/download_manager.h"
#include "providers/backend_providers.h"

#include <algorithm>

namespace orva::providers {

using models::DownloadedFile;
using models::DownloadKind;
using models::DownloadRequest;
using models::DownloadsState;

const state::NotifierProvider<DownloadsNotifier> downloadsProvider;

QCoro::Task<DownloadsState> DownloadsNotifier::build(state::Ref& ref) {
    const auto manager = ref.watch(downloadManagerProvider);
    DownloadsState loaded;
    loaded.files = co_await manager->load();
    co_return loaded;
}

DownloadsState DownloadsNotifier::current() const {
    if (!mounted())
        return {};
    const DownloadsState* value = state().valueOrNull();
    return value ? *value : DownloadsState();
}

bool DownloadsNotifier::supported() {
    ref().read(downloadManagerProvider);
    return true;
}

void DownloadsNotifier::setProgress(const QString& key, double fraction) {
    if (!mounted())
        return;
    DownloadsState next = current();
    // Clamped so that a report of 1.2 is kept as 1 and one of -0.1 as 0.
    next.inFlight.insert(key, std::clamp(fraction, 0.0, 1.0));
    setData(std::move(next));
}

QCoro::Task<DownloadedFile> DownloadsNotifier::ensure(DownloadRequest request,
                                                      core::CancelToken cancel) {
    const auto self = retain();
    const auto manager = ref().read(downloadManagerProvider);
    // Copied before request is moved into the manager's call, as the key is still needed to clear
    // the in-flight mark.
    const QString key = request.key;
    setProgress(key, 0);
    std::optional<DownloadedFile> file;
    try {
        auto saving = manager->ensure(std::move(request), std::move(cancel),
                                      [this, key](double fraction) { setProgress(key, fraction); });
        file = co_await std::move(saving);
    } catch (...) {
        // Only this save's mark is taken out, so that other saves under way keep theirs.
        if (mounted()) {
            DownloadsState next = current();
            next.inFlight.remove(key);
            setData(std::move(next));
        }
        throw;
    }
    if (mounted()) {
        DownloadsState next = current();
        next.files = manager->files();
        // Should the manager's list not hold the new file, it is put in front, so that the
        // published state has it in either case.
        const bool listed =
            std::any_of(next.files.begin(), next.files.end(),
                        [&](const DownloadedFile& f) { return f.key == file->key; });
        if (!listed)
            next.files.prepend(*file);
        next.inFlight.remove(key);
        setData(std::move(next));
    }
    co_return DownloadedFile(*file);
}

QCoro::Task<void> DownloadsNotifier::remove(QString key) {
    const auto self = retain();
    const auto manager = ref().read(downloadManagerProvider);
    co_await manager->remove(key);
    if (!mounted())
        co_return;
    DownloadsState next = current();
    next.files.removeIf([&](const DownloadedFile& f) { return f.key == key; });
    setData(std::move(next));
}

QCoro::Task<void> DownloadsNotifier::removeItem(DownloadKind kind, qint64 id) {
    const auto self = retain();
    const QString prefix = DownloadRequest::prefixFor(kind, id);
    const auto ofItem = [&prefix](const DownloadedFile& f) { return f.key.startsWith(prefix); };
    const auto& value = state();
    // Only a loaded state without an error can prove that nothing is saved. While it is loading,
    // or after a failed load, the manager is asked regardless.
    if (!value.isLoading() && !value.hasError() && value.hasValue()) {
        const auto& files = value.valueOrNull()->files;
        if (std::none_of(files.begin(), files.end(), ofItem))
            co_return;
    }
    const auto manager = ref().read(downloadManagerProvider);
    co_await manager->removeItem(kind, id);
    if (!mounted())
        co_return;
    DownloadsState next = current();
    next.files.removeIf(ofItem);
    setData(std::move(next));
}

QCoro::Task<void> DownloadsNotifier::clearAll() {
    const auto self = retain();
    const auto manager = ref().read(downloadManagerProvider);
    co_await manager->clearAll();
    // The empty state replaces the in-flight marks too, not just the files.
    setData(DownloadsState());
}

core::SavedPdfSource DownloadsNotifier::sourceOf(const DownloadedFile& file) {
    return ref().read(downloadManagerProvider)->sourceOf(file);
}

} // namespace orva::providers
