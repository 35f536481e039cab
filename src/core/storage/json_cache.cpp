/*
 * Stores JSON answers as one file per key and moves entries from the older ".json" names to
 * ".qvk". Each operation goes through folder, which settles the directory and starts a single
 * background sweep of old files. Two pieces of state settle races across waits: the generation
 * lets a clear win over writes begun earlier, and the touched set stops the sweep from putting old
 * content over an entry already handled.
 */
#include "core/storage/json_cache.h"

#include "core/json/json_parse.h"
#include "core/storage/app_dirs.h"
#include "core/storage/atomic_file.h"
#include "core/storage/offline_vault.h"
#include "core/storage/safe_file.h"
#include "core/util/crc32.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orva::core {

namespace {

constexpr int maxPlainNameLength = 180;
constexpr int hashedNamePrefix = 120;
constexpr qint64 staleTemporaryMs = 600'000;

const QString cacheExtension = QStringLiteral(".qvk");
const QString legacyExtension = QStringLiteral(".json");

QString legacyPathOf(const QString& file) {
    // Cuts the four characters of ".qvk", so the path must end in that extension: "ab.qvk" gives
    // "ab.json".
    return file.left(file.size() - 4) + legacyExtension;
}

std::optional<QByteArray> readBytes(const QString& path) {
    QFile file(path);
    if (!openNoFollow(file, QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so without this check a partly read file would
    // pass as whole.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Maps as they are, lists under "data", anything else (and text that is not valid UTF-8
// JSON) as none.
std::optional<Json> decode(const QByteArray& bytes) {
    Json value = parseJsonBytes(bytes);
    if (value.is_object())
        return value;
    if (value.is_array())
        return Json{{"data", std::move(value)}};
    return std::nullopt;
}

} // namespace

FileJsonCache::FileJsonCache(const AppDirs& dirs, OfflineVault& vault, TimeSource& time)
    : m_dirs(dirs)
    , m_vault(vault)
    , m_time(time)
    , m_sweepTimer(time) {}

QString FileJsonCache::fileNameFor(const QString& key) {
    const QByteArray utf8 = key.toUtf8();
    const QString encoded = QString::fromLatin1(
        utf8.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    if (encoded.size() <= maxPlainNameLength)
        return encoded + cacheExtension;
    // A key of 136 ASCII bytes encodes to 182 characters and takes this form, 120 + 1 + 8 + 1 + 3
    // + 4 = 137 characters long. The checksum and length distinguish keys that share their first
    // 90 bytes, which is all that the 120 characters cover.
    return encoded.left(hashedNamePrefix) + QLatin1Char('_') +
           QStringLiteral("%1").arg(crc32Bytes(utf8), 8, 16, QLatin1Char('0')) + QLatin1Char('_') +
           QString::number(key.size()) + cacheExtension;
}

// The path is kept after the first successful lookup; a failed one is not remembered, so the next
// call tries again. Only write passes `create` as true, so reading, removing or clearing does not
// make the folder.
QCoro::Task<std::optional<QString>> FileJsonCache::folder(bool create) {
    if (!m_dir) {
        const std::optional<QString> support = co_await m_dirs.support();
        if (!support)
            co_return std::nullopt;
        m_dir = QDir(*support).filePath(QStringLiteral("http_cache"));
    }
    const QString dir = *m_dir;
    // A link in place of the folder would send every entry, and the sweep, elsewhere: only the
    // link goes, and a real folder takes its place.
    if (isLink(dir))
        deleteFolderQuietly(dir);
    if (create && !QFileInfo(dir).isDir())
        QDir().mkpath(dir);
    // The flag is set even when the folder does not exist yet; the sweep then finds nothing and
    // this instance does not repeat it.
    if (!m_sweepStarted) {
        // Background work: the first operation does not wait for it.
        m_sweepStarted = true;
        m_sweepTimer.start(Millis(0), [this, dir] { sweepLegacy(dir); });
    }
    co_return dir;
}

QCoro::Task<std::optional<QString>> FileJsonCache::fileOf(QString key, bool create) {
    const std::optional<QString> dir = co_await folder(create);
    if (!dir)
        co_return std::nullopt;
    co_return QDir(*dir).filePath(fileNameFor(key));
}

QCoro::Task<std::optional<Json>> FileJsonCache::read(QString key) {
    try {
        const std::optional<QString> file = co_await fileOf(key, false);
        if (!file)
            co_return std::nullopt;
        // An existing new file decides the result: when it cannot be read or decoded the answer is
        // none, and the legacy file is not consulted.
        if (QFileInfo::exists(*file)) {
            const auto bytes = readBytes(*file);
            co_return bytes ? decode(*bytes) : std::nullopt;
        }
        const QString legacy = legacyPathOf(*file);
        if (!QFileInfo::exists(legacy))
            co_return std::nullopt;
        // Marked before the wait on the vault, so a sweep that runs meanwhile does not convert the
        // same entry.
        m_touched.insert(*file);
        const auto bytes = readBytes(legacy);
        if (!bytes)
            co_return std::nullopt;
        try {
            co_await m_vault.writeFile(*file, *bytes);
        } catch (const std::exception&) {
            // Still readable from the bytes in hand; the next write stores a fresh copy.
        }
        deleteFileQuietly(legacy);
        co_return decode(*bytes);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> FileJsonCache::write(QString key, Json json, std::optional<qint64> since) {
    try {
        // The generation is compared on entry, after the folder lookup and after the vault write,
        // since a clear can run during either wait. With `since` 4 and a clear raising the
        // generation to 5 during the vault write, the new file is deleted again. Without `since`
        // the write always goes ahead.
        if (since && *since != m_generation)
            co_return;
        const std::optional<QString> file = co_await fileOf(key, true);
        if (!file)
            co_return;
        m_touched.insert(*file);
        // dump throws on text that is not valid UTF-8; the handler below then ends the write with
        // the earlier entry still in place.
        const std::string text = json.dump();
        const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
        if (since && *since != m_generation)
            co_return;
        co_await m_vault.writeFile(*file, bytes);
        if (since && *since != m_generation) {
            // A clear ran while the file was written: the answer predates it.
            deleteFileQuietly(*file);
            co_return;
        }
        deleteFileQuietly(legacyPathOf(*file));
    } catch (const std::exception&) {
    }
}

QCoro::Task<> FileJsonCache::remove(QString key) {
    try {
        const std::optional<QString> file = co_await fileOf(key, false);
        if (!file)
            co_return;
        // If the legacy file cannot be deleted here, the mark keeps a later sweep from converting
        // it back into an entry.
        m_touched.insert(*file);
        deleteFileQuietly(*file);
        deleteFileQuietly(legacyPathOf(*file));
    } catch (const std::exception&) {
    }
}

QCoro::Task<> FileJsonCache::clear() {
    // Raised before the first wait, so writes under way notice the clear even if the folder lookup
    // or the deletion fails.
    ++m_generation;
    try {
        const std::optional<QString> dir = co_await folder(false);
        if (dir)
            deleteFolderQuietly(*dir);
    } catch (const std::exception&) {
    }
}

// Gives leftover ".json" entries their new name and drops old temporary files. Each file has its
// own handler, so one failure does not stop the rest.
void FileJsonCache::sweepLegacy(const QString& folder) {
    try {
        QDir dir(folder);
        // Checked again because the folder may have been cleared or replaced by a link since the
        // timer was started.
        if (isLink(folder) || !dir.exists())
            return;
        const QDateTime now = m_time.now();
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            const QString path = entry.filePath();
            const QString name = entry.fileName();
            try {
                if (name.endsWith(legacyExtension)) {
                    const QString target =
                        path.left(path.size() - legacyExtension.size()) + cacheExtension;
                    // A newer entry wins: the legacy file is then deleted without being converted.
                    if (!m_touched.contains(target) && !QFileInfo::exists(target)) {
                        const auto bytes = readBytes(path);
                        if (!bytes)
                            throw FileSystemException(QStringLiteral("Cannot read"), path);
                        // The name is fixed, so a leftover from an interrupted sweep is removed
                        // first; otherwise the exclusive creation below would fail. The ".tmp"
                        // ending also puts it under the age rule.
                        const QString temp = target + QStringLiteral(".legacy.tmp");
                        deleteFileQuietly(temp);
                        QFile out(temp);
                        if (!openNoFollow(out, QIODevice::WriteOnly | QIODevice::NewOnly) ||
                            out.write(*bytes) != bytes->size() || !out.flush())
                            throw FileSystemException(QStringLiteral("Cannot write"), temp);
                        // Closed before the rename, as Windows may refuse to move an open file.
                        out.close();
                        try {
                            if (!m_touched.contains(target) && !QFileInfo::exists(target))
                                renameReplacing(temp, target);
                            else
                                deleteFileQuietly(temp);
                        } catch (const FileSystemException&) {
                            deleteFileQuietly(temp);
                            throw;
                        }
                    }
                    deleteFileQuietly(path);
                } else if (name.endsWith(QStringLiteral(".tmp"))) {
                    const QDateTime modified = entry.lastModified().toUTC();
                    // The age limit spares files of writes still in progress: at 601 seconds a
                    // file goes, at exactly 600 it stays, as does one dated in the future.
                    if (modified.isValid() && modified.msecsTo(now) > staleTemporaryMs)
                        deleteFileQuietly(path);
                }
            } catch (const std::exception&) {
                // A legacy file that cannot be converted is dropped and becomes a cache miss.
                if (name.endsWith(legacyExtension))
                    deleteFileQuietly(path);
            }
        }
    } catch (const std::exception& e) {
        qDebug() << "[cache] legacy sweep stopped:" << e.what();
    }
}

} // namespace orva::core
