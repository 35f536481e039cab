/*
 * Deletes the two folders one after the other, each only if its parent folder is known; without a
 * support folder the cache part still runs.
 */
#include "core/storage/offline_housekeeping.h"

#include "core/storage/app_dirs.h"
#include "core/storage/atomic_file.h"

#include <QDir>

namespace orva::core {

QCoro::Task<> OfflineHousekeeping::run() {
    if (const std::optional<QString> support = co_await m_dirs.support())
        deleteFolderQuietly(QDir(*support).filePath(lessonPagesFolder));
    if (const std::optional<QString> cache = co_await m_dirs.cache())
        deleteFolderQuietly(QDir(*cache).filePath(pdfViewerFolder));
}

} // namespace orva::core
