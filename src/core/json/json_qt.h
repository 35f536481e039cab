#pragma once
// QString and std::optional as JSON values, so that writers say out["icon"] = icon;
// json.h includes this and sits in every layer's precompiled header: keep it small.
// Since a QString now converts to Json, a function overloaded on (const Json&) and
// (QStringView) also needs a (const QString&) overload, or QString arguments are ambiguous.

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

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

// None is written as null, a value as T is. Written only: records read through the coercions
// (optText, optInteger, ...), and a from_json here would make every conversion of a Json to
// std::optional<Json> ambiguous.
template <class T> struct adl_serializer<std::optional<T>> {
    template <class BasicJson> static void to_json(BasicJson& j, const std::optional<T>& v) {
        if (v)
            j = *v;
        else
            j = nullptr;
    }
};

NLOHMANN_JSON_NAMESPACE_END
