// Texts of the unit hub and its section pages.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Returns a span over static rows of key, Arabic, French and English, matched by position and
// valid for the whole run. The list separator includes its trailing space and uses the Arabic
// comma in Arabic, so joined items need no extra spacing. Each section has a title and a subtitle
// row, but only summaries, series, prep and quizzes have an action row of their own. Slots such as
// {questions}, {minutes} and {duration} have no unit beside them, so the value must bring its own
// wording, while {p} takes a bare number. With done = 3 and total = 8, progress reads "3 of 8".
std::span<const StringEntry> unitStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"unit.header.fallback", "الوحدة", "Unité", "Unit"},
        {"unit.hub.breadcrumb", "الوحدة {n}", "Unité {n}", "Unit {n}"},
        {"unit.hub.list_separator", "، ", ", ", ", "},
        {"unit.hub.empty", "لا يوجد محتوى في هذه الوحدة بعد", "Cette unité n'a pas encore de contenu", "This unit has no content yet"},
        {"unit.hub.empty.message", "ستظهر الدروس والتمارين هنا فور نشرها.", "Les leçons et les exercices apparaîtront ici dès leur publication.", "Lessons and exercises will appear here as soon as they are published."},
        {"unit.offline.action", "تنزيل", "Télécharger", "Download"},
        {"unit.offline.available", "متاحة دون اتصال", "Disponible hors ligne", "Available offline"},
        {"unit.offline.running", "جارٍ تنزيل الوحدة، {p}%", "Téléchargement de l'unité, {p} %", "Downloading the unit, {p}%"},
        {"unit.offline.sheet.title", "الدراسة دون اتصال", "Étudier hors ligne", "Study offline"},
        {"unit.offline.sheet.message", "احفظ هذه الوحدة على هذا الحاسوب لتدرسها دون إنترنت: دروسها مع صفحاتها وملفات PDF، وملخصاتها، ونصوص تمارينها، واختباراتها وتجاربها، ومواضيع التحضير والاختبارات مع تصحيحاتها، في حدود ما يسمح الأستاذ بتنزيله. لا تشمل النسخة حلول التمارين ولا الفيديوهات.", "Enregistrez cette unité sur cet ordinateur pour l'étudier sans internet : ses leçons avec leurs pages et leurs fichiers PDF, ses résumés, les énoncés de ses exercices, ses tests et ses expériences, ainsi que ses sujets de préparation et ses tests avec leurs corrigés, dans la mesure où le professeur autorise le téléchargement. Les solutions des exercices et les vidéos ne sont pas incluses.", "Save this unit on this computer to study it without internet: its lessons with their pages and PDF files, its summaries, exercise statements, tests and experiments, and its preparation papers and tests with their corrections, as far as the teacher allows downloading. Exercise solutions and videos are not included."},
        // Unused: a browser build only.
        {"unit.offline.sheet.message_web", "الحفظ دون اتصال غير متاح في المتصفح.", "L'enregistrement hors ligne n'est pas disponible dans le navigateur.", "Saving for offline is not available in the browser."},
        {"unit.offline.sheet.progress", "{done} من {total}", "{done} sur {total}", "{done} of {total}"},
        {"unit.offline.sheet.hide", "المتابعة في الخلفية", "Continuer en arrière-plan", "Continue in the background"},
        {"unit.offline.sheet.cancel", "إلغاء التنزيل", "Annuler le téléchargement", "Cancel download"},
        {"unit.offline.sheet.done", "يمكنك الآن دراسة هذه الوحدة دون إنترنت.", "Vous pouvez maintenant étudier cette unité sans internet.", "You can now study this unit without internet."},
        {"unit.offline.sheet.saved_at", "آخر تنزيل: {when}", "Dernier téléchargement : {when}", "Last downloaded: {when}"},
        {"unit.offline.sheet.update", "تحديث النسخة المحفوظة", "Mettre à jour la copie enregistrée", "Update the saved copy"},
        {"unit.offline.sheet.failed", "تعذّر إكمال التنزيل", "Le téléchargement n'a pas pu aboutir", "The download could not finish"},
        {"unit.hub.progress.title", "التقدم", "Progression", "Progress"},
        {"unit.hub.progress.detail", "الدروس المكتملة: {done} من {total}", "Leçons terminées : {done} sur {total}", "Lessons completed: {done} of {total}"},
        {"unit.hub.summary", "ملخص الوحدة", "Résumé de l'unité", "Unit summary"},
        {"unit.section.done", "اكتمل القسم", "Section terminée", "Section completed"},
        {"unit.section.continue", "تابع من حيث توقفت", "Reprendre là où vous vous êtes arrêté", "Continue where you left off"},
        {"unit.section.start", "ابدأ الآن", "Commencer", "Start now"},
        {"unit.section.review", "{n} للمراجعة", "{n} à revoir", "{n} to review"},
        {"unit.section.summaries.action", "تصفح الملخصات", "Parcourir les résumés", "Browse summaries"},
        {"unit.section.series.action", "ابدأ سلسلة", "Commencer une série", "Start a series"},
        {"unit.section.prep.action", "ابدأ موضوعًا", "Commencer un sujet", "Start a paper"},
        {"unit.section.quizzes.action", "تصفح المواضيع", "Parcourir les sujets", "Browse papers"},
        {"unit.section.lessons", "الدروس", "Leçons", "Lessons"},
        {"unit.section.lessons.subtitle", "كل درس مشروح في أجزاء قصيرة ومرتبة.", "Chaque leçon expliquée en parties courtes et ordonnées.", "Each lesson explained in short, ordered parts."},
        {"unit.section.summaries", "الملخصات والخرائط الذهنية", "Résumés et cartes mentales", "Summaries and mind maps"},
        {"unit.section.summaries.subtitle", "أساسيات كل درس وخرائط ذهنية للمراجعة السريعة.", "L'essentiel de chaque leçon et des cartes mentales pour réviser vite.", "The essentials of each lesson and mind maps for quick revision."},
        {"unit.section.exercises", "التمارين", "Exercices", "Exercises"},
        {"unit.section.exercises.subtitle", "من الأسهل إلى الأصعب، مع حلول مفصلة.", "Du plus facile au plus difficile, avec des solutions détaillées.", "From easiest to hardest, with detailed solutions."},
        {"unit.section.series", "سلاسل التمارين", "Séries d'exercices", "Exercise series"},
        {"unit.section.series.subtitle", "سلاسل تمارين متدرجة تغطي الوحدة كاملة، مع الحلول.", "Des séries graduées couvrant toute l'unité, avec les solutions.", "Graded exercise series covering the whole unit, with solutions."},
        {"unit.section.prep", "مواضيع تحضيرية", "Sujets d'entraînement", "Practice papers"},
        {"unit.section.prep.subtitle", "مواضيع على نمط الامتحان تغطي الوحدة، مع الحلول.", "Des sujets de type examen couvrant l'unité, avec les solutions.", "Exam-style papers covering the unit, with solutions."},
        {"unit.section.quizzes", "الأسئلة والاختبارات", "Questions et tests", "Questions and tests"},
        {"unit.section.quizzes.subtitle", "أسئلة تدريبية واختبارات ومواضيع الوحدة.", "Questions d'entraînement, tests et sujets de l'unité.", "Practice questions, tests and papers of the unit."},
        {"unit.section.simulations", "المحاكاة", "Simulations", "Simulations"},
        {"unit.section.simulations.subtitle", "جرّب بنفسك: غيّر المدخلات وشاهد النتيجة مباشرة.", "Essayez vous-même : changez les entrées et voyez le résultat en direct.", "Try it yourself: change the inputs and watch the result live."},
        {"unit.lessons.empty", "لا توجد دروس بعد", "Pas encore de leçons", "No lessons yet"},
        {"unit.lessons.ordinal", "الدرس {ordinal}", "Leçon {ordinal}", "Lesson {ordinal}"},
        {"unit.summaries.empty", "لا توجد ملخصات بعد", "Pas encore de résumés", "No summaries yet"},
        {"unit.summaries.meta.mindmap", "خريطة ذهنية", "Carte mentale", "Mind map"},
        {"unit.summaries.meta.summary_pdf", "ملخص • PDF", "Résumé • PDF", "Summary • PDF"},
        {"unit.summaries.meta.summary", "ملخص", "Résumé", "Summary"},
        {"unit.simulations.empty", "لا توجد تجارب لهذه الوحدة بعد", "Pas encore d'expériences pour cette unité", "No experiments for this unit yet"},
        {"unit.exercises.empty", "لا توجد تمارين بعد", "Pas encore d'exercices", "No exercises yet"},
        {"unit.exercises.unit_group", "تمارين الوحدة", "Exercices de l'unité", "Unit exercises"},
        {"unit.exercises.heading", "التمرين {n}", "Exercice {n}", "Exercise {n}"},
        {"unit.quiz.meta", "{questions} • {minutes}", "{questions} • {minutes}", "{questions} • {minutes}"},
        {"unit.quizzes.group.practice", "أسئلة تدريبية", "Questions d'entraînement", "Practice questions"},
        {"unit.quizzes.group.exam", "اختبارات", "Tests", "Tests"},
        {"unit.quizzes.group.papers", "مواضيع PDF", "Sujets PDF", "PDF papers"},
        {"unit.quizzes.empty", "لا توجد أسئلة أو اختبارات بعد", "Pas encore de questions ni de tests", "No questions or tests yet"},
        {"unit.exams.duration", "المدة: {duration}", "Durée : {duration}", "Duration: {duration}"},
        {"unit.exams.series_fallback", "عدة فروض", "Plusieurs devoirs", "Several tests"},
        {"unit.prep.empty", "لا توجد مواضيع تحضيرية بعد", "Pas encore de sujets d'entraînement", "No practice papers yet"},
        {"unit.series.empty", "لا توجد سلاسل تمارين بعد", "Pas encore de séries d'exercices", "No exercise series yet"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
