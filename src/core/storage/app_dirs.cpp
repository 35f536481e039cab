/*
 * Gives the support and cache folders, from the fixed pair or from a QStandardPaths lookup on each
 * call; the coroutine forms wrap the immediate ones and wait for nothing.
 */
#include "core/storage/app_dirs.h"

#include <QStandardPaths>

namespace orva::core {

namespace {
std::optional<QString> platformFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
} // namespace

std::optional<QString> AppDirs::supportNow() const {
    // A fixed instance does not fall back to the platform, even when its folder is none.
    return m_fixed ? m_support : platformFolder(QStandardPaths::AppDataLocation);
}

std::optional<QString> AppDirs::cacheNow() const {
    return m_fixed ? m_cache : platformFolder(QStandardPaths::CacheLocation);
}

QCoro::Task<std::optional<QString>> AppDirs::support() const {
    co_return supportNow();
}

QCoro::Task<std::optional<QString>> AppDirs::cache() const {
    co_return cacheNow();
}

} // namespace orva::core
