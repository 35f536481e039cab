// Texts of shell.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> shellStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"shell.kit.progress", "التقدم", "Progression", "Progress"},
        {"shell.kit.position", "{index} من {count}", "{index} sur {count}", "{index} of {count}"},
        // Unused: the streak shows through the home tab's own texts.
        {"shell.kit.streak.start", "ابدأ سلسلتك اليوم", "Commence ta série aujourd'hui", "Start your streak today"},
        {"shell.kit.streak.days", "{n} يوم متتالٍ", "{n} jours d'affilée", "{n}-day streak"},
        {"shell.tab.home", "الرئيسية", "Accueil", "Home"},
        {"shell.tab.library", "مكتبتي", "Ma bibliothèque", "My library"},
        {"shell.tab.more", "المزيد", "Plus", "More"},
        // Unused: the lab opens from the home tab, not from a tab of its own.
        {"shell.tab.lab", "المختبر", "Labo", "Lab"},
        {"shell.nav.semantics", "التنقل الرئيسي", "Navigation principale", "Main navigation"},
        // Unused: no tab carries a "new" mark.
        {"shell.nav.new", "جديد", "Nouveau", "New"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
