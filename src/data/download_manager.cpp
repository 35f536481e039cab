/*
 * Fetches or copies a document into a part file, then renames it into place and records it in the
 * manifest. The slow filling happens outside m_chain, while loading, committing, removing and
 * clearing run on it one at a time. m_files mirrors the manifest once loaded, and m_root must be
 * found before paths can be built. m_generation tells a transfer that clearAll has run since it
 * began, and m_inFlight keeps the sweep of unnamed files away from unfinished work.
 */
#include "data/download_manager.h"

#include "core/json/json.h"
#include "core/network/api_client.h"
#include "core/storage/app_dirs.h"
#include "core/storage/atomic_file.h"
#include "core/storage/local_store.h"
#include "core/storage/offline_vault.h"
#include "core/storage/safe_file.h"
#include "core/time/clock.h"
#include "core/util/overloaded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace orva::data {

using core::ApiErrorCode;
using core::ApiException;
using core::deleteFileQuietly;
using core::FileSystemException;
using core::isLink;
using core::isPlainFile;
using models::DownloadedFile;
using models::DownloadRequest;

namespace {

constexpr core::Millis transferTimeout{300'000};

// Returns a copy, so the result stays valid when m_files is replaced while a coroutine is
// suspended.
std::optional<DownloadedFile> entryOf(const QList<DownloadedFile>& files, const QString& key) {
    for (const DownloadedFile& f : files)
        if (f.key == key)
            return f;
    return std::nullopt;
}

// Creates the file afresh, never through a link planted at its name.
void createFresh(QFile& file) {
    // NewOnly fails if the name exists, so an older file has to go first. Anything that takes the
    // name between the two steps makes the open fail instead of being written to.
    deleteFileQuietly(file.fileName());
    QString reason;
    if (!core::openNoFollow(file, QIODevice::WriteOnly | QIODevice::NewOnly, &reason))
        throw FileSystemException(QStringLiteral("Cannot create file (%1)").arg(reason),
                                  file.fileName());
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    createFresh(file);
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileSystemException(QStringLiteral("Cannot write file (%1)").arg(file.errorString()),
                                  path);
}

} // namespace

DownloadManager::DownloadManager(const core::Clock* clock, core::ApiClient* client,
                                 const core::AppDirs& dirs, core::LocalStore& store,
                                 core::OfflineVault& vault)
    : m_clock(clock ? *clock : core::SystemClock::instance())
    , m_client(client)
    , m_dirs(dirs)
    , m_store(store)
    , m_vault(vault) {}

// Characters are replaced one for one, so "doc:12/ar" becomes "doc_12_ar". No dot or slash is
// left, so the name cannot climb out of the folder, and callers rely on that when they dereference
// resolve(relativePathOf(key)) unchecked. Keys that differ only in replaced characters share a
// file.
QString DownloadManager::safeNameOf(const QString& key) {
    QString out = key;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                          (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!keep)
            c = QLatin1Char('_');
    }
    return out;
}

QString DownloadManager::relativePathOf(const QString& key) {
    return folderName + QLatin1Char('/') + safeNameOf(key) + fileSuffix;
}

// Only a found folder is remembered; after a failure the next call asks again. The path is cleaned
// because resolve compares it as text with other cleaned paths.
QCoro::Task<std::optional<QString>> DownloadManager::supportRoot() {
    if (!m_root) {
        const std::optional<QString> found = co_await m_dirs.support();
        if (found && !found->isEmpty())
            m_root = QDir::cleanPath(*found);
    }
    // A copy on purpose: GCC 12 moves from a member named in co_return.
    const std::optional<QString> root = m_root;
    co_return root;
}

