#pragma once
// Readers of the service's envelope: payload under "data", paging under "meta".

#include "core/json/json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace orva::core {

struct PageMeta {
    int page = 1;
    int lastPage = 1;
    int perPage = 0;
    int total = 0;

    bool operator==(const PageMeta&) const = default;
    // "PageMeta(2/5, per 20, total 93)"
    QString toString() const;
};

size_t qHash(const PageMeta& meta, size_t seed = 0);

// The payload object; the whole body when "data" is not an object.
Json dataMap(const Json& body);
// The payload list: the body itself when it is a list, else the "data" list; objects only.
QList<Json> dataList(const Json& body);
// Paging of a body from which `received` items were read.
PageMeta pageMeta(const Json& body, int received);

} // namespace orva::core
