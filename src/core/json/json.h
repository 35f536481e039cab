#pragma once
// The one JSON type of the application: keeps key insertion order and tells 3 from 3.0.

#include <nlohmann/json.hpp>

namespace orva {
using Json = nlohmann::ordered_json;
} // namespace orva