// Works on text alone and does not look at links; entryPath adds that check. With the root
// "/data/app", "downloads/a.qvk" gives "/data/app/downloads/a.qvk", while "downloads/../../x"
// cleans to "/data/x" and is refused.
std::optional<QString> DownloadManager::resolve(const QString& relative) const {
    if (!m_root)
        return std::nullopt;
    // Older entries may use either separator.
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(rel))
        return std::nullopt;
    QString base = *m_root;
    // Without the closing slash a sibling such as "/data/app2" would pass the prefix test below.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString full = QDir::cleanPath(base + rel);
    // The size test matters when the root is "/" itself: "." then cleans to "/", which passes the
    // prefix test but names no file.
    if (!full.startsWith(base) || full.size() == base.size())
        return std::nullopt;
    return full;
}

// Needs m_root to be set, as the result of resolve is dereferenced unchecked.
QString DownloadManager::folderPath() const {
    return *resolve(folderName);
}

std::optional<QString> DownloadManager::entryPath(const QString& relative) const {
    const std::optional<QString> full = resolve(relative);
    // The order matters: folderPath may be called only once resolve has succeeded, which proves
    // that m_root is set.
    if (!full || !m_root || !core::isInsideWithoutLinks(*full, folderPath()))
        return std::nullopt;
    return full;
}

core::SavedPdfSource DownloadManager::sourceOf(const DownloadedFile& file) const {
    if (!m_root)
        throw std::logic_error("DownloadManager.load() must run before sourceOf()");
    // Entries that came through load() always resolve; the key's own file serves any other.
    const QString path = entryPath(file.relativePath).value_or(*resolve(relativePathOf(file.key)));
    return {QDir::toNativeSeparators(path), safeNameOf(file.key) + QStringLiteral(".pdf")};
}

// loadNow changes the manifest and so must run on the chain. ensure and removeWhere await load()
// before queueing their own step, because a step that waited for another queued behind it would
// never end.
QCoro::Task<QList<DownloadedFile>> DownloadManager::load() {
    return m_chain.run([this] { return loadNow(); });
}

QCoro::Task<QList<DownloadedFile>> DownloadManager::loadNow() {
    const std::optional<QString> root = co_await supportRoot();
    // Without a support folder the list counts as loaded and empty, but the stored manifest is
    // left alone for a later load.
    if (!root) {
        m_files = QList<DownloadedFile>();
        co_return QList<DownloadedFile>();
    }
    QList<DownloadedFile> stored;
    if (const std::optional<Json> manifest = m_store.getJson(manifestKey);
        manifest && manifest->is_array()) {
        for (const Json& element : *manifest)
            if (element.is_object())
                if (auto entry = DownloadedFile::tryParse(element))
                    stored.append(std::move(*entry));
    }

    QList<DownloadedFile> kept;
    QStringList migrated; // old files, deleted once the manifest names their new ones
    bool changed = false;
    for (const DownloadedFile& entry : stored) {
        // An entry naming a file outside the downloads folder, or a link, is never read nor
        // deleted: only dropped.
        const std::optional<QString> path = entryPath(entry.relativePath);
        if (!path || !isPlainFile(*path)) {
            changed = true;
            continue;
        }
        // The suffix marks the current layout; a file with another ending is moved by migrate.
        if (entry.relativePath.endsWith(fileSuffix)) {
            kept.append(entry);
            continue;
        }
        // Set before the outcome is known, since a moved entry and a dropped one both alter the
        // manifest.
        changed = true;
        if (std::optional<DownloadedFile> moved = co_await migrate(entry, *path)) {
            kept.append(std::move(*moved));
            migrated.append(*path);
        }
    }
    if (changed)
        co_await writeManifest(kept);
    // If writing the manifest throws, this is not reached, so the stored manifest still finds the
    // old files of the moved entries.
    for (const QString& old : migrated)
        deleteFileQuietly(old);
    sweepOrphans(kept);
    m_files = kept;
    co_return kept;
}

