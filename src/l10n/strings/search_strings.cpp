// Texts of search.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Serves the search page texts from a static table, one row per key with Arabic, French and
// English in that order. Two families look alike but are not interchangeable: "search.type." rows
// are plural and include "All", while "search.kind." rows name a single item, so exam is "Tests"
// in one and "Test or exam" in the other. Mind map has a kind row but no type row. The minimum of
// two characters is written out in words in "search.min_chars", so it won't follow a changed limit
// by itself. The {q} slot in the empty title must stay in all three languages; with "atom" it
// gives No results for “atom”.
std::span<const StringEntry> searchStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"search.title", "البحث", "Recherche", "Search"},
        {"search.min_chars", "اكتب حرفين على الأقل للبحث", "Tape au moins deux caractères pour chercher", "Type at least two characters to search"},
        {"search.field.hint", "ابحث عن درس أو وحدة أو موضوع…", "Chercher une leçon, une unité ou un thème…", "Search a lesson, unit or topic…"},
        {"search.type.all", "الكل", "Tout", "All"},
        {"search.type.unit", "الوحدات", "Unités", "Units"},
        {"search.type.lesson", "الدروس", "Leçons", "Lessons"},
        {"search.type.exercise", "التمارين", "Exercices", "Exercises"},
        {"search.type.exam", "الاختبارات", "Tests", "Tests"},
        {"search.type.experiment", "التجارب", "Expériences", "Experiments"},
        {"search.type.summary", "الملخصات", "Résumés", "Summaries"},
        {"search.kind.unit", "وحدة", "Unité", "Unit"},
        {"search.kind.lesson", "درس", "Leçon", "Lesson"},
        {"search.kind.summary", "ملخص", "Résumé", "Summary"},
        {"search.kind.mindmap", "خريطة ذهنية", "Carte mentale", "Mind map"},
        {"search.kind.exercise", "تمرين", "Exercice", "Exercise"},
        {"search.kind.exam", "اختبار أو امتحان", "Test ou examen", "Test or exam"},
        {"search.kind.experiment", "تجربة", "Expérience", "Experiment"},
        {"search.recent.title", "عمليات البحث الأخيرة", "Recherches récentes", "Recent searches"},
        {"search.empty.title", "لا نتائج لـ «{q}»", "Aucun résultat pour « {q} »", "No results for “{q}”"},
        {"search.empty.message", "جرّب كلمة أخرى أو تحقق من الإملاء", "Essaie un autre mot ou vérifie l'orthographe", "Try another word or check the spelling"},
        {"search.disabled.title", "البحث غير متاح حاليًا", "La recherche est indisponible pour le moment", "Search is unavailable right now"},
        {"search.disabled.message", "يمكنك تصفح المحتوى من السنوات الدراسية.", "Tu peux parcourir le contenu depuis les années scolaires.", "You can browse the content from the school years."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
