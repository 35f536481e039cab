// Texts of exercises.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> exercisesStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"exercises.list.title", "تمارين الدرس", "Exercices de la leçon", "Lesson exercises"},
        {"exercises.list.intro", "مرتبة من الأسهل إلى الأصعب، مع حل مفصل لكل تمرين.", "Classés du plus facile au plus difficile, chacun avec sa solution détaillée.", "Ordered from easiest to hardest, each with a detailed solution."},
        {"exercises.list.heading", "التمرين {n}", "Exercice {n}", "Exercise {n}"},
        {"exercises.list.progress", "حللت {solved} من {total}", "{solved} résolus sur {total}", "{solved} of {total} solved"},
        {"exercises.list.level_count", "{level}: {n}", "{level} : {n}", "{level}: {n}"},
        {"exercises.list.solved", "محلول", "Résolu", "Solved"},
        {"exercises.list.empty_title", "لا توجد تمارين لهذا الدرس بعد", "Pas encore d'exercices pour cette leçon", "No exercises for this lesson yet"},
        {"exercises.list.empty_message", "ستظهر التمارين هنا فور نشرها.", "Les exercices apparaîtront ici dès leur publication.", "Exercises will appear here as soon as they are published."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
