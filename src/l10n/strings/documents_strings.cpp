// Texts of documents.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Typographic apostrophes and the ellipsis are multi-byte characters in UTF-8, the encoding the
// table decodes, so this source has to be saved and compiled as UTF-8 for them and the Arabic to
// read correctly. "documents.viewer.page_semantics" needs both of its arguments: page = 2 and
// total = 10 give "Page 2 of 10". The missing solution has two wordings, a short one under the tab
// keys and a full sentence in "documents.exam.no_solution", so a change of meaning belongs in
// both. A key also present in a chunk merged later takes its texts from that later row.
std::span<const StringEntry> documentsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"documents.viewer.book", "تصفّح ككتاب", "Feuilleter comme un livre", "Read as a book"},
        {"documents.viewer.book_loading", "جارٍ تجهيز الكتاب…", "Préparation du livre…", "Preparing the book…"},
        {"documents.viewer.zoom_out", "تصغير", "Réduire", "Zoom out"},
        {"documents.viewer.zoom_in", "تكبير", "Agrandir", "Zoom in"},
        {"documents.viewer.zoom_reset", "حجم الصفحة", "Taille de la page", "Page size"},
        {"documents.viewer.fullscreen", "ملء الشاشة", "Plein écran", "Full screen"},
        {"documents.viewer.exit_fullscreen", "الخروج من ملء الشاشة", "Quitter le plein écran", "Exit full screen"},
        {"documents.viewer.download", "حفظ المستند في التطبيق", "Enregistrer le document dans l’application", "Save the document in the app"},
        {"documents.viewer.downloaded", "تم حفظ المستند، يمكنك فتحه دون اتصال", "Document enregistré, disponible hors connexion", "Document saved, available offline"},
        {"documents.viewer.saved", "محفوظ في التطبيق", "Enregistré dans l’application", "Saved in the app"},
        {"documents.viewer.loading", "جارٍ تحميل المستند…", "Chargement du document…", "Loading the document…"},
        {"documents.viewer.error", "تعذّر فتح المستند", "Impossible d’ouvrir le document", "The document could not be opened"},
        {"documents.viewer.page_semantics", "الصفحة {page} من {total}", "Page {page} sur {total}", "Page {page} of {total}"},
        {"documents.exam.title_fallback", "موضوع امتحان", "Sujet d’examen", "Exam paper"},
        {"documents.exam.tab.paper", "الموضوع", "Sujet", "Paper"},
        {"documents.exam.tab.solution", "التصحيح", "Corrigé", "Solution"},
        {"documents.exam.tab.solution_missing", "التصحيح غير متوفر بعد", "Corrigé pas encore disponible", "Solution not available yet"},
        {"documents.exam.no_solution", "لا يتوفر تصحيح لهذا الموضوع بعد", "Le corrigé de ce sujet n’est pas encore disponible", "No solution is available for this paper yet"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
