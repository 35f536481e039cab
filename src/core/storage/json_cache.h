#pragma once
// The file cache of the service's JSON answers, one file per cache key.

#include "core/json/json.h"
#include "core/time/clock.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orva::core {

class AppDirs;
class OfflineVault;

class JsonCache {
public:
    virtual ~JsonCache() = default;
    // The cached map (a cached list comes as {"data": list}), or none.
    virtual QCoro::Task<std::optional<Json>> read(QString key) = 0;
    // `since`: the generation read before the data was fetched; a clear since then wins.
    virtual QCoro::Task<> write(QString key, Json json,
                                std::optional<qint64> since = std::nullopt) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual QCoro::Task<> clear() = 0;
    virtual qint64 generation() const = 0;
};

// Files "<support>/http_cache/<name>.qvk", written through the vault. No operation fails:
// every file-system or decoding failure reads as a missing entry. Without a support folder
// the cache is inert.
class FileJsonCache final : public JsonCache {
public:
    FileJsonCache(const AppDirs& dirs, OfflineVault& vault, TimeSource& time);

    // base64url of the key's UTF-8 bytes without "=", plus ".qvk"; past 180 encoded
    // characters: 120 of them, "_", CRC-32 in 8 hex digits, "_", the key's UTF-16 length.
    static QString fileNameFor(const QString& key);

    QCoro::Task<std::optional<Json>> read(QString key) override;
    QCoro::Task<> write(QString key, Json json,
                        std::optional<qint64> since = std::nullopt) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> clear() override;
    qint64 generation() const override { return m_generation; }

private:
    QCoro::Task<std::optional<QString>> folder(bool create);
    QCoro::Task<std::optional<QString>> fileOf(QString key, bool create);
    void sweepLegacy(const QString& folder);

    const AppDirs& m_dirs;
    OfflineVault& m_vault;
    TimeSource& m_time;
    std::optional<QString> m_dir;
    bool m_sweepStarted = false;
    Timer m_sweepTimer;
    qint64 m_generation = 0;
    QSet<QString> m_touched;
};

} // namespace orva::core
