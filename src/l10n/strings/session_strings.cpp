// Texts of session: the favourite button, the session error screen and the update offer.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Returns the session texts as a view over a static table. The favourite rows come in two pairs:
// add and remove name the action, saved and removed report its result, so swapping them would
// announce something that has not happened yet. They name the library in the same words as the
// "shell.tab.library" row, and renaming that tab means rewording them in all three languages. The
// update message names no version number and so fits whichever release is on offer. Only the
// account row has a slot, {email}, which must keep its exact spelling in each language.
std::span<const StringEntry> sessionStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"session.favorite.add", "حفظ في مكتبتي", "Enregistrer dans ma bibliothèque", "Save to my library"},
        {"session.favorite.remove", "إزالة من مكتبتي", "Retirer de ma bibliothèque", "Remove from my library"},
        {"session.favorite.saved", "تم الحفظ في مكتبتي", "Enregistré dans ma bibliothèque", "Saved to my library"},
        {"session.favorite.removed", "تمت الإزالة من مكتبتي", "Retiré de ma bibliothèque", "Removed from my library"},
        {"session.gate.error_title", "تعذّر فتح جلستك", "Impossible d’ouvrir ta session", "We couldn’t open your session"},
        {"session.gate.error_hint", "تحقق من اتصالك بالإنترنت ثم أعد المحاولة.", "Vérifie ta connexion Internet puis réessaie.", "Check your internet connection, then try again."},
        {"session.update.title", "يتوفر تحديث جديد", "Une mise à jour est disponible", "An update is available"},
        {"session.update.message", "يتضمن الإصدار الجديد تحسينات وميزات جديدة.", "La nouvelle version apporte des améliorations et de nouvelles fonctionnalités.", "The new version brings improvements and new features."},
        {"session.update.confirm", "تحديث", "Mettre à jour", "Update"},
        // Unused: this desktop build has no Google account picker.
        {"session.google.title", "المتابعة بحساب Google", "Continuer avec Google", "Continue with Google"},
        {"session.google.subtitle", "اختر حسابًا للمتابعة", "Choisis un compte pour continuer", "Choose an account to continue"},
        {"session.google.other", "استخدام حساب آخر", "Utiliser un autre compte", "Use another account"},
        {"session.google.demo_note", "في الوضع التجريبي لا يُرسل أي شيء إلى Google.", "En mode démo, rien n'est envoyé à Google.", "In demo mode nothing is sent to Google."},
        {"session.google.account_semantics", "الحساب {email}", "Compte {email}", "Account {email}"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
