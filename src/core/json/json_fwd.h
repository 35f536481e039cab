#pragma once
// Forward declaration of orva::Json for headers that only pass it by reference.

#include <nlohmann/json_fwd.hpp>

namespace orva {
using Json = nlohmann::ordered_json;
} // namespace orva
