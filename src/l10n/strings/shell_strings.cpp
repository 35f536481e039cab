// Texts of shell.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> shellStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"shell.kit.progress", "التقدم", "Progression", "Progress"},
        {"shell.kit.position", "{index} من {count}", "{index} sur {count}", "{index} of {count}"},
        {"shell.tab.home", "الرئيسية", "Accueil", "Home"},
        {"shell.tab.library", "مكتبتي", "Ma bibliothèque", "My library"},
        {"shell.tab.more", "المزيد", "Plus", "More"},
        {"shell.nav.semantics", "التنقل الرئيسي", "Navigation principale", "Main navigation"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
