// Texts of lesson.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> lessonStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"lesson.complete.done", "مكتمل", "Terminée", "Completed"},
        {"lesson.complete.done_semantics", "الدرس مكتمل", "Leçon terminée", "Lesson completed"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
