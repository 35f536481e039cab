// Texts of curriculum.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Placeholders are named so that each language can place them freely: with available = 3 and total
// = 8, "curriculum.units.available" gives "Disponibles : 3 sur 8" in French, while the Arabic
// starts with the number. {ordinal} can be filled with a number or a word, since TrArg accepts
// both. The unit status texts are feminine in Arabic and French to agree with the word for unit,
// so they do not suit a masculine noun such as the Arabic word for lesson. The two empty-list
// texts differ only in blaming the year or the stream. A key missing from the merged table shows
// up as the key itself.
std::span<const StringEntry> curriculumStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"curriculum.years.title", "السنوات الدراسية", "Années scolaires", "School years"},
        {"curriculum.years.no_year", "اختر سنتك الدراسية وشعبتك", "Choisis ton année et ta filière", "Choose your school year and stream"},
        {"curriculum.years.no_year_hint", "نعرض لك فقط وحدات ودروس سنتك وشعبتك.", "Nous te montrons seulement les unités et les leçons de ton année et de ta filière.", "We show you only the units and lessons of your year and stream."},
        {"curriculum.years.choose", "اختر السنة", "Choisir l’année", "Choose year"},
        {"curriculum.unit.ordinal", "الوحدة {ordinal}", "Unité {ordinal}", "Unit {ordinal}"},
        {"curriculum.unit.soon", "ستُفتح قريبًا", "Bientôt disponible", "Coming soon"},
        {"curriculum.unit.soon_message", "دروس هذه الوحدة قيد التحضير وستُفتح قريبًا.", "Les leçons de cette unité sont en préparation et ouvriront bientôt.", "This unit's lessons are being prepared and will open soon."},
        {"curriculum.unit.status.not_started", "لم تبدأ", "Pas commencée", "Not started"},
        {"curriculum.unit.status.in_progress", "قيد التقدم", "En cours", "In progress"},
        {"curriculum.unit.status.completed", "مكتملة", "Terminée", "Completed"},
        {"curriculum.units.available", "{available} من {total} متاحة", "Disponibles : {available} sur {total}", "Available: {available} of {total}"},
        {"curriculum.units.progress", "التقدم", "Progression", "Progress"},
        {"curriculum.units.empty", "لم تُنشر أي وحدة لهذه السنة بعد", "Aucune unité n’a encore été publiée pour cette année", "No units have been published for this year yet"},
        {"curriculum.units.empty_stream", "لم تُنشر أي وحدة لهذه الشعبة بعد", "Aucune unité n’a encore été publiée pour cette filière", "No units have been published for this stream yet"},
        {"curriculum.units.exams.title", "نماذج فروض واختبارات", "Devoirs et examens types", "Sample tests and exams"},
        {"curriculum.units.exams.subtitle", "حسب الفصل — مع الحلول", "Par trimestre — avec corrigés", "By term — with solutions"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
