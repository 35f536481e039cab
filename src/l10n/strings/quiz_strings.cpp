// Texts of quiz (Arabic only for now).
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> quizStrings() {
    // No rows yet. Rows go in a table like the one in common_strings.cpp:
    //     static constexpr StringEntry rows[] = {{"key", "Arabic", "French", "English"}, ...};
    //     return rows;
    // A row with only its Arabic text, {"key", "Arabic"}, has no French or English text: the
    // lookup falls back to Arabic.
    return {};
}

} // namespace orva::l10n::strings
