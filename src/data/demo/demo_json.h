#pragma once
// Small helpers of the demo backend's JSON building: texts and optional values as JSON.

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <QString>

#include <optional>

namespace orva::data::demo_json {

inline Json text(const QString& value) {
    return core::toStdString(value);
}

inline Json textOrNull(const std::optional<QString>& value) {
    return value ? text(*value) : Json(nullptr);
}

inline Json intOrNull(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace orva::data::demo_json
