#pragma once
// The document the download writer saves, version after version, and what each version holds.

#include "models/download.h"

#include <QByteArray>
#include <QDateTime>

namespace orva::test {

inline QByteArray writerBytes(qint64 version) {
    // A few kilobytes, so that a kill can land inside a write as well as between steps.
    return QByteArray("version ") + QByteArray::number(version) + QByteArray(4096, '.');
}

inline models::DownloadRequest writerRequest(qint64 version) {
    using models::DownloadKind;
    return {models::DownloadRequest::keyFor(DownloadKind::summary, 1,
                                            QDateTime::fromSecsSinceEpoch(version, Qt::UTC)),
            DownloadKind::summary, QStringLiteral("Summary"),
            core::MemoryPdfSource{writerBytes(version), QStringLiteral("s.pdf")}};
}

} // namespace orva::test
