#pragma once
// Lenient reads of JSON (service answers, stored files, demo content): none of these throws on
// a value of the wrong type.

#include "core/json/json.h"
#include "core/json/json_qt.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace orva::core {

// Text readings shared by the coercions: white space around the number is ignored.
// Whole number: optional sign, decimal digits or "0x"/"0X" and hex digits, in the 64-bit range.
std::optional<qint64> readWholeNumber(QStringView text);
// Decimal number: optional sign, digits with optional point and fraction, optional exponent;
// also "NaN" and "Infinity" with an optional sign.
std::optional<double> readDecimalNumber(QStringView text);
// Rounds to the nearest integer, halves away from zero; none when not finite or out of range.
std::optional<qint64> roundToInt(double value);

// The shortest text that reads back to the same double, always with a fraction ("3.0").
QString doubleText(double value);

// Copy of an object (empty object for anything else).
Json asMap(const Json& value);
// The same without a copy: the value itself when it is an object, else a shared empty object.
const Json& asMapRef(const Json& value);
QList<Json> asMapList(const Json& value);
// Every item of a list as asString gives it; a null item gives "null", or is dropped.
enum class NullItems { asText, dropped };
QStringList asStringList(const Json& value, NullItems nulls = NullItems::asText);
std::optional<QString> asString(const Json& value);
std::optional<qint64> asInt(const Json& value);
std::optional<double> asDouble(const Json& value);
bool asBool(const Json& value, bool fallback = false);
std::optional<QDateTime> asDate(const Json& value);
// ISO 8601 date or date-time text; with a zone the result is in UTC, else local time.
std::optional<QDateTime> parseIsoDate(QStringView text);

// The value of map[key], or null when absent or when the value is not an object.
const Json& field(const Json& map, const char* key);
const Json& field(const Json& map, const std::string& key);
const Json& field(const Json& map, const QString& key);

// Only the items that are texts, unconverted (asStringList converts every item).
QStringList stringList(const Json& value);
// asDate in UTC.
std::optional<QDateTime> utcDate(const Json& value);

// The formula source: first non-null of "latex", "tex", "equation", "text".
std::optional<Json> pick(const Json& map);

// The shorthand for readers of records and content files: `using namespace core::read;`
// brings the coercions and one field of an object, coerced, with the usual defaults.
namespace read {

using core::asBool;
using core::asDate;
using core::asDouble;
using core::asInt;
using core::asMap;
using core::asMapList;
using core::asMapRef;
using core::asString;
using core::asStringList;
using core::field;
using core::stringList;
using core::utcDate;

inline std::optional<QString> optText(const Json& map, const char* key) {
    return asString(field(map, key));
}
inline QString text(const Json& map, const char* key, const QString& fallback = QString()) {
    return optText(map, key).value_or(fallback);
}
inline std::optional<qint64> optInteger(const Json& map, const char* key) {
    return asInt(field(map, key));
}
inline qint64 integer(const Json& map, const char* key, qint64 fallback = 0) {
    return optInteger(map, key).value_or(fallback);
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

} // namespace read

} // namespace orva::core
