#pragma once
// An in-memory cache of byte blobs bounded by their total size, evicting the least recently
// used entries first. Used for the bytes of service images, keyed by their service path.

#include "core/async/generation.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <list>
#include <optional>
#include <utility>

namespace orva::core {

class BoundedByteCache {
public:
    explicit BoundedByteCache(qint64 limit)
        : m_limit(limit) {}
    BoundedByteCache(const BoundedByteCache&) = delete;
    BoundedByteCache& operator=(const BoundedByteCache&) = delete;

    // The entry's bytes, or none; a hit becomes the most recently used entry.
    std::optional<QByteArray> get(const QString& key);
    // Stores `bytes` as the most recent entry, replacing any entry under `key`, then evicts the
    // oldest entries until the total fits. Items larger than the limit are not stored.
    void put(const QString& key, const QByteArray& bytes);
    // The same, dropped when the cache was cleared since `startedAt` was taken: bytes fetched
    // for the session that a sign-out ended stay out. True when stored.
    bool put(const QString& key, const QByteArray& bytes, Generation::Token startedAt);
    // Empties the cache and makes every earlier generation token stale.
    void clear();
    // Take before a fetch whose bytes will be put.
    Generation::Token generation() const { return m_generation.current(); }

    qint64 limit() const { return m_limit; }
    qint64 totalBytes() const { return m_total; }
    int size() const { return static_cast<int>(m_entries.size()); }
    bool contains(const QString& key) const { return m_index.contains(key); }

private:
    using Entry = std::pair<QString, QByteArray>;
    using Order = std::list<Entry>; // least recently used first

    qint64 m_limit;
    qint64 m_total = 0;
    Order m_entries;
    QHash<QString, Order::iterator> m_index;
    Generation m_generation;
};

// The one process-wide cache of service image bytes (16 MiB), created on first use.
BoundedByteCache& imageByteCache();
inline constexpr qint64 imageByteCacheLimit = 16 * 1024 * 1024;

} // namespace orva::core
