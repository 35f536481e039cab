// Texts of the shared widgets: form validation messages, modal routes, the pickers, the offline
// banner and the font choices.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Serves static rows of key, Arabic, French and English through a span that stays valid after the
// call. Slots are matched by name, so a translation may move them but must keep their spelling.
// The chart summary has a second row without {title}, which avoids a leading colon when a chart
// has none; y = speed and x = time gives "speed versus time". The {days} slot needs a value that
// includes its noun, whereas {count} and {p} take bare numbers because the text supplies the noun
// or the sign. Among the fonts, only tajawal and almarai have a note row.
std::span<const StringEntry> widgetsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"widgets.value.unset", "غير محدّد", "Non défini", "Not set"},
        {"widgets.state.completed", "مكتمل", "Terminé", "Completed"},
        {"widgets.state.solved", "محلول", "Résolu", "Solved"},
        {"widgets.state.not_started", "لم يبدأ", "Pas commencé", "Not started"},
        {"widgets.state.in_progress", "قيد التقدم {p}%", "En cours {p}%", "In progress {p}%"},
        {"widgets.formula.semantics", "معادلة: {latex}", "Formule : {latex}", "Formula: {latex}"},
        {"widgets.formula.subscript", "دليل", "indice", "sub"},
        {"widgets.formula.power", "أُس", "puissance", "to the power"},
        {"widgets.block.definition", "تعريف", "Définition", "Definition"},
        {"widgets.note.info", "معلومة", "Info", "Info"},
        {"widgets.note.tip", "نصيحة", "Astuce", "Tip"},
        {"widgets.note.warning", "تنبيه", "Attention", "Warning"},
        {"widgets.note.important", "مهم", "Important", "Important"},
        {"widgets.chart.summary", "{title}: {y} بدلالة {x}", "{title} : {y} en fonction de {x}", "{title}: {y} versus {x}"},
        {"widgets.chart.summary_untitled", "{y} بدلالة {x}", "{y} en fonction de {x}", "{y} versus {x}"},
        {"widgets.mindmap.copy", "نسخ", "Copier", "Copy"},
        {"widgets.mindmap.semantics", "خريطة ذهنية: {root}، {count} عنصرًا", "Carte mentale : {root}, {count} éléments", "Mind map: {root}, {count} items"},
        {"widgets.image.unavailable", "صورة غير متاحة", "Image indisponible", "Image unavailable"},
        {"widgets.validation.required", "هذا الحقل مطلوب", "Ce champ est obligatoire", "This field is required"},
        {"widgets.validation.email", "أدخل بريدًا إلكترونيًا صحيحًا", "Saisis une adresse e-mail valide", "Enter a valid email address"},
        {"widgets.validation.name_short", "الاسم قصير جدًا", "Le nom est trop court", "The name is too short"},
        {"widgets.validation.password_short", "كلمة المرور 8 أحرف على الأقل", "Au moins 8 caractères", "At least 8 characters"},
        {"widgets.validation.password_letter", "يجب أن تحتوي على حرف واحد على الأقل", "Au moins une lettre", "At least one letter"},
        {"widgets.validation.password_digit", "يجب أن تحتوي على رقم واحد على الأقل", "Au moins un chiffre", "At least one digit"},
        {"widgets.validation.password_mismatch", "كلمتا المرور غير متطابقتين", "Les mots de passe ne correspondent pas", "Passwords do not match"},
        {"widgets.modal.dismiss", "إغلاق", "Fermer", "Dismiss"},
        {"widgets.date_picker.help", "اختر تاريخًا", "Choisis une date", "Select a date"},
        {"widgets.time_picker.help", "اختر الوقت", "Choisis l'heure", "Select a time"},
        {"widgets.offline.semantics_hidden", "عاد الاتصال بالإنترنت", "Connexion rétablie", "Back online"},
        {"widgets.offline.semantics_shown", "أنت غير متصل بالإنترنت", "Tu es hors ligne", "You are offline"},
        // Unused: every empty state and card names its own texts.
        {"widgets.empty.title", "لا شيء هنا بعد", "Rien ici pour l'instant", "Nothing here yet"},
        {"widgets.empty.message", "سيظهر المحتوى هنا فور توفره.", "Le contenu apparaîtra ici dès qu'il sera disponible.", "Content will appear here as soon as it is available."},
        {"widgets.lesson.play", "تشغيل الدرس", "Lancer la leçon", "Play lesson"},
        {"widgets.experiment.open", "فتح التجربة", "Ouvrir l'expérience", "Open experiment"},
        {"widgets.font.cairo.label", "القاهرة", "Cairo", "Cairo"},
        {"widgets.font.cairo.description", "متوازن ومألوف — الأكثر شيوعًا في الواجهات العربية", "Équilibrée et familière — la plus répandue dans les interfaces arabes", "Balanced and familiar — the most common in Arabic interfaces"},
        {"widgets.font.readexPro.label", "ريدكس برو", "Readex Pro", "Readex Pro"},
        {"widgets.font.readexPro.description", "مصمم خصيصًا لانسجام العربية مع اللاتينية", "Conçue pour l'harmonie entre l'arabe et le latin", "Designed for harmony between Arabic and Latin"},
        {"widgets.font.tajawal.label", "طجوال", "Tajawal", "Tajawal"},
        {"widgets.font.tajawal.description", "هندسي وواضح، مريح في النصوص القصيرة", "Géométrique et claire, agréable pour les textes courts", "Geometric and clear, comfortable in short texts"},
        {"widgets.font.tajawal.note", "لا يوفّر الوزن نصف العريض — العناوين المتوسطة تظهر عريضة", "Pas de graisse demi-grasse — les titres moyens paraissent gras", "No semi-bold weight — medium headings look bold"},
        {"widgets.font.ibmPlexSansArabic.label", "آي بي إم بلكس", "IBM Plex Sans Arabic", "IBM Plex Sans Arabic"},
        {"widgets.font.ibmPlexSansArabic.description", "احترافي وعالي الوضوح — ممتاز للنصوص الطويلة", "Professionnelle et très lisible — idéale pour les longs textes", "Professional and highly legible — great for long texts"},
        {"widgets.font.alexandria.label", "الإسكندرية", "Alexandria", "Alexandria"},
        {"widgets.font.alexandria.description", "هندسي معاصر بحضور قوي في العناوين العريضة", "Géométrique contemporaine, forte présence dans les titres", "Contemporary geometric with a strong presence in headings"},
        {"widgets.font.almarai.label", "المراعي", "Almarai", "Almarai"},
        {"widgets.font.almarai.description", "بسيط ومريح للقراءة على الشاشات", "Simple et confortable à l'écran", "Simple and comfortable to read on screens"},
        {"widgets.font.almarai.note", "يوفّر وزنين فقط — تقلّ الفروق بين العناوين والنصوص الصغيرة", "Deux graisses seulement — moins de contraste entre titres et petits textes", "Two weights only — less contrast between headings and small text"},
        {"widgets.font.notoKufiArabic.label", "نوتو كوفي", "Noto Kufi Arabic", "Noto Kufi Arabic"},
        {"widgets.font.notoKufiArabic.description", "كوفي حديث — طابع رسمي ومميّز", "Coufique moderne — un style formel et distinctif", "Modern Kufi — a formal, distinctive style"},
        {"widgets.difficulty.easy", "سهل", "Facile", "Easy"},
        {"widgets.difficulty.medium", "متوسط", "Moyen", "Medium"},
        {"widgets.difficulty.hard", "صعب", "Difficile", "Hard"},
        {"widgets.streak.best", "أفضل سلسلة: {days}", "Meilleure série : {days}", "Best streak: {days}"},
        {"widgets.streak.semantics", "سلسلة النشاط: {days}", "Série d'activité : {days}", "Activity streak: {days}"},
        {"widgets.news.badge", "أخبار", "Infos", "News"},
        {"widgets.news.semantics", "أخبار: {items}", "Infos : {items}", "News: {items}"},
        // Unused: a news item opens from its own card.
        {"widgets.news.open", "فتح الخبر", "Ouvrir l'info", "Open news"},
        {"widgets.quiz.mode.exam", "امتحان", "Examen", "Exam"},
        {"widgets.quiz.mode.practice", "تدريب", "Entraînement", "Practice"},
        {"widgets.quiz.best", "أفضل نتيجة: {p}%", "Meilleur score : {p} %", "Best score: {p}%"},
        {"widgets.quiz.passed", "نجحت", "Réussi", "Passed"},
        {"widgets.quiz.failed", "أعد المحاولة", "À refaire", "Try again"},
        {"widgets.exam_type.test", "فرض", "Devoir", "Term test"},
        {"widgets.exam_type.exam", "اختبار", "Composition", "Exam"},
        {"widgets.exam_type.bac", "بكالوريا", "Baccalauréat", "Baccalaureate"},
        {"widgets.exam_type.bac_mock", "بكالوريا تجريبية", "Bac blanc", "Mock baccalaureate"},
        {"widgets.exam_type.prep", "موضوع تحضيري", "Sujet d'entraînement", "Practice paper"},
        {"widgets.exam_type.exercise_series", "سلسلة تمارين", "Série d'exercices", "Exercise series"},
        {"widgets.exam.pdf_badge", "PDF", "PDF", "PDF"},
        {"widgets.exam.with_solution", "مع الحل", "Avec corrigé", "With solution"},
        {"widgets.year.mine", "سنتك", "Ton année", "Your year"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
