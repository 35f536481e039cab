/*
 * Picks payload and paging out of a decoded body and falls back to plain defaults where a part is
 * absent or has another shape.
 */
#include "core/network/envelope.h"

#include "core/json/json_coercion.h"

#include <limits>

namespace orva::core {
namespace {

// Saturates instead of wrapping: a count of 3000000000 becomes 2147483647.
int clampToInt(qint64 v) {
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

QString PageMeta::toString() const {
    return QStringLiteral("PageMeta(%1/%2, per %3, total %4)")
        .arg(page)
        .arg(lastPage)
        .arg(perPage)
        .arg(total);
}

size_t qHash(const PageMeta& meta, size_t seed) {
    return qHashMulti(seed, meta.page, meta.lastPage, meta.perPage, meta.total);
}

Json dataMap(const Json& body) {
    const Json& map = asMapRef(body);
    const Json& data = field(map, "data");
    return data.is_object() ? data : map;
}

QList<Json> dataList(const Json& body) {
    if (body.is_array())
        return asMapList(body);
    return asMapList(field(body, "data"));
}

PageMeta pageMeta(const Json& body, int received) {
    const Json& meta = asMapRef(field(body, "meta"));
    // Without "meta" the items count as one complete page: 20 received give page 1 of 1, 20 per
    // page, total 20.
    if (meta.empty())
        return {1, 1, received, received};
    const int current = clampToInt(read::integer(meta, "current_page", 1));
    PageMeta out;
    out.page = current > 0 ? current : 1;
    const int last = clampToInt(read::integer(meta, "last_page", current));
    // The last page is not let below the current page that was read: current_page 3 with last_page
    // 1 gives lastPage 3.
    out.lastPage = last < current ? current : last;
    out.perPage = clampToInt(read::integer(meta, "per_page", received));
    out.total = clampToInt(read::integer(meta, "total", received));
    return out;
}

} // namespace orva::core