// Reads the old file whole and writes it through the vault under its key's name. On a file error
// both copies are deleted and the entry is dropped, so the document has to be saved again. Other
// exceptions pass through and end the load.
QCoro::Task<std::optional<DownloadedFile>> DownloadManager::migrate(DownloadedFile entry,
                                                                    QString oldPath) {
    const QString relative = relativePathOf(entry.key);
    const QString target = *resolve(relative);
    try {
        QFile old(oldPath);
        if (!core::openNoFollow(old, QIODevice::ReadOnly))
            throw FileSystemException(QStringLiteral("Cannot read file"), oldPath);
        const QByteArray bytes = old.readAll();
        old.close();
        QDir().mkpath(folderPath());
        co_await m_vault.writeFile(target, bytes);
    } catch (const FileSystemException& e) {
        qDebug() << "[downloads] cannot move" << oldPath << ":" << e.what();
        deleteFileQuietly(target);
        deleteFileQuietly(oldPath);
        co_return std::nullopt;
    }
    entry.relativePath = relative;
    // Measured on disk and not taken from the bytes read, because the vault does the writing.
    entry.sizeBytes = QFileInfo(target).size();
    co_return entry;
}

void DownloadManager::sweepOrphans(const QList<DownloadedFile>& kept) const {
    // A running transfer's ".part" file must survive.
    if (!m_inFlight.isEmpty())
        return;
    // A linked folder lists another folder's files.
    if (isLink(folderPath()))
        return;
    const QDir folder(folderPath());
    if (!folder.exists())
        return;
    // Holds cleaned absolute paths, the same form as the paths compared below. If the forms
    // differed, a saved file would look unnamed and be deleted.
    QSet<QString> named;
    for (const DownloadedFile& entry : kept)
        if (const auto path = entryPath(entry.relativePath))
            named.insert(*path);
    const QFileInfoList found =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : found) {
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (info.isFile() && !named.contains(path))
            deleteFileQuietly(path);
    }
}

QCoro::Task<DownloadedFile> DownloadManager::ensure(DownloadRequest request,
                                                    core::CancelToken cancel, Progress onProgress) {
    if (!co_await supportRoot())
        throw ApiException(ApiErrorCode::unknown,
                           {.message = QStringLiteral("No application support folder")});
    if (!m_files)
        co_await load();
    // Taken before the transfer starts and compared when it ends. If it is 4 here and clearAll
    // makes it 5 meanwhile, the result is thrown away.
    const quint64 generation = m_generation;
    const QString target = *resolve(relativePathOf(request.key));
    // Both are needed: an entry whose file has gone, or a file that no entry names, leads to a
    // fresh save.
    if (const auto saved = entryOf(files(), request.key); saved && isPlainFile(target))
        co_return *saved;

    // A link in place of the folder would take every file written below it elsewhere.
    if (isLink(folderPath()))
        core::deleteFolderQuietly(folderPath());
    QDir().mkpath(folderPath());
    const QString part = target + partSuffix;
    // Registered before the first wait of the transfer, so that a load running meanwhile does not
    // sweep the part file.
    m_inFlight.insert(part);
    // A clearAll that ran meanwhile (and took the folder away) wins over whatever failed.
    const auto abandon = [this, part, generation] {
        // When the generation has changed this throws the cancellation itself, and the throw after
        // each call below is not reached.
        deleteFileQuietly(part);
        m_inFlight.remove(part);
        if (generation != m_generation)
            throw ApiException(ApiErrorCode::unknown, {.cancelled = true});
    };
    try {
        co_await fill(request.source, part, cancel, onProgress);
    } catch (const core::HttpFailure& failure) {
        abandon();
        throw ApiException::fromHttpError(failure);
    } catch (const FileSystemException&) {
        abandon();
        throw ApiException(ApiErrorCode::unknown, {.cause = std::current_exception()});
    } catch (...) {
        abandon();
        throw;
    }
    // Named, not a temporary: GCC 12 destroys a lambda temporary in a co_await twice.
    auto step = [this, request = std::move(request), part, generation] {
        return commit(request, part, generation);
    };
    // Only the commit is queued, so a slow transfer does not hold up other work on the manifest.
    co_return co_await m_chain.run(std::move(step));
}

