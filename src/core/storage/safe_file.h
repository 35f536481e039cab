#pragma once
// Opening and checking files without following symbolic links, so that a link planted in one
// of our folders never makes us read, overwrite or delete a file elsewhere.

#include <QIODevice>
#include <QString>

class QFile;

namespace orva::core {

// Opens `file` (named already) like QFile::open, except that a symbolic link at its name is
// refused instead of followed. QIODevice::NewOnly creates the file exclusively. False on
// failure, with the reason in `error` when given.
bool openNoFollow(QFile& file, QIODevice::OpenMode mode, QString* error = nullptr);

// A symbolic link (or, on Windows, a junction or shortcut) itself, whatever it points to.
bool isLink(const QString& path);

// `path` lies textually inside `folder`, and neither `folder` nor anything between it and
// `path` (nor `path` itself) is a link. Missing parts count as no link.
bool isInsideWithoutLinks(const QString& path, const QString& folder);

// An existing regular file that is not a link.
bool isPlainFile(const QString& path);

} // namespace orva::core
