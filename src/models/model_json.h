#pragma once
// Small JSON helpers shared by the records: maps of texts, deep copies, lists,
// UTC timestamps, alias keys and lists of records.

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <type_traits>

namespace orva::models {

// The lenient coercions and field shorthands of core/json.
using namespace core::read;

// Entries whose value is not null, as texts.
QMap<QString, QString> stringMap(const Json& value);
// A deep, order-keeping copy (maps and lists); scalars as they are.
Json jsonCopy(const Json& value);
std::optional<Json> mapOrNull(const Json& value);
// Integers kept, floats and numeric texts rounded halves away from zero, the rest dropped.
QList<qint64> intList(const Json& value);
// "2025-01-09T07:05:00Z": UTC, year padded to 4, fraction dropped.
QString isoUtc(const QDateTime& dateTime);
std::optional<QString> isoUtcOrNull(const std::optional<QDateTime>& dateTime);
// The value of the first key that is present and not null; none otherwise.
std::optional<Json> firstOf(const Json& map, std::initializer_list<const char*> keys);
// The same without copying: a pointer into `map`, or nullptr.
const Json* firstOfRef(const Json& map, std::initializer_list<const char*> keys);

// One record per object item of a list (other items dropped); empty when not a list.
template <class Parse> auto parseList(const Json& value, Parse&& parse) {
    using T = std::decay_t<std::invoke_result_t<Parse&, const Json&>>;
    QList<T> out;
    if (!value.is_array())
        return out;
    out.reserve(static_cast<qsizetype>(value.size()));
    for (const Json& item : value)
        if (item.is_object())
            out.append(parse(item));
    return out;
}

// As parseList, for readers that refuse a row by giving none.
template <class Parse> auto parseListSkipping(const Json& value, Parse&& parse) {
    using Opt = std::decay_t<std::invoke_result_t<Parse&, const Json&>>;
    using T = typename Opt::value_type;
    QList<T> out;
    if (!value.is_array())
        return out;
    for (const Json& item : value) {
        if (!item.is_object())
            continue;
        if (Opt parsed = parse(item))
            out.append(std::move(*parsed));
    }
    return out;
}

} // namespace orva::models