// Returns with the part file complete or throws; the caller deletes what a failure leaves behind.
// Memory and saved sources report progress once, at the end.
QCoro::Task<> DownloadManager::fill(const core::PdfSource& source, const QString& part,
                                    const core::CancelToken& cancel, const Progress& onProgress) {
    if (const auto* network = std::get_if<core::NetworkPdfSource>(&source)) {
        co_await transfer(*network, part, cancel, onProgress);
        co_return;
    }
    if (const auto* memory = std::get_if<core::MemoryPdfSource>(&source)) {
        writeWhole(part, memory->bytes);
    } else {
        const auto& saved = std::get<core::SavedPdfSource>(source);
        // QFile::copy refuses to overwrite, so a part file left from an earlier run would make it
        // fail.
        deleteFileQuietly(part);
        if (!QFile::copy(saved.path, part))
            throw FileSystemException(QStringLiteral("Cannot copy %1").arg(saved.path), part);
    }
    if (onProgress)
        onProgress(1.0);
}

QCoro::Task<> DownloadManager::transfer(const core::NetworkPdfSource& source, const QString& part,
                                        const core::CancelToken& cancel,
                                        const Progress& onProgress) {
    if (!m_client)
        throw ApiException(ApiErrorCode::network);
    core::HttpRequest request = core::HttpRequest::get(source.uri.toString(QUrl::FullyEncoded));
    for (auto it = source.headers.cbegin(); it != source.headers.cend(); ++it)
        request.headers.set(it.key().toUtf8(), it.value().toUtf8());
    request.receiveTimeout = transferTimeout;
    request.cancel = cancel;
    core::HttpStream stream = co_await m_client->stream(std::move(request));
    // Checked before the file is created, so a refused document leaves nothing on disk.
    if (stream.response().headers.value("x-downloadable") == QByteArray("0")) {
        stream.cancel();
        throw ApiException(ApiErrorCode::notDownloadable);
    }
    // Zero or less means the size is unknown; progress is then reported once, as 1.0 at the end.
    // With a known size of 1000, 250 bytes received give 0.25.
    const qint64 total = stream.expectedSize();

    QFile file(part);
    createFresh(file);
    qint64 received = 0;
    try {
        while (const std::optional<QByteArray> chunk = co_await stream.next()) {
            if (file.write(*chunk) != chunk->size())
                throw FileSystemException(
                    QStringLiteral("Cannot write file (%1)").arg(file.errorString()), part);
            received += chunk->size();
            if (total > 0 && onProgress)
                onProgress(double(received) / double(total));
        }
        if (!file.flush())
            throw FileSystemException(
                QStringLiteral("Cannot write file (%1)").arg(file.errorString()), part);
    } catch (...) {
        // The file is closed before the exception leaves, because ensure then deletes it and
        // Windows does not delete a file that is open.
        stream.cancel();
        file.close();
        throw;
    }
    file.close();
    // An empty body counts as a missing document and is not saved as an empty one.
    if (received == 0)
        throw ApiException(ApiErrorCode::notFound);
    if (total <= 0 && onProgress)
        onProgress(1.0);
}

