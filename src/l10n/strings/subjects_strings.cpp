// Texts of subjects.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Returns a view of a compile-time table that lives as long as the program, so the span stays
// valid after the call and nothing is built per call. Each row is read by position as key, Arabic,
// French, English. The slots {subject} and {n} stand in all three texts of their rows, and a
// renamed slot in one language would no longer match the value given under the old name. With n =
// 5 the English coefficient text reads "Coefficient 5".
std::span<const StringEntry> subjectsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"subjects.switcher.title", "موادي", "Mes matières", "My subjects"},
        {"subjects.switcher.semantics", "المادة: {subject}. انقر لتغيير المادة", "Matière : {subject}. Touche pour changer de matière", "Subject: {subject}. Tap to change subject"},
        {"subjects.coefficient", "المعامل {n}", "Coefficient {n}", "Coefficient {n}"},
        {"subjects.switcher.by_admin", "تحدد إدارة المنصة المواد المتاحة لك.", "Les matières proposées sont choisies par l'équipe de la plateforme.", "The subjects offered to you are chosen by the platform's team."},
        // Unused: no screen shows a pupil without subjects.
        {"subjects.none.title", "لا توجد مواد متاحة", "Aucune matière disponible", "No subjects available"},
        {"subjects.none.body", "لم تُفعَّل أي مادة لحسابك بعد.", "Aucune matière n'est encore activée pour ton compte.", "No subject has been enabled for your account yet."},
        {"subjects.none.account", "حسابي", "Mon compte", "My account"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
