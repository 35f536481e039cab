// Texts of exams.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> examsStrings() {
    // No rows yet. Rows go in a table like the one in common_strings.cpp:
    //     static constexpr StringEntry rows[] = {{"key", "Arabic", "French", "English"}, ...};
    //     return rows;
    return {};
}

} // namespace orva::l10n::strings