// Runs on the chain, so the list it starts from cannot be changed by another step before the
// manifest is written. The rename comes first: the manifest must not name a file that is not yet
// in place.
QCoro::Task<DownloadedFile> DownloadManager::commit(DownloadRequest request, QString part,
                                                    quint64 generation) {
    const QString relative = relativePathOf(request.key);
    const QString target = *resolve(relative);
    try {
        // Checked again because clearAll may have been called while this step waited its turn. One
        // called later than this queues behind the commit and removes its result.
        if (generation != m_generation)
            throw ApiException(ApiErrorCode::unknown, {.cancelled = true});
        try {
            // Swapped for a link since it was written: never moved into place.
            if (isLink(part))
                throw FileSystemException(QStringLiteral("Not a plain file"), part);
            // Renaming over the target keeps the older copy until the new one is in place.
            core::renameReplacing(part, target);
        } catch (const FileSystemException&) {
            throw ApiException(ApiErrorCode::unknown, {.cause = std::current_exception()});
        }
    } catch (...) {
        deleteFileQuietly(part);
        m_inFlight.remove(part);
        throw;
    }

    const DownloadedFile entry{
        request.key,          request.kind, request.title, relative, QFileInfo(target).size(),
        m_clock.now().toUTC()};
    const QString item = DownloadRequest::itemOf(request.key);
    // The new entry goes first, which keeps the list ordered from the most recent.
    QList<DownloadedFile> next{entry};
    QStringList superseded;
    for (const DownloadedFile& f : files()) {
        if (f.key == request.key)
            continue;
        // Other entries of the same item are older versions, and they leave the list. The empty
        // test is vital: every key starts with an empty string, so without it all other entries
        // would be dropped.
        if (!item.isEmpty() && f.key.startsWith(item)) {
            // An older version may share the new file's path, and deleting that would remove what
            // was just saved.
            if (const auto path = entryPath(f.relativePath); path && *path != target)
                superseded.append(*path);
            continue;
        }
        next.append(f);
    }
    m_files = next;
    // Still counted as in flight, so that no sweep takes the new file before the manifest
    // names it.
    try {
        co_await writeManifest(next);
    } catch (...) {
        m_inFlight.remove(part);
        throw;
    }
    m_inFlight.remove(part);
    // Only now: until the manifest names the new file, a kill must find the older one intact.
    for (const QString& path : superseded)
        deleteFileQuietly(path);
    co_return entry;
}

QCoro::Task<> DownloadManager::remove(QString key) {
    std::function<bool(const DownloadedFile&)> matches = [key](const DownloadedFile& f) {
        return f.key == key;
    };
    co_await removeWhere(std::move(matches));
}

QCoro::Task<> DownloadManager::removeItem(models::DownloadKind kind, qint64 id) {
    const QString prefix = DownloadRequest::prefixFor(kind, id);
    std::function<bool(const DownloadedFile&)> matches = [prefix](const DownloadedFile& f) {
        return f.key.startsWith(prefix);
    };
    co_await removeWhere(std::move(matches));
}

// Finds the folder and loads the list before queueing, as the step needs both. Files go before the
// manifest is rewritten, so an interruption leaves entries without files, which the next load
// drops.
QCoro::Task<> DownloadManager::removeWhere(std::function<bool(const DownloadedFile&)> matches) {
    co_await supportRoot();
    if (!m_files)
        co_await load();
    auto step = [this, matches = std::move(matches)]() -> QCoro::Task<> {
        QList<DownloadedFile> others;
        bool any = false;
        for (const DownloadedFile& f : files()) {
            if (!matches(f)) {
                others.append(f);
                continue;
            }
            any = true;
            // An entry whose path is refused loses its place in the list, but its file is not
            // touched.
            if (const auto path = entryPath(f.relativePath))
                deleteFileQuietly(*path);
        }
        // Nothing matched, so the manifest need not be rewritten.
        if (!any)
            co_return;
        m_files = others;
        co_await writeManifest(others);
    };
    co_await m_chain.run(std::move(step));
}

QCoro::Task<> DownloadManager::clearAll() {
    // Raised at once and not inside the queued step, so a transfer that ends while the step is
    // waiting is already discarded.
    ++m_generation;
    auto step = [this]() -> QCoro::Task<> {
        m_files = QList<DownloadedFile>();
        co_await m_store.remove(manifestKey);
        // Looked up here too, so that signing out removes the files even before any load.
        if (co_await supportRoot())
            core::deleteFolderQuietly(folderPath());
    };
    co_await m_chain.run(std::move(step));
}

// Replaces the whole manifest, so it must be given the complete list and be called from a step on
// the chain. The order of the list is kept and comes back with the next load.
QCoro::Task<> DownloadManager::writeManifest(QList<DownloadedFile> files) {
    Json array = Json::array();
    for (const DownloadedFile& f : files)
        array.push_back(f.toJson());
    co_await m_store.setJson(manifestKey, std::move(array));
}

} // namespace orva::data
