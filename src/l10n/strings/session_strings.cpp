// Texts of session: the favourite button.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> sessionStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"session.favorite.add", "حفظ في مكتبتي", "Enregistrer dans ma bibliothèque", "Save to my library"},
        {"session.favorite.remove", "إزالة من مكتبتي", "Retirer de ma bibliothèque", "Remove from my library"},
        {"session.favorite.saved", "تم الحفظ في مكتبتي", "Enregistré dans ma bibliothèque", "Saved to my library"},
        {"session.favorite.removed", "تمت الإزالة من مكتبتي", "Retiré de ma bibliothèque", "Removed from my library"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
