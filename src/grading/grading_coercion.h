#pragma once
// How the graders read loosely typed payloads, answer keys and answers: a value of the
// wrong type reads as missing, never as an error.

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace orva::grading {

// The shared reads: field (a shared null for a non-object or a missing key), asMapRef (an
// object as it is, a shared empty object for anything else) and stringList (the string items
// of a list, in order; empty for anything else).
using core::asMapRef;
using core::field;
using core::stringList;

// Integers and doubles; numeric texts are not numbers here.
std::optional<double> coerceNum(const Json& value);
// An object copied; an empty list counts as an empty object; anything else is none.
std::optional<Json> coerceMap(const Json& value);
// The same without copying: the object itself, a shared empty object for [], else nullptr.
const Json* coerceMapRef(const Json& value);
// The items of a list that read as maps (coerceMapRef), in order; empty for anything else.
QList<const Json*> coerceMapRefs(const Json& value);
// The string items of a list, in order (other items skipped); none for anything but a list.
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

// The value when it is a string; none for anything else.
std::optional<QString> stringOf(const Json& value);
// An integer value clamped to [low, high]; none for anything else (3.0 included).
std::optional<qint64> clampedInteger(const Json& value, qint64 low, qint64 high);
// The typos a text key allows: its "typo" clamped to 0..2; 0 when missing or not an integer.
int typoAllowance(const Json& key);

} // namespace orva::grading
