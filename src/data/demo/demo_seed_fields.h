#pragma once
// Lenient field reads shared by the seed's content-file readers.

#include "core/json/json.h"
#include "core/network/json_coercion.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orva::data::seed_fields {

inline std::optional<QString> textOrNone(const Json& map, const char* key) {
    return core::asString(core::field(map, key));
}

inline QString textOr(const Json& map, const char* key, const QString& fallback = QString()) {
    return textOrNone(map, key).value_or(fallback);
}

// The text items of a list; anything else gives none.
inline QStringList textItems(const Json& value) {
    QStringList out;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (item.is_string())
                out.append(core::toQString(item.get_ref<const std::string&>()));
        }
    }
    return out;
}

inline Json jsonTextOrNull(const std::optional<QString>& text) {
    return text ? Json(core::toStdString(*text)) : Json(nullptr);
}

// Content is published unless it says otherwise.
inline bool published(const Json& item) {
    return core::asBool(core::field(item, "is_published"), true);
}

// "easy", "medium" or "hard"; anything else is "medium".
inline QString difficultyOf(const Json& item) {
    const auto text = textOrNone(item, "difficulty");
    if (text == u"easy" || text == u"medium" || text == u"hard")
        return *text;
    return QStringLiteral("medium");
}

// The key of a numbered item inside its owner: "<owner id>/<number>".
inline QString numberKey(qint64 owner, qint64 number) {
    return QString::number(owner) + u'/' + QString::number(number);
}

} // namespace orva::data::seed_fields
