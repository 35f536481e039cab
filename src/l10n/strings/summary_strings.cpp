// Texts of summary.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Exposes a static table through a span, which stays valid because the rows outlive the call. Each
// row gives the key first and then Arabic, French and English by position. The {p} slot takes the
// bare number, since the percent sign belongs to the text and differs by language: with p = 40,
// English gives "Downloading 40%", French puts a space before the sign, and Arabic uses its own
// sign. A value that already carried a sign would show it twice.
std::span<const StringEntry> summaryStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"summary.title", "الملخص", "Résumé", "Summary"},
        {"summary.empty", "لا ملخص لهذا الدرس", "Pas de résumé pour cette leçon", "No summary for this lesson"},
        {"summary.empty_message", "سيظهر ملخص الدرس هنا عند نشره.", "Le résumé de la leçon apparaîtra ici dès sa publication.", "The lesson’s summary will appear here once it is published."},
        {"summary.action.preparing", "جارٍ تحضير ملف PDF…", "Préparation du PDF…", "Preparing the PDF…"},
        {"summary.action.downloading", "جارٍ التنزيل {p}٪", "Téléchargement {p} %", "Downloading {p}%"},
        {"summary.action.cancel_hint", "اضغط للإلغاء", "Touchez pour annuler", "Press to cancel"},
        {"summary.action.open", "فتح ملف PDF", "Ouvrir le PDF", "Open the PDF"},
        {"summary.action.view", "عرض ملف PDF", "Voir le PDF", "View the PDF"},
        {"summary.action.download", "تنزيل ملف PDF", "Télécharger le PDF", "Download the PDF"},
        {"summary.export.failed", "تعذّر إنشاء ملف PDF للملخص", "Impossible de créer le PDF du résumé", "The summary PDF could not be made"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
