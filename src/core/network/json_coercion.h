#pragma once
// Lenient reads of service JSON: none of these throws on a value of the wrong type.

#include "core/json/json.h"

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
QStringList asStringList(const Json& value);
std::optional<QString> asString(const Json& value);
std::optional<qint64> asInt(const Json& value);
std::optional<double> asDouble(const Json& value);
bool asBool(const Json& value, bool fallback = false);
std::optional<QDateTime> asDate(const Json& value);
// ISO 8601 date or date-time text; with a zone the result is in UTC, else local time.
std::optional<QDateTime> parseIsoDate(QStringView text);

// The value of map[key], or null when absent or when the value is not an object.
const Json& field(const Json& map, const char* key);

// The formula source: first non-null of "latex", "tex", "equation", "text".
std::optional<Json> pick(const Json& map);

// UTF-8 JSON text to QString and back, at the edge between the JSON layer and records.
inline QString toQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string toStdString(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return {utf8.constData(), static_cast<size_t>(utf8.size())};
}

} // namespace orva::core
