// Texts of the library: its tabs, the progress overview, saved items and downloads.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Provides the library's texts through a view of a constant array that outlives the call. Number
// formats belong to the wording: for p equal to 40, English reads "40% done", French puts a space
// before the sign and Arabic uses its own percent sign, so p must arrive without one. File sizes
// work alike, with one row per unit and n already scaled to it: 1.5 in the largest gives "1.5 MB".
// Keys are case-sensitive text that the compiler does not check against their users, including the
// mixed-case download kinds. The delete-all key is a text itself and also the prefix of its
// dialog's title and message.
std::span<const StringEntry> libraryStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"library.title", "مكتبتي", "Ma bibliothèque", "My library"},
        {"library.tab.continue", "متابعة", "Continuer", "Continue"},
        {"library.tab.saved", "المحفوظات", "Enregistrés", "Saved"},
        {"library.tab.downloads", "التنزيلات", "Téléchargements", "Downloads"},
        {"library.progress.title", "تقدّمي الدراسي", "Ma progression", "My progress"},
        {"library.progress.none", "لا توجد دروس بعد", "Aucune leçon pour l'instant", "No lessons yet"},
        {"library.progress.semantics", "أكملت {done} من {total} درسًا", "{done} leçons terminées sur {total}", "{done} of {total} lessons completed"},
        {"library.stats.quizzes", "اختبارات", "Quiz", "Quizzes"},
        {"library.stats.average", "المعدّل", "Moyenne", "Average"},
        {"library.stats.lab_runs", "تجارب", "Expériences", "Lab runs"},
        {"library.stats.streak", "أيام متتالية", "Jours de suite", "Day streak"},
        {"library.stats.none", "—", "—", "—"},
        {"library.stats.average_none", "لا يوجد معدّل بعد", "Pas encore de moyenne", "No average yet"},
        {"library.stats.semantics", "{label}: {value}", "{label} : {value}", "{label}: {value}"},
        {"library.continue.title", "تابع من حيث توقفت", "Reprendre où vous en étiez", "Pick up where you left off"},
        {"library.continue.progress", "التقدّم {p}٪", "Progression {p} %", "{p}% done"},
        {"library.activity.title", "النشاط الأخير", "Activité récente", "Recent activity"},
        {"library.activity.history", "السجل", "Historique", "History"},
        {"library.activity.empty", "لم تُجرِ أي اختبار أو تجربة بعد. ابدأ اختبارًا أو افتح المختبر لترى نشاطك هنا.", "Aucun quiz ni aucune expérience pour l'instant. Lancez un quiz ou ouvrez le labo pour voir votre activité ici.", "No quizzes or lab runs yet. Take a quiz or open the lab to see your activity here."},
        {"library.units.title", "تقدّم الوحدات", "Progression des unités", "Unit progress"},
        {"library.units.soon", "قريبًا", "Bientôt", "Soon"},
        {"library.units.empty", "لا توجد وحدات لهذه السنة بعد.", "Pas encore d'unités pour cette année.", "No units for this year yet."},
        {"library.units.error", "تعذّر تحميل الوحدات", "Impossible de charger les unités", "Couldn't load the units"},
        {"library.lab.finished", "مكتملة", "Terminée", "Finished"},
        {"library.lab.unfinished", "غير مكتملة", "Non terminée", "Not finished"},
        {"library.lab.category.electricity", "كهرباء", "Électricité", "Electricity"},
        {"library.lab.category.mechanics", "ميكانيك", "Mécanique", "Mechanics"},
        {"library.lab.category.optics", "ضوء", "Optique", "Optics"},
        {"library.lab.category.heat", "حرارة", "Chaleur", "Heat"},
        {"library.lab.category.chemistry", "كيمياء", "Chimie", "Chemistry"},
        {"library.lab.category.nuclear", "نووي", "Nucléaire", "Nuclear"},
        {"library.saved.section.lesson", "الدروس", "Leçons", "Lessons"},
        {"library.saved.section.summary", "الملخصات", "Résumés", "Summaries"},
        {"library.saved.section.exercise", "التمارين", "Exercices", "Exercises"},
        {"library.saved.section.exam", "الامتحانات", "Examens", "Exams"},
        {"library.saved.section.experiment", "التجارب", "Expériences", "Experiments"},
        {"library.saved.section.quiz", "الاختبارات", "Quiz", "Quizzes"},
        {"library.saved.section.review", "للمراجعة", "À réviser", "To review"},
        {"library.saved.empty.title", "لا شيء محفوظ بعد", "Rien d'enregistré pour l'instant", "Nothing saved yet"},
        {"library.saved.empty.message", "احفظ الدروس والملخصات والتمارين بزر المفضلة، أو علّم فقرة للمراجعة، لتجدها هنا.", "Ajoutez leçons, résumés et exercices aux favoris, ou marquez une section à réviser, pour les retrouver ici.", "Add lessons, summaries and exercises to your favourites, or mark a section for review, to find them here."},
        {"library.saved.removed", "أُزيل من المحفوظات", "Retiré des enregistrés", "Removed from saved"},
        {"library.saved.undo", "تراجع", "Annuler", "Undo"},
        {"library.saved.remove", "إزالة من المحفوظات", "Retirer des enregistrés", "Remove from saved"},
        {"library.saved.review.section", "الفقرة {n}", "Section {n}", "Section {n}"},
        {"library.saved.review.remove", "إزالة علامة المراجعة", "Retirer le marque-page de révision", "Remove review mark"},
        {"library.saved.review.removed", "أُزيلت علامة المراجعة", "Marque-page de révision retiré", "Review mark removed"},
        {"library.downloads.empty.title", "لا توجد تنزيلات", "Aucun téléchargement", "No downloads"},
        {"library.downloads.empty.message", "نزّل الملخصات والامتحانات لتقرأها دون اتصال بالإنترنت.", "Téléchargez résumés et examens pour les lire hors connexion.", "Download summaries and exams to read them offline."},
        // Unused: a browser build only.
        {"library.downloads.web.title", "التنزيلات غير متاحة", "Téléchargements indisponibles", "Downloads unavailable"},
        {"library.downloads.web.message", "لا يمكن حفظ المستندات على هذا الجهاز.", "Les documents ne peuvent pas être enregistrés sur cet appareil.", "Documents can't be saved on this device."},
        {"library.downloads.delete_all", "حذف الكل", "Tout supprimer", "Delete all"},
        {"library.downloads.delete_all.title", "حذف كل التنزيلات؟", "Supprimer tous les téléchargements ?", "Delete all downloads?"},
        {"library.downloads.delete_all.message", "ستُحذف كل المستندات المحفوظة من هذا الجهاز. يمكنك تنزيلها من جديد لاحقًا.", "Tous les documents enregistrés seront supprimés de cet appareil. Vous pourrez les télécharger à nouveau.", "Every saved document will be deleted from this device. You can download them again later."},
        {"library.downloads.deleted", "حُذف المستند", "Document supprimé", "Document deleted"},
        {"library.downloads.deleted_all", "حُذفت كل التنزيلات", "Tous les téléchargements ont été supprimés", "All downloads deleted"},
        {"library.downloads.kind.summary", "ملخص", "Résumé", "Summary"},
        {"library.downloads.kind.exam", "امتحان", "Examen", "Exam"},
        {"library.downloads.kind.examSolution", "حل امتحان", "Corrigé d'examen", "Exam solution"},
        {"library.downloads.kind.summaryGenerated", "ملخص مُنشأ", "Résumé généré", "Generated summary"},
        {"library.downloads.kind.lessonDocument", "مستند الدرس", "Document de leçon", "Lesson document"},
        {"library.downloads.size.mb", "{n} م.ب", "{n} Mo", "{n} MB"},
        {"library.downloads.size.kb", "{n} ك.ب", "{n} Ko", "{n} KB"},
        {"library.downloads.size.b", "{n} بايت", "{n} o", "{n} B"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
