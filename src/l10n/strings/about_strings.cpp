// Texts of the about page, its links and the licences.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Hands out a view of the rows, not a copy: the array is static because the merged table keeps
// pointers to these literals and decodes them from UTF-8 at each lookup. The span takes its length
// from the array, so a new row needs no count. The columns share one type, so swapped languages
// still compile. French and English are written out even when equal, as in "about.version",
// because a null would show the Arabic text. "about.licenses.intro" takes {app} and {version},
// which keep the same spelling in the three languages, as the caller's argument names must match
// them.
std::span<const StringEntry> aboutStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"about.link_failed", "تعذّر فتح الرابط", "Impossible d'ouvrir le lien", "Could not open the link"},
        {"about.instagram", "إنستغرام", "Instagram", "Instagram"},
        {"about.telegram", "تيليغرام", "Telegram", "Telegram"},
        {"about.title", "حول التطبيق", "À propos", "About"},
        {"about.icon_semantics", "شعار تطبيق الأستاذة هلفان", "Logo de l'application الأستاذة هلفان", "The الأستاذة هلفان app logo"},
        {"about.version", "الإصدار", "Version", "Version"},
        {"about.description", "منصة تعليمية شاملة لمادة الفيزياء والكيمياء لتلاميذ التعليم الثانوي في الجزائر.", "Une plateforme complète de physique-chimie pour les lycéens en Algérie.", "A complete physics and chemistry platform for secondary-school students in Algeria."},
        {"about.author", "إعداد: الأستاذة أورفا", "Conçu par : Mme Orva", "Created by: Ms Orva"},
        {"about.links", "روابط", "Liens", "Links"},
        {"about.privacy", "سياسة الخصوصية", "Politique de confidentialité", "Privacy policy"},
        {"about.terms", "شروط الاستخدام", "Conditions d'utilisation", "Terms of use"},
        {"about.account_delete", "حذف الحساب", "Suppression du compte", "Account deletion"},
        {"about.account_delete.hint", "كيف تحذف حسابك وبياناتك", "Comment supprimer ton compte et tes données", "How to delete your account and data"},
        {"about.support", "الدعم الفني", "Assistance", "Support"},
        {"about.licenses", "التراخيص", "Licences", "Licenses"},
        {"about.licenses.hint", "المكتبات مفتوحة المصدر المستخدمة في التطبيق", "Les bibliothèques open source utilisées par l'application", "Open-source libraries used by the app"},
        {"about.licenses.intro", "يعتمد {app} (الإصدار {version}) على هذه المكتبات والخطوط مفتوحة المصدر، كلٌّ بترخيصها:", "{app} (version {version}) s'appuie sur ces bibliothèques et polices open source, chacune sous sa licence :", "{app} (version {version}) is built on these open-source libraries and fonts, each under its licence:"},
        {"about.licenses.libraries", "المكتبات", "Bibliothèques", "Libraries"},
        {"about.licenses.fonts", "الخطوط", "Polices", "Fonts"},
        {"about.licenses.note.merged", "الحروف العربية واللاتينية مدموجة في ملف واحد لكل سُمك", "Jeux arabe et latin réunis en un fichier par graisse", "Arabic and Latin sets merged into one file per weight"},
        {"about.licenses.note.symbols", "خط Noto Sans Symbols 2 باسم آخر", "Noto Sans Symbols 2 sous un autre nom", "Noto Sans Symbols 2 under another name"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
