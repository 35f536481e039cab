#pragma once
// Small helpers shared by the grader tests.

#include "core/json/json.h"

#include <string>

namespace orva::grading::test {

inline Json j(const std::string& text) {
    return Json::parse(text);
}

// A payload with items of one role: items("option", {"a", "b"}).
inline Json
items(std::initializer_list<std::pair<const char*, std::initializer_list<const char*>>> roles) {
    Json list = Json::array();
    for (const auto& [role, keys] : roles)
        for (const char* key : keys)
            list.push_back({{"key", key}, {"role", role}, {"text", key}});
    return Json{{"items", list}};
}

} // namespace orva::grading::test
