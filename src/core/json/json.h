#pragma once
// The one JSON type of the application: keeps key insertion order and tells 3 from 3.0.

#include <nlohmann/json.hpp>

namespace orva {
using Json = nlohmann::ordered_json;
} // namespace orva

// Every translation unit must see the QString and optional serializers before its first
// conversion, or two units would disagree on what a QString becomes.
#include "core/json/json_qt.h"
