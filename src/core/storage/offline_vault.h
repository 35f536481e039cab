#pragma once
// The store of offline files: every file it writes replaces its target atomically.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace orva::core {

class OfflineVault {
public:
    virtual ~OfflineVault() = default;
    // Completes when `file` holds exactly `bytes`; throws FileSystemException, leaving the old
    // content (or no file) and no temporary file behind.
    virtual QCoro::Task<> writeFile(QString file, QByteArray bytes);
};

} // namespace orva::core
