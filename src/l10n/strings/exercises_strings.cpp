// Texts of exercises.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Supplies the wording for a lesson's exercise list, a single exercise, the revealing of its
// solution and the learner's own solved or unsolved mark. Each row is built at compile time and
// the returned span only points at them, so callers can keep it but cannot edit through it. The
// list heading and the detail title hold equal texts under separate keys, so rewording one leaves
// the other unchanged. The loading title has no slot, which lets it be shown before the exercise
// number is known. Slots may sit anywhere in a sentence: solved 3 and total 8 give "3 of 8
// solved".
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
        {"exercises.detail.title", "التمرين {n}", "Exercice {n}", "Exercise {n}"},
        {"exercises.detail.title_loading", "تمرين", "Exercice", "Exercise"},
        {"exercises.detail.solved", "محلول", "Résolu", "Solved"},
        {"exercises.detail.statement", "نص التمرين", "Énoncé", "Statement"},
        {"exercises.detail.questions", "الأسئلة", "Questions", "Questions"},
        {"exercises.solution.show", "إظهار الحل", "Afficher la solution", "Show the solution"},
        {"exercises.solution.hide", "إخفاء الحل", "Masquer la solution", "Hide the solution"},
        {"exercises.solution.try_first", "حاول حل التمرين بنفسك أولاً، ثم قارن إجابتك بالحل.", "Essaie d'abord de résoudre l'exercice seul, puis compare avec la solution.", "Try the exercise on your own first, then compare your answer with the solution."},
        {"exercises.solution.step_show", "إظهار حل السؤال {n}", "Voir la solution de la question {n}", "Show the answer to question {n}"},
        {"exercises.solution.step_hide", "إخفاء حل السؤال {n}", "Masquer la solution de la question {n}", "Hide the answer to question {n}"},
        {"exercises.solution.step_title", "حل السؤال {n}", "Solution de la question {n}", "Answer to question {n}"},
        {"exercises.solution.step_revealed", "ظهر حل السؤال {n}", "Solution de la question {n} affichée", "Answer to question {n} shown"},
        {"exercises.solution.confirm_title", "هل حاولت حل التمرين؟", "As-tu essayé de le résoudre ?", "Did you try it first?"},
        {"exercises.solution.confirm_message", "تتعلم أكثر حين تبحث عن الحل بنفسك. هل تريد رؤية الحل الآن؟", "On apprend vraiment en cherchant soi-même. Veux-tu voir la solution maintenant ?", "You learn the most by working it out yourself. Do you want to see the solution now?"},
        {"exercises.solution.confirm_ok", "نعم، أظهر الحل", "Oui, voir la solution", "Yes, show it"},
        {"exercises.solution.confirm_cancel", "سأحاول أولاً", "Je vais essayer", "I'll try first"},
        {"exercises.solution.heading", "الحل المفصل", "Solution détaillée", "Worked solution"},
        {"exercises.solution.none", "لا يتوفر حل مفصل لهذا التمرين بعد.", "Pas encore de solution détaillée pour cet exercice.", "No worked solution for this exercise yet."},
        {"exercises.solution.empty", "لا توجد تفاصيل لهذا الحل بعد.", "Cette solution n'a pas encore de détails.", "This solution has no details yet."},
        {"exercises.solution.revealed", "ظهر الحل", "Solution affichée", "Solution shown"},
        {"exercises.status.prompt", "هل تمكنت من حل هذا التمرين؟", "As-tu réussi cet exercice ?", "Did you solve this exercise?"},
        {"exercises.status.solved", "حللته", "Je l'ai résolu", "I solved it"},
        {"exercises.status.unsolved", "لم أحله بعد", "Pas encore", "Not yet"},
        {"exercises.status.saved_solved", "أحسنت! سُجّل التمرين محلولاً.", "Bravo ! Exercice marqué comme résolu.", "Well done! Marked as solved."},
        {"exercises.status.saved_unsolved", "سُجّل التمرين غير محلول، عد إليه لاحقاً.", "Exercice marqué comme non résolu. Reviens-y plus tard.", "Marked as not solved. Come back to it later."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
