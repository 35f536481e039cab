#pragma once
// Shorthands for the record readers (included by .cpp files only): one field of an object,
// coerced, with the usual defaults.

#include "models/model_json.h"

namespace orva::models::read {

inline QString text(const Json& map, const char* key) {
    return asString(field(map, key)).value_or(QString());
}
inline std::optional<QString> optText(const Json& map, const char* key) {
    return asString(field(map, key));
}
inline qint64 integer(const Json& map, const char* key, qint64 fallback = 0) {
    return asInt(field(map, key)).value_or(fallback);
}
inline std::optional<qint64> optInteger(const Json& map, const char* key) {
    return asInt(field(map, key));
}
inline bool flag(const Json& map, const char* key, bool fallback = false) {
    return asBool(field(map, key), fallback);
}
inline std::optional<QDateTime> instant(const Json& map, const char* key) {
    return utcDate(field(map, key));
}
// True when the key is present, even with a null value.
inline bool has(const Json& map, const char* key) {
    return map.is_object() && map.contains(key);
}

} // namespace orva::models::read
