/*
 * Measures bracket nesting in one pass with a counter and a string flag, before parsing, using no
 * recursion and no allocation.
 */
#include "core/json/json_parse.h"

namespace orva::core {

bool jsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // Exactly `limit` levels pass: with limit 1, [1] is accepted and [[1]] is refused at
            // its second bracket.
            if (++depth > limit)
                return false;
            break;
        case ']':
        case '}':
            // An unmatched closer makes the text invalid; the parser stops there anyway.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace orva::core
