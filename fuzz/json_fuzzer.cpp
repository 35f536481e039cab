// libFuzzer target: random bytes through the one JSON parse entry point, then through the
// lenient coercions. Whatever the parse lets through nests at most the bound, and reading or
// printing it never fails. Built only with -DORVA_BUILD_FUZZERS=ON and clang (run.sh).
#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace orva;

namespace {

int depthOf(const Json& root) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> open{{&root, 0}};
    while (!open.empty()) {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_array() && !value->is_object())
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const Json& child : *value)
            open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json value =
        core::parseJsonBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (value.is_discarded())
        return 0;
    if (depthOf(value) > core::kMaxJsonDepth)
        std::abort();
    if (!core::asString(value) && !value.is_null())
        std::abort();
    for (const Json& map : core::asMapList(value))
        for (const char* key : {"id", "title", "due_at", "done", "score"}) {
            const Json& field = core::field(map, key);
            (void)core::asInt(field);
            (void)core::asDouble(field);
            (void)core::asBool(field);
            (void)core::asDate(field);
            (void)core::asStringList(field);
        }
    return 0;
}
