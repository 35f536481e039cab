/*
 * Replaces files through a temporary sibling and a rename, and deletes files and folders without
 * following links. In writeFileAtomically the temporary file is created, written, synced and
 * closed before the rename; a step that fails ends in one shared handler that cleans up and
 * throws.
 */
#include "core/storage/atomic_file.h"

#include "core/storage/safe_file.h"
#include "core/util/secure_random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace orva::core {

namespace {

std::filesystem::path toPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool syncToDisk(QFile& file) {
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

} // namespace

QString temporaryPathFor(const QString& target) {
    // Staying beside the target matters: a rename across file systems would fail.
    return target + QLatin1Char('.') + secureRandomHex(6) + QStringLiteral(".tmp");
}

void writeFileAtomically(const QString& target, QByteArrayView bytes) {
    const QString temp = temporaryPathFor(target);
    QFile file(temp);
    // Closes before deleting, since Windows may refuse to remove an open file. It always throws,
    // so nothing after a failed step runs.
    auto fail = [&](const QString& message) {
        file.close();
        deleteFileQuietly(temp);
        throw FileSystemException(message, target);
    };
    // A fresh name, created exclusively: nothing planted there is followed or reused.
    QString reason;
    if (!openNoFollow(file, QIODevice::WriteOnly | QIODevice::NewOnly, &reason))
        fail(QStringLiteral("Cannot create temporary file (%1)").arg(reason));
    // The flush hands Qt's buffer to the system; without it the sync below would miss bytes still
    // held in the process.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        fail(QStringLiteral("Cannot write temporary file (%1)").arg(file.errorString()));
    // Synced before the rename, so that a crash does not leave the target's name on content that
    // never reached the disk.
    if (!syncToDisk(file))
        fail(QStringLiteral("Cannot flush temporary file to disk"));
    file.close();
    try {
        renameReplacing(temp, target);
    } catch (const FileSystemException& e) {
        fail(e.message());
    }
}

void renameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    // The error_code form reports a failed rename without a filesystem_error, so callers see a
    // FileSystemException instead.
    std::filesystem::rename(toPath(from), toPath(to), error);
    if (error)
        throw FileSystemException(QStringLiteral("Cannot rename %1 (%2)")
                                      .arg(from, QString::fromStdString(error.message())),
                                  to);
}

void deleteFileQuietly(const QString& path) {
    // A link is removed itself (also a dangling one), never what it points to.
    if (isLink(path) || QFileInfo::exists(path))
        QFile::remove(path);
}

void deleteFolderQuietly(const QString& path) {
    // Emptying a linked folder would delete files elsewhere: only the link goes.
    if (isLink(path)) {
        QFile::remove(path);
        return;
    }
    QDir dir(path);
    if (dir.exists())
        dir.removeRecursively();
}

} // namespace orva::core
