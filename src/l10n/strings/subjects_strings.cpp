// Texts of subjects.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> subjectsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"subjects.switcher.title", "موادي", "Mes matières", "My subjects"},
        {"subjects.switcher.semantics", "المادة: {subject}. انقر لتغيير المادة", "Matière : {subject}. Touche pour changer de matière", "Subject: {subject}. Tap to change subject"},
        {"subjects.coefficient", "المعامل {n}", "Coefficient {n}", "Coefficient {n}"},
        {"subjects.switcher.by_admin", "تحدد إدارة المنصة المواد المتاحة لك.", "Les matières proposées sont choisies par l'équipe de la plateforme.", "The subjects offered to you are chosen by the platform's team."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
