// Texts of lesson.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> lessonStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"lesson.complete.done", "مكتمل", "Terminée", "Completed"},
        {"lesson.complete.done_semantics", "الدرس مكتمل", "Leçon terminée", "Lesson completed"},
        {"lesson.review.add", "إضافة إلى المراجعة", "Marquer pour réviser", "Mark for review"},
        {"lesson.review.remove", "إزالة من المراجعة", "Retirer des révisions", "Remove from review"},
        {"lesson.review.added", "أضيف القسم إلى المراجعة", "Section marquée pour la révision", "Section marked for review"},
        {"lesson.review.removed", "أزيل القسم من المراجعة", "Section retirée des révisions", "Section removed from review"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
