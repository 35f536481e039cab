/*
 * Shared helpers that read loosely typed JSON without failing: a value of the wrong kind gives an
 * empty container, none or a null pointer. Timestamps are written here too, in UTC.
 */
#include "models/model_json.h"

namespace orva::models {

QMap<QString, QString> stringMap(const Json& value) {
    QMap<QString, QString> out;
    if (!value.is_object())
        return out;
    // Null entries are left out, but a value asString cannot read keeps its key with an empty
    // text.
    for (auto it = value.begin(); it != value.end(); ++it)
        if (!it.value().is_null())
            out.insert(core::toQString(it.key()), asString(it.value()).value_or(QString()));
    return out;
}

Json jsonCopy(const Json& value) {
    // Json has value semantics: a copy is already deep and keeps insertion order.
    return value;
}

std::optional<Json> mapOrNull(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    return value;
}

QList<qint64> intList(const Json& value) {
    QList<qint64> out;
    if (!value.is_array())
        return out;
    for (const Json& item : value) {
        // asInt already applies exactly these readings; booleans and null give none.
        if (const auto v = asInt(item))
            out.append(*v);
    }
    return out;
}

QString isoUtc(const QDateTime& dateTime) {
    // Convert before splitting, because the date can change as well: 01:30 on 10 January at UTC+2
    // is 23:30 on 9 January.
    const QDateTime u = dateTime.toUTC();
    const QDate d = u.date();
    const QTime t = u.time();
    auto pad = [](int v, int w) { return QStringLiteral("%1").arg(v, w, 10, QLatin1Char('0')); };
    return pad(d.year(), 4) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') +
           pad(d.day(), 2) + QLatin1Char('T') + pad(t.hour(), 2) + QLatin1Char(':') +
           pad(t.minute(), 2) + QLatin1Char(':') + pad(t.second(), 2) + QLatin1Char('Z');
}

std::optional<QString> isoUtcOrNull(const std::optional<QDateTime>& dateTime) {
    if (!dateTime)
        return std::nullopt;
    return isoUtc(*dateTime);
}

// The result points into map, so it is valid only while map lives unchanged. A null does not end
// the search: {"a": null, "b": 5} with keys a and b gives the 5.
const Json* firstOfRef(const Json& map, std::initializer_list<const char*> keys) {
    if (!map.is_object())
        return nullptr;
    for (const char* key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

std::optional<Json> firstOf(const Json& map, std::initializer_list<const char*> keys) {
    if (const Json* v = firstOfRef(map, keys))
        return *v;
    return std::nullopt;
}

} // namespace orva::models
