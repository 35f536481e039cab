// Texts of documents.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> documentsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"documents.viewer.book", "تصفّح ككتاب", "Feuilleter comme un livre", "Read as a book"},
        {"documents.viewer.zoom_out", "تصغير", "Réduire", "Zoom out"},
        {"documents.viewer.zoom_in", "تكبير", "Agrandir", "Zoom in"},
        {"documents.viewer.zoom_reset", "حجم الصفحة", "Taille de la page", "Page size"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
