#pragma once
// How the graders read loosely typed payloads, answer keys and answers: a value of the
// wrong type reads as missing, never as an error.

#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace orva::grading {

// Integers and doubles; numeric texts are not numbers here.
std::optional<double> coerceNum(const Json& value);
// An object copied; an empty list counts as an empty object; anything else is none.
std::optional<Json> coerceMap(const Json& value);
// The same without copying: the object itself, a shared empty object for [], else nullptr.
const Json* coerceMapRef(const Json& value);
// The string elements of a list, in order; anything but a list is none.
std::optional<QStringList> coerceStrList(const Json& value);
// Each distinct string once, at its first place.
QStringList dedupeStrings(const QStringList& strings);
// The distinct string keys of the payload's items with the given role, in payload order.
QStringList itemKeysOf(const Json& payload, const char* role);
// The key's "feedback" entries whose value is a string, in order (a JSON object).
Json feedbackOf(const Json& key);
// "scoring": "all_or_nothing" or "partial"; anything else leaves the default.
bool isAllOrNothing(const Json& key, bool fallback);
// Number "value" first, then the numbers of "alternatives".
QList<double> targetsOf(const Json& key);

// value[key] of an object, or a shared null for anything else or a missing key.
const Json& member(const Json& value, const char* key);
const Json& member(const Json& value, const std::string& key);
std::optional<QString> stringOf(const Json& value);
// An integer value clamped to [low, high]; none for anything else (3.0 included).
std::optional<qint64> clampedInteger(const Json& value, qint64 low, qint64 high);
// A JSON list of the strings.
Json jsonStrings(const QStringList& strings);
// The entry of an object under a text key, or a shared null.
const Json& member(const Json& value, const QString& key);

} // namespace orva::grading
