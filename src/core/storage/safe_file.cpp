/*
 * Opens and checks files while refusing links. On POSIX the refusal is part of the open call
 * itself and QFile then adopts the descriptor; on Windows the name is examined before QFile opens
 * it. isInsideWithoutLinks applies isLink to each level of a path, and isPlainFile adds it to the
 * test for a regular file.
 */
#include "core/storage/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orva::core {

bool openNoFollow(QFile& file, QIODevice::OpenMode mode, QString* error) {
    const QString path = file.fileName();
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
#ifdef Q_OS_WIN
    // No O_NOFOLLOW here: refuse a link at the name, and a name that resolves elsewhere.
    const QFileInfo info(path);
    if (isLink(path))
        return fail(QStringLiteral("is a link"));
    if (info.exists() &&
        info.canonicalFilePath().compare(info.absoluteFilePath(), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("resolves elsewhere"));
    if ((mode & QIODevice::NewOnly) && info.exists())
        return fail(QStringLiteral("exists already"));
    if (!file.open(mode))
        return fail(file.errorString());
    return true;
#else
    // O_NOFOLLOW concerns the last part of the path only; links among the parent folders are what
    // isInsideWithoutLinks looks for.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & QIODevice::WriteOnly;
    if (reads && writes)
        flags |= O_RDWR;
    else if (writes)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (writes && !(mode & QIODevice::ExistingOnly))
        flags |= O_CREAT;
    if (mode & QIODevice::NewOnly)
        flags |= O_EXCL;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(native.constData(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // These three flags have already acted in ::open, so QFile gets only the rest.
    const QIODevice::OpenMode kept =
        mode & ~(QIODevice::NewOnly | QIODevice::ExistingOnly | QIODevice::Truncate);
    // With AutoCloseHandle the descriptor is closed along with the file; if QFile does not accept
    // it, it is closed here.
    if (!file.open(fd, kept, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
#endif
}

bool isLink(const QString& path) {
    const QFileInfo info(path);
#ifdef Q_OS_WIN
    return info.isSymLink() || info.isJunction() || info.isShortcut();
#else
    return info.isSymLink();
#endif
}

bool isInsideWithoutLinks(const QString& path, const QString& folder) {
    QString base = QDir::cleanPath(folder);
    const QString full = QDir::cleanPath(path);
    // The slash keeps "/a/bc" from counting as inside "/a/b"; the folder itself is not inside
    // either. cleanPath has resolved ".." by then, so "/a/b/../x" is refused.
    if (!full.startsWith(base + QLatin1Char('/')))
        return false;
    // For "/a/b/c/d" in "/a/b" this checks "/a/b/c/d", "/a/b/c" and "/a/b", then stops.
    for (QString at = full; at.size() >= base.size(); at = QFileInfo(at).path()) {
        if (isLink(at))
            return false;
        if (at.size() == base.size())
            break;
    }
    return true;
}

bool isPlainFile(const QString& path) {
    return !isLink(path) && QFileInfo(path).isFile();
}

} // namespace orva::core
