#pragma once
// The one way outside text becomes JSON: service answers, stored settings and records, cached
// responses and the demo's files. The parser itself walks without recursion, but copying,
// comparing, printing and most readers recurse once per level, so nesting is bounded here,
// before any of them sees the value.

#include "core/json/json.h"

#include <QByteArrayView>

#include <string_view>

namespace orva::core {

// Deeper than any content the service or the demo sends (mind maps, content blocks).
inline constexpr int kMaxJsonDepth = 256;

// Whether the arrays and objects of `text` nest at most `limit` deep. Brackets inside strings
// do not count; text that is not JSON is measured as far as a parser would read it.
bool jsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

// The value of `text`, or a discarded value when it is not JSON or nests too deep.
template <class J = Json> J parseJson(std::string_view text) {
    if (!jsonDepthWithin(text))
        return J(J::value_t::discarded);
    return J::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}
template <class J = Json> J parseJsonBytes(QByteArrayView bytes) {
    return parseJson<J>(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
}

} // namespace orva::core
