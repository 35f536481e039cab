/*
 * Turns loosely typed JSON into the values the graders work with, by testing the type before each
 * read so that a mismatch gives none, null, an empty result or the caller's fallback. The
 * pointer-returning reads borrow from their argument, while the others return copies. The later
 * functions build on the earlier ones to read common parts of payloads and keys, such as item
 * keys, scoring mode and numeric targets.
 */
#include "grading/grading_coercion.h"

#include "core/json/json_coercion.h"

#include <algorithm>

namespace orva::grading {

std::optional<double> coerceNum(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

// The pointer is into value itself or to the shared empty object, so value must outlive it.
const Json* coerceMapRef(const Json& value) {
    // asMapRef gives the shared empty object for the empty list.
    if (value.is_object() || (value.is_array() && value.empty()))
        return &core::asMapRef(value);
    return nullptr;
}

// Elements that are not maps are skipped, so positions in the result need not match those in the
// list. The pointers borrow from value.
QList<const Json*> coerceMapRefs(const Json& value) {
    QList<const Json*> out;
    if (!value.is_array())
        return out;
    for (const Json& element : value)
        if (const Json* map = coerceMapRef(element))
            out.append(map);
    return out;
}

std::optional<Json> coerceMap(const Json& value) {
    if (const Json* map = coerceMapRef(value))
        return *map;
    return std::nullopt;
}

// Keeps "not a list" apart from an empty list, which stringList alone reads alike.
std::optional<QStringList> coerceStrList(const Json& value) {
    if (!value.is_array())
        return std::nullopt;
    return stringList(value);
}

QStringList dedupeStrings(const QStringList& strings) {
    QStringList out;
    out.reserve(strings.size());
    for (const QString& s : strings)
        if (!out.contains(s))
            out.append(s);
    return out;
}

// Expects low <= high and high not negative, as high is also compared as unsigned. The unsigned
// case goes first because such a value also reports itself as an integer, and one beyond the
// qint64 range would turn negative if read as signed.
std::optional<qint64> clampedInteger(const Json& value, qint64 low, qint64 high) {
    if (value.is_number_unsigned())
        return value.get<quint64>() > quint64(high) ? high
                                                    : std::max(low, qint64(value.get<quint64>()));
    if (value.is_number_integer())
        return std::clamp(value.get<qint64>(), low, high);
    return std::nullopt;
}

QStringList itemKeysOf(const Json& payload, const char* role) {
    QStringList out;
    const Json& items = field(payload, "items");
    if (!items.is_array())
        return out;
    for (const Json& item : items) {
        if (!item.is_object())
            continue;
        const Json& itemRole = field(item, "role");
        const Json& key = field(item, "key");
        // Both type tests stand before the reads, as get_ref throws on a value that is not a
        // string.
        if (!itemRole.is_string() || itemRole.get_ref<const std::string&>() != role ||
            !key.is_string())
            continue;
        const QString text = core::toQString(key.get_ref<const std::string&>());
        if (!out.contains(text))
            out.append(text);
    }
    return out;
}

// An empty result stands for missing feedback, which the graders use to stop early.
Json feedbackOf(const Json& key) {
    Json out = Json::object();
    const Json* map = coerceMapRef(field(key, "feedback"));
    if (!map)
        return out;
    for (auto it = map->begin(); it != map->end(); ++it)
        if (it.value().is_string())
            out[it.key()] = it.value();
    return out;
}

// The fallback lets each grader choose what an absent or unrecognised scoring mode means.
bool isAllOrNothing(const Json& key, bool fallback) {
    const Json& scoring = field(key, "scoring");
    if (!scoring.is_string())
        return fallback;
    const auto& text = scoring.get_ref<const std::string&>();
    if (text == "all_or_nothing")
        return true;
    if (text == "partial")
        return false;
    return fallback;
}

// A "value" of 5 with alternatives [5.5, "6"] gives 5 and 5.5; the text is skipped. Without
// numbers the list is empty.
QList<double> targetsOf(const Json& key) {
    QList<double> out;
    if (auto value = coerceNum(field(key, "value")))
        out.append(*value);
    const Json& alternatives = field(key, "alternatives");
    if (alternatives.is_array())
        for (const Json& element : alternatives)
            if (auto number = coerceNum(element))
                out.append(*number);
    return out;
}

std::optional<QString> stringOf(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    return core::toQString(value.get_ref<const std::string&>());
}

// A "typo" of 5 gives 2, -1 gives 0, and the text "1" gives 0.
int typoAllowance(const Json& key) {
    constexpr int kMaxTypos = 2;
    return int(clampedInteger(field(key, "typo"), 0, kMaxTypos).value_or(0));
}

} // namespace orva::grading
