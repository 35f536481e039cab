/*
 * Holds the byte blobs in a recency-ordered list, a hash from key to list node, and a running byte
 * total. A hit moves its node to the back, a store appends there and evicts from the front, and
 * each store, eviction and clear has to change all three together. The put that takes a token
 * first checks the generation, which clear advances.
 */
#include "core/media/bounded_byte_cache.h"

namespace orva::core {

std::optional<QByteArray> BoundedByteCache::get(const QString& key) {
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return std::nullopt;
    // Moving the node keeps every iterator valid.
    m_entries.splice(m_entries.end(), m_entries, found.value());
    return m_entries.back().second;
}

void BoundedByteCache::put(const QString& key, const QByteArray& bytes) {
    if (bytes.size() > m_limit)
        return;
    if (const auto found = m_index.constFind(key); found != m_index.constEnd()) {
        m_total -= found.value()->second.size();
        m_entries.erase(found.value());
        m_index.erase(found);
    }
    m_entries.emplace_back(key, bytes);
    m_index.insert(key, std::prev(m_entries.end()));
    m_total += bytes.size();
    while (m_total > m_limit && !m_entries.empty()) {
        const auto& oldest = m_entries.front();
        m_total -= oldest.second.size();
        // `oldest` refers into the front node, so the node is popped only after its size and key
        // were used.
        m_index.remove(oldest.first);
        m_entries.pop_front();
    }
}

bool BoundedByteCache::put(const QString& key, const QByteArray& bytes,
                           Generation::Token startedAt) {
    if (!m_generation.isCurrent(startedAt) || bytes.size() > m_limit)
        return false;
    put(key, bytes);
    return true;
}

void BoundedByteCache::clear() {
    m_generation.advance();
    m_index.clear();
    m_entries.clear();
    m_total = 0;
}

BoundedByteCache& imageByteCache() {
    static BoundedByteCache cache(imageByteCacheLimit);
    return cache;
}

} // namespace orva::core
