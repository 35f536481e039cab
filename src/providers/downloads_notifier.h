#pragma once
// The documents saved on this computer for offline reading, and the saves under way.

#include "core/media/pdf_source.h"
#include "core/network/cancel_token.h"
#include "models/download.h"
#include "state/notifier_provider.h"

namespace orva::providers {

class DownloadsNotifier : public state::AsyncNotifier<models::DownloadsState> {
public:
    // Saving is always available; asking brings the download manager into being.
    bool supported();

    // Saves the document (or finds it saved), with its progress in inFlight meanwhile. The
    // in-flight mark goes in every outcome; a failure (a cancellation too) is passed on.
    QCoro::Task<models::DownloadedFile> ensure(models::DownloadRequest request,
                                               core::CancelToken cancel = {});
    // Each publishes only once the download manager has finished; a failure changes nothing.
    QCoro::Task<void> remove(QString key);
    // Every saved version of one item; nothing at all when none is saved.
    QCoro::Task<void> removeItem(models::DownloadKind kind, qint64 id);
    QCoro::Task<void> clearAll();

    core::SavedPdfSource sourceOf(const models::DownloadedFile& file);

protected:
    QCoro::Task<models::DownloadsState> build(state::Ref& ref) override;

private:
    // The loaded state, or the empty one.
    models::DownloadsState current() const;
    void setProgress(const QString& key, double fraction);
};

// Kept; not tied to the session (the saved files belong to this computer). Loaded again when
// invalidated: by the start-up without a stored session, the session clean-up and the
// downloads tab's refresh.
extern const state::NotifierProvider<DownloadsNotifier> downloadsProvider;

} // namespace orva::providers
