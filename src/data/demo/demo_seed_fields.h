#pragma once
// The rules shared by the seed's content-file readers, with the lenient field reads of
// core/json: `using namespace seed_fields;` brings both.

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <QString>

namespace orva::data::seed_fields {

using namespace core::read;
// Named here too, so that it overloads the demo's own `text` rather than being hidden by it
// when both readers are in scope in one translation unit.
using core::read::text;

// Content is published unless it says otherwise.
inline bool published(const Json& item) {
    return flag(item, "is_published", true);
}

// "easy", "medium" or "hard"; anything else is "medium".
inline QString difficultyOf(const Json& item) {
    const auto text = optText(item, "difficulty");
    if (text == u"easy" || text == u"medium" || text == u"hard")
        return *text;
    return QStringLiteral("medium");
}

// The key of a numbered item inside its owner: "<owner id>/<number>".
inline QString numberKey(qint64 owner, qint64 number) {
    return QString::number(owner) + u'/' + QString::number(number);
}

} // namespace orva::data::seed_fields
