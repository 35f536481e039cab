#pragma once
// QString and std::optional as JSON values, so that writers say out["icon"] = icon;
// Included by json_coercion.h and by writers, not by json.h: json.h sits in every precompiled
// header, and a change there rebuilds everything. Where a QString converts to Json, a function
// overloaded on (const Json&) and (QStringView) also needs a (const QString&) overload.

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <type_traits>

namespace orva {
using Json = nlohmann::ordered_json;
} // namespace orva

namespace orva::core {

// UTF-8 JSON text to QString and back, at the edge between the JSON layer and records.
inline QString toQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string toStdString(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return {utf8.constData(), static_cast<size_t>(utf8.size())};
}

// The lenient text reading of json_coercion.h, which QString reads with.
std::optional<QString> asString(const Json& value);

} // namespace orva::core

NLOHMANN_JSON_NAMESPACE_BEGIN

// Written as UTF-8 text. Read as asString reads, never throwing: numbers and booleans give
// their text, null the empty text.
template <> struct adl_serializer<QString> {
    template <class BasicJson> static void to_json(BasicJson& j, const QString& s) {
        j = orva::core::toStdString(s);
    }
    static void from_json(const orva::Json& j, QString& s) {
        s = orva::core::asString(j).value_or(QString());
    }
};

// None is written as null, a value as T is; null reads as none, anything else as T reads.
// No reader for std::optional of a JSON type itself: it would make converting a Json to
// std::optional<Json> ambiguous.
template <class T> struct adl_serializer<std::optional<T>> {
    template <class BasicJson> static void to_json(BasicJson& j, const std::optional<T>& v) {
        if (v)
            j = *v;
        else
            j = nullptr;
    }
    template <
        class BasicJson, class U = T,
        std::enable_if_t<!std::is_same_v<U, json> && !std::is_same_v<U, ordered_json>, int> = 0>
    static void from_json(const BasicJson& j, std::optional<T>& v) {
        if (j.is_null())
            v.reset();
        else
            v = j.template get<T>();
    }
};

NLOHMANN_JSON_NAMESPACE_END
