// Texts of lesson.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Lists the texts around reading a lesson: completion, review marks, favourites, sharing,
// documents, next steps and video, returned as a span over static rows. Some texts are meant to be
// filled with whole phrases instead of bare numbers. The quiz line has only two slots and a dot,
// so its values must bring their own words, and the video label with a duration wraps another
// label: "Play the video" and 4:10 give "Play the video, length 4:10". Sharing has a second form
// for a lesson without a unit name. The English share texts escape their inner quotes, since a
// bare one would end the literal.
std::span<const StringEntry> lessonStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"lesson.complete.done", "مكتمل", "Terminée", "Completed"},
        {"lesson.complete.done_semantics", "الدرس مكتمل", "Leçon terminée", "Lesson completed"},
        {"lesson.review.add", "إضافة إلى المراجعة", "Marquer pour réviser", "Mark for review"},
        {"lesson.review.remove", "إزالة من المراجعة", "Retirer des révisions", "Remove from review"},
        {"lesson.review.added", "أضيف القسم إلى المراجعة", "Section marquée pour la révision", "Section marked for review"},
        {"lesson.reader.finish", "إنهاء الدرس", "Terminer la leçon", "Finish lesson"},
        {"lesson.menu.tooltip", "خيارات الدرس", "Options de la leçon", "Lesson options"},
        {"lesson.menu.save", "حفظ في المفضلة", "Ajouter aux favoris", "Save to favourites"},
        {"lesson.menu.remove", "إزالة من المفضلة", "Retirer des favoris", "Remove from favourites"},
        {"lesson.menu.saved", "أضيف الدرس إلى المفضلة", "Leçon ajoutée aux favoris", "Lesson saved to favourites"},
        {"lesson.menu.removed", "أزيل الدرس من المفضلة", "Leçon retirée des favoris", "Lesson removed from favourites"},
        {"lesson.menu.share", "مشاركة الدرس", "Partager la leçon", "Share lesson"},
        {"lesson.menu.share_failed", "تعذرت المشاركة على هذا الجهاز", "Le partage n'est pas disponible sur cet appareil", "Sharing is not available on this device"},
        {"lesson.share.text", "أراجع درس «{title}» من وحدة «{unit}»", "Je révise la leçon « {title} » de l'unité « {unit} »", "I'm studying the lesson \"{title}\" from the unit \"{unit}\""},
        {"lesson.share.text_no_unit", "أراجع درس «{title}»", "Je révise la leçon « {title} »", "I'm studying the lesson \"{title}\""},
        {"lesson.sections.empty", "لا يحتوي هذا الدرس على أقسام بعد", "Cette leçon n'a pas encore de sections", "This lesson has no sections yet"},
        {"lesson.page.title", "صفحة الدرس", "Page de la leçon", "Lesson page"},
        {"lesson.page.subtitle", "الدرس كاملا بصيغة كتاب مع التكبير والتعليقات", "La leçon complète en livre, avec zoom et annotations", "The whole lesson as a book, with zoom and notes"},
        {"lesson.page.action", "فتح الصفحة", "Ouvrir la page", "Open the page"},
        {"lesson.documents.title", "وثائق الدرس", "Documents de la leçon", "Lesson documents"},
        {"lesson.documents.pdf", "PDF", "PDF", "PDF"},
        {"lesson.documents.saved", "محفوظ على الجهاز", "Enregistré sur l'appareil", "Saved on this device"},
        {"lesson.end.title", "أحسنت! أنهيت الدرس", "Bravo ! Leçon terminée", "Well done! Lesson finished"},
        {"lesson.end.next_steps", "الخطوات التالية", "Et ensuite", "Next steps"},
        {"lesson.end.summary", "ملخص الدرس", "Résumé de la leçon", "Lesson summary"},
        {"lesson.end.summary_hint", "راجع أهم الأفكار في دقائق", "Revoyez l'essentiel en quelques minutes", "Go over the key points in minutes"},
        {"lesson.end.exercises", "تمارين الدرس", "Exercices de la leçon", "Lesson exercises"},
        {"lesson.end.quiz", "اختبر فهمك", "Testez-vous", "Test yourself"},
        {"lesson.end.next", "الدرس التالي", "Leçon suivante", "Next lesson"},
        {"lesson.quiz.meta", "{questions} · {minutes}", "{questions} · {minutes}", "{questions} · {minutes}"},
        {"lesson.quiz.all", "كل الاختبارات ({n})", "Tous les quiz ({n})", "All quizzes ({n})"},
        {"lesson.quiz.list_title", "اختبارات: {title}", "Quiz : {title}", "Quizzes: {title}"},
        {"lesson.experiments.title", "تجارب افتراضية مرتبطة", "Expériences virtuelles liées", "Related virtual experiments"},
        {"lesson.review.removed", "أزيل القسم من المراجعة", "Section retirée des révisions", "Section removed from review"},
        // The lesson's video.
        {"lesson.video.play", "تشغيل الفيديو", "Lire la vidéo", "Play the video"},
        {"lesson.video.resume", "استئناف من {time}", "Reprendre à {time}", "Resume at {time}"},
        {"lesson.video.play_resume", "تشغيل الفيديو، {resume}", "Lire la vidéo, {resume}", "Play the video, {resume}"},
        {"lesson.video.with_duration", "{label}، المدة {duration}", "{label}, durée {duration}", "{label}, length {duration}"},
        {"lesson.video.unsupported", "لا يمكن تشغيل هذا الفيديو داخل التطبيق", "Cette vidéo ne peut pas être lue dans l'application", "This video can't be played in the app"},
        {"lesson.video.offline", "أنت غير متصل. اتصل بالإنترنت لمشاهدة الفيديو", "Tu es hors ligne. Connecte-toi pour regarder la vidéo", "You're offline. Connect to watch the video"},
        {"lesson.video.error", "تعذّر تشغيل الفيديو", "Impossible de lire la vidéo", "The video couldn't be played"},
        {"lesson.video.youtube", "المشاهدة على يوتيوب", "Regarder sur YouTube", "Watch on YouTube"},
        // Unused: the player shows the video page's own controls, which name themselves.
        {"lesson.video.auto_quality", "تلقائي", "Auto", "Auto"},
        {"lesson.video.a11y.play", "تشغيل", "Lire", "Play"},
        {"lesson.video.a11y.pause", "إيقاف مؤقت", "Pause", "Pause"},
        {"lesson.video.a11y.fullscreen", "ملء الشاشة", "Plein écran", "Full screen"},
        {"lesson.video.a11y.exit_fullscreen", "الخروج من ملء الشاشة", "Quitter le plein écran", "Exit full screen"},
        {"lesson.video.a11y.mute", "كتم الصوت", "Couper le son", "Mute"},
        {"lesson.video.a11y.unmute", "تشغيل الصوت", "Activer le son", "Unmute"},
        {"lesson.video.a11y.quality", "الجودة", "Qualité", "Quality"},
        {"lesson.video.a11y.speed", "سرعة التشغيل", "Vitesse de lecture", "Playback speed"},
        {"lesson.video.a11y.controls", "أزرار التحكم في الفيديو", "Commandes de la vidéo", "Video controls"},
        {"lesson.video.a11y.replay", "إعادة التشغيل", "Revoir", "Replay"},
        {"lesson.video.a11y.next", "التالي", "Suivant", "Next"},
        {"lesson.video.a11y.previous", "السابق", "Précédent", "Previous"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
