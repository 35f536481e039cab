#pragma once
// Saved copies of documents for reading without the network: one file per download key in
// the "downloads" folder of the support folder, written to "<file>.part" and renamed into
// place, with a manifest of saved files in the preference store. Transfers run side by side;
// every read or change of the manifest is queued so that none loses another's entries.

#include "core/async/serial_chain.h"
#include "core/media/pdf_source.h"
#include "core/network/cancel_token.h"
#include "models/download.h"

#include <QSet>

#include <functional>
#include <optional>

namespace orva::core {
class ApiClient;
class AppDirs;
class Clock;
class LocalStore;
class OfflineVault;
} // namespace orva::core

namespace orva::data {

class DownloadManager {
public:
    static inline const QString folderName = QStringLiteral("downloads");
    static inline const QString manifestKey = QStringLiteral("downloads.manifest");
    static inline const QString fileSuffix = QStringLiteral(".qvk");
    static inline const QString partSuffix = QStringLiteral(".part");

    using Progress = std::function<void(double)>;

    // `clock` none: the system time. `client` none: network sources fail with `network`.
    // Everything given must outlive the manager.
    DownloadManager(const core::Clock* clock, core::ApiClient* client, const core::AppDirs& dirs,
                    core::LocalStore& store, core::OfflineVault& vault);

    // The saved files as last loaded or changed, most recent first; empty before a load.
    QList<models::DownloadedFile> files() const {
        return m_files.value_or(QList<models::DownloadedFile>());
    }

    // Reads the manifest, drops entries whose file is missing, lies outside the downloads
    // folder or is a link (without deleting anything), moves files of the older layout to
    // their key's file and deletes files no entry names (unless a transfer is running).
    QCoro::Task<QList<models::DownloadedFile>> load();
    // The entry of the saved document, saving it first unless it already is. Fails with
    // ApiException; after a failure the manifest and older saved versions are unchanged.
    QCoro::Task<models::DownloadedFile> ensure(models::DownloadRequest request,
                                               core::CancelToken cancel = {},
                                               Progress onProgress = {});
    QCoro::Task<> remove(QString key);
    // Every saved version of the item.
    QCoro::Task<> removeItem(models::DownloadKind kind, qint64 id);
    // Forgets every saved document; transfers running now are discarded when they end.
    QCoro::Task<> clearAll();

    // The saved file to open, named after its key with ".pdf". Throws std::logic_error before
    // the support folder has been looked up.
    core::SavedPdfSource sourceOf(const models::DownloadedFile& file) const;

    // Every UTF-16 unit other than an ASCII letter, digit, "_" or "-" becomes "_".
    static QString safeNameOf(const QString& key);
    // "downloads/<safe name>.qvk"
    static QString relativePathOf(const QString& key);

private:
    QCoro::Task<std::optional<QString>> supportRoot();
    // The full path of a relative one; none when it leaves the support folder.
    std::optional<QString> resolve(const QString& relative) const;
    // The full path of a manifest entry's file; none unless it lies in the downloads folder
    // with no link on the way (the folder, the file or anything between).
    std::optional<QString> entryPath(const QString& relative) const;
    QString folderPath() const;

    QCoro::Task<QList<models::DownloadedFile>> loadNow();
    QCoro::Task<std::optional<models::DownloadedFile>> migrate(models::DownloadedFile entry,
                                                               QString oldPath);
    void sweepOrphans(const QList<models::DownloadedFile>& kept) const;
    // Both are awaited at once by their caller, which owns what they refer to.
    QCoro::Task<> fill(const core::PdfSource& source, const QString& part,
                       const core::CancelToken& cancel, const Progress& onProgress);
    QCoro::Task<> transfer(const core::NetworkPdfSource& source, const QString& part,
                           const core::CancelToken& cancel, const Progress& onProgress);
    QCoro::Task<models::DownloadedFile> commit(models::DownloadRequest request, QString part,
                                               quint64 generation);
    QCoro::Task<> removeWhere(std::function<bool(const models::DownloadedFile&)> matches);
    QCoro::Task<> writeManifest(QList<models::DownloadedFile> files);

    const core::Clock& m_clock;
    core::ApiClient* m_client;
    const core::AppDirs& m_dirs;
    core::LocalStore& m_store;
    core::OfflineVault& m_vault;
    std::optional<QString> m_root;
    std::optional<QList<models::DownloadedFile>> m_files;
    QSet<QString> m_inFlight;
    core::SerialChain m_chain;
    quint64 m_generation = 0;
};

} // namespace orva::data
