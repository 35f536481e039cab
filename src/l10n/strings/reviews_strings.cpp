// Texts of reviews.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> reviewsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"reviews.hub.title", "المراجعة", "Révisions", "Review"},
        {"reviews.entry.daily.title", "تحدي اليوم", "Défi du jour", "Today’s challenge"},
        {"reviews.entry.daily.available", "{questions} في {minutes}", "{questions} en {minutes}", "{questions} in {minutes}"},
        {"reviews.entry.daily.empty_pool", "لا أسئلة متاحة اليوم", "Aucune question disponible aujourd’hui", "No questions available today"},
        {"reviews.entry.daily.done", "أنجزت تحدي اليوم", "Défi du jour terminé", "Today’s challenge is done"},
        {"reviews.entry.daily.no_year", "اختر سنتك الدراسية للمشاركة", "Choisis ton année pour participer", "Choose your school year to take part"},
        {"reviews.entry.mistakes.title", "أخطائي", "Mes erreurs", "My mistakes"},
        {"reviews.entry.mistakes.count", "{questions} للمراجعة", "{questions} à revoir", "{questions} to review"},
        {"reviews.entry.mistakes.none", "لا أخطاء للمراجعة حالياً", "Aucune erreur à revoir pour l’instant", "No mistakes to review for now"},
        {"reviews.entry.flashcards.title", "البطاقات التعليمية", "Cartes mémoire", "Flashcards"},
        {"reviews.entry.flashcards.due", "{cards} بانتظارك اليوم", "{cards} à réviser aujourd’hui", "{cards} waiting for you today"},
        {"reviews.section.today", "اليوم", "Aujourd’hui", "Today"},
        {"reviews.section.summaries", "الملخصات", "Résumés", "Summaries"},
        {"reviews.section.mindmaps", "الخرائط الذهنية", "Cartes mentales", "Mind maps"},
        {"reviews.section.flashcards", "البطاقات حسب الوحدة", "Cartes par unité", "Flashcards by unit"},
        {"reviews.section.materials", "مواد المراجعة", "Supports de révision", "Review materials"},
        {"reviews.empty.title", "لا مواد مراجعة بعد", "Pas encore de supports de révision", "No review materials yet"},
        {"reviews.empty.message", "ستظهر هنا الملخصات والخرائط الذهنية والبطاقات عند نشرها.", "Les résumés, cartes mentales et cartes mémoire apparaîtront ici dès leur publication.", "Summaries, mind maps and flashcards will appear here once they are published."},
        {"reviews.empty.message_no_cards", "ستظهر هنا الملخصات والخرائط الذهنية عند نشرها.", "Les résumés et cartes mentales apparaîtront ici dès leur publication.", "Summaries and mind maps will appear here once they are published."},
        {"reviews.tile.summary", "ملخص", "Résumé", "Summary"},
        {"reviews.tile.mindmap", "خريطة ذهنية", "Carte mentale", "Mind map"},
        {"reviews.deck.due", "{n} مستحقة", "{n} à revoir", "{n} due"},
        {"reviews.deck.new", "{n} جديدة", "{n} nouvelles", "{n} new"},
        {"reviews.deck.up_to_date", "لا شيء للمراجعة", "À jour", "Up to date"},
        {"reviews.mindmap.title", "الخريطة الذهنية", "Carte mentale", "Mind map"},
        {"reviews.mindmap.reset", "إعادة ضبط العرض", "Réinitialiser la vue", "Reset the view"},
        {"reviews.mindmap.hint", "اسحب للتنقل وكبّر أو صغّر بالعجلة", "Fais glisser pour te déplacer, zoome avec la molette", "Drag to move around, zoom with the wheel"},
        {"reviews.mindmap.share_failed", "تعذّرت المشاركة", "Le partage a échoué", "Sharing failed"},
        {"reviews.mindmap.share_text", "أراجع الخريطة الذهنية «{title}»", "Je révise la carte mentale «\u00A0{title}\u00A0»", "I’m reviewing the mind map “{title}”"},
        {"reviews.mindmap.details", "تفاصيل الملخص", "Détails du résumé", "Summary details"},
        {"reviews.flashcards.title", "البطاقات التعليمية", "Cartes mémoire", "Flashcards"},
        {"reviews.flashcards.disabled_title", "البطاقات غير متاحة", "Cartes mémoire indisponibles", "Flashcards unavailable"},
        {"reviews.flashcards.disabled_message", "البطاقات التعليمية غير مفعّلة حالياً.", "Les cartes mémoire ne sont pas activées pour le moment.", "Flashcards are not switched on at the moment."},
        {"reviews.flashcards.counter", "البطاقة {current} من {total}", "Carte {current} sur {total}", "Card {current} of {total}"},
        {"reviews.flashcards.question", "السؤال", "Question", "Question"},
        {"reviews.flashcards.answer", "الجواب", "Réponse", "Answer"},
        {"reviews.flashcards.hint", "تلميح", "Indice", "Hint"},
        {"reviews.flashcards.tap_to_reveal", "اضغط لإظهار الجواب", "Touche pour voir la réponse", "Tap to see the answer"},
        {"reviews.flashcards.tap_to_return", "اضغط للعودة إلى السؤال", "Touche pour revenir à la question", "Tap to go back to the question"},
        {"reviews.flashcards.show_answer", "إظهار الجواب", "Voir la réponse", "Show the answer"},
        {"reviews.flashcards.grade_prompt", "كيف كانت إجابتك؟", "Comment as-tu répondu\u00A0?", "How well did you know it?"},
        {"reviews.flashcards.grade_semantics", "{grade}، تعود بعد {interval}", "{grade}, revient dans {interval}", "{grade}, back in {interval}"},
        {"reviews.flashcards.empty_due_title", "لا بطاقات مستحقة الآن", "Aucune carte à revoir maintenant", "No cards due now"},
        {"reviews.flashcards.empty_due_message", "أحسنت! راجعت كل البطاقات المستحقة.", "Bravo\u00A0! Tu as revu toutes les cartes dues.", "Well done! You have reviewed every card due."},
        {"reviews.flashcards.review_all", "مراجعة كل البطاقات", "Revoir toutes les cartes", "Review all cards"},
        {"reviews.flashcards.empty_all_title", "لا بطاقات بعد", "Pas encore de cartes", "No cards yet"},
        {"reviews.flashcards.empty_all_message", "ستظهر البطاقات هنا عند نشرها.", "Les cartes apparaîtront ici dès leur publication.", "Cards will appear here once they are published."},
        {"reviews.flashcards.done_title", "أنهيت المراجعة", "Révision terminée", "Review finished"},
        {"reviews.flashcards.done_all_title", "راجعت كل البطاقات", "Toutes les cartes revues", "All cards reviewed"},
        {"reviews.flashcards.done_summary", "راجعت {cards}", "Tu as revu {cards}", "You reviewed {cards}"},
        {"reviews.flashcards.done_again_note", "ستعود البطاقات المعلّمة «مجدداً» بعد {delay}.", "Les cartes marquées «\u00A0À revoir\u00A0» reviendront dans {delay}.", "Cards marked “Again” come back in {delay}."},
        {"reviews.flashcards.done_queued", "حُفظت بعض التقييمات دون اتصال وستُرسل لاحقاً.", "Certaines notes ont été enregistrées hors ligne et seront envoyées plus tard.", "Some grades were saved offline and will be sent later."},
        {"reviews.flashcards.done_skipped", "تم تخطي بطاقات لم تعد موجودة.", "Des cartes qui n’existent plus ont été ignorées.", "Cards that no longer exist were skipped."},
        {"reviews.flashcards.back", "العودة", "Retour", "Back"},
        {"reviews.grade.again", "مجدداً", "À revoir", "Again"},
        {"reviews.grade.hard", "صعب", "Difficile", "Hard"},
        {"reviews.grade.good", "جيد", "Bien", "Good"},
        {"reviews.grade.easy", "سهل", "Facile", "Easy"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
