// Texts of startup: the splash, maintenance and forced-update screens.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Hands out a fixed table of rows, each holding a key and then its Arabic, French and English text
// in that order. The fields are matched by position, so swapping two texts would compile and show
// the wrong language. The array is static because the returned span only points at it; a plain
// local array would be gone once the function returns. Names in braces, such as {email}, {current}
// and {min}, are slots for values and must be spelled the same in the three texts of a row. With
// current 1.2 and min 2.0, the English versions text reads "Your version 1.2, required version
// 2.0".
std::span<const StringEntry> startupStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"startup.splash.semantics", "الأستاذة هلفان — جارٍ التحميل", "الأستاذة هلفان — chargement", "الأستاذة هلفان — loading"},
        {"startup.splash.wordmark", "الأستاذة هلفان", "الأستاذة هلفان", "الأستاذة هلفان"},
        {"startup.maintenance.title", "التطبيق في صيانة مؤقتة", "L'application est en maintenance", "The app is under maintenance"},
        {"startup.maintenance.message", "نعمل على تحسين التطبيق. حاول لاحقًا.", "Nous améliorons l'application. Réessaie plus tard.", "We're improving the app. Try again later."},
        {"startup.update.title", "تحديث مطلوب", "Mise à jour requise", "Update required"},
        {"startup.update.message", "يتوفّر إصدار جديد من التطبيق. يرجى تحديث التطبيق إلى أحدث إصدار لمتابعة الاستخدام.", "Une nouvelle version de l'application est disponible. Mets-la à jour pour continuer à l'utiliser.", "A new version of the app is available. Please update to keep using it."},
        {"startup.update.update_now", "تحديث التطبيق", "Mettre à jour l'application", "Update the app"},
        {"startup.update.open_failed", "تعذّر فتح المتجر. حدّث التطبيق من متجر التطبيقات.", "Impossible d'ouvrir la boutique. Mets à jour l'application depuis le store.", "Could not open the store. Update the app from your app store."},
        {"startup.update.contact", "تواصل مع الدعم", "Contacter le support", "Contact support"},
        {"startup.update.mail_subject", "تحديث التطبيق", "Mise à jour de l'application", "App update"},
        {"startup.update.mail_failed", "تعذّر فتح البريد. راسلنا على {email}", "Impossible d'ouvrir la messagerie. Écris-nous à {email}", "Could not open your e-mail app. Write to us at {email}"},
        {"startup.update.done", "لقد قمت بالتحديث", "J'ai mis à jour", "I've updated"},
        {"startup.update.current", "إصدارك الحالي", "Ta version", "Your version"},
        {"startup.update.required", "الإصدار المطلوب", "Version requise", "Required version"},
        {"startup.update.versions_semantics", "إصدارك الحالي {current}، الإصدار المطلوب {min}", "Ta version {current}, version requise {min}", "Your version {current}, required version {min}"},
        {"startup.update.no_store", "رابط التحديث غير متوفر حاليًا. تواصل مع الدعم لتحصل على الإصدار الجديد.", "Le lien de mise à jour n'est pas encore disponible. Contacte le support pour obtenir la nouvelle version.", "The update link is not available yet. Contact support to get the new version."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
