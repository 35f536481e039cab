#pragma once
// File operations shared by every store: a failure of the file system is a
// FileSystemException, and every stored file is replaced atomically.

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace orva::core {

class FileSystemException : public std::runtime_error {
public:
    FileSystemException(const QString& message, const QString& path)
        : std::runtime_error((message + QStringLiteral(": ") + path).toStdString())
        , m_message(message)
        , m_path(path) {}
    const QString& message() const { return m_message; }
    const QString& path() const { return m_path; }

private:
    QString m_message;
    QString m_path;
};

// `target` + "." + 12 random lower-case hex digits + ".tmp".
QString temporaryPathFor(const QString& target);

// Writes `bytes` to temporaryPathFor(target), flushes it to disk and
// renames it over `target`. The target holds either its old or its new content at any time;
// on failure the temporary file is removed and FileSystemException is thrown.
void writeFileAtomically(const QString& target, QByteArrayView bytes);

// Renames `from` to `to`, replacing an existing `to`; throws FileSystemException.
void renameReplacing(const QString& from, const QString& to);

// Deletes a file when it exists (a link itself, never its target); file-system failures are
// ignored.
void deleteFileQuietly(const QString& path);

// Deletes a folder with everything in it when it exists (a linked folder: the link only);
// failures are ignored.
void deleteFolderQuietly(const QString& path);

} // namespace orva::core
