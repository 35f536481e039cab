#pragma once
// Hostile nesting for the readers' tests: far deeper than a thread's stack holds one recursive
// call per level.

#include "core/json/json.h"

#include <string>
#include <utility>

namespace orva::test {

inline constexpr int kHostileDepth = 100000;

// "[[[…]]]" as text.
inline std::string deepListText(int depth = kHostileDepth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// The same value built in memory, one list moved into the next (no parser, no copy).
inline Json deepList(int depth = kHostileDepth) {
    Json value = Json::array();
    for (int i = 1; i < depth; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

} // namespace orva::test
