// Texts of home.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Returns the home screen's texts as a view of a static table, with several messages split into
// variants because a slot cannot adapt the words around it. Greetings and the finished daily
// challenge have a plain form without the name or score, which avoids a dangling comma or dash
// when that value is absent. Planner counts come in four forms: one and two spell the number out
// and have no slot, while few and many take n. Those last two match in French and English but
// differ in Arabic, where 3 to 10 takes a plural noun and 11 a singular, so both must stay.
std::span<const StringEntry> homeStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"home.header.title", "الأستاذة هلفان", "الأستاذة هلفان", "الأستاذة هلفان"},
        {"home.header.subject_hint", "اختر المادة", "Choisir la matière", "Choose the subject"},
        {"home.header.settings", "الإعدادات", "Paramètres", "Settings"},
        {"home.bell.tooltip", "الإشعارات", "Notifications", "Notifications"},
        {"home.bell.unread", "الإشعارات، {count} غير مقروءة", "Notifications, {count} non lues", "Notifications, {count} unread"},
        {"home.goal.done", "أنجزت هدف اليوم، أحسنت", "Objectif du jour atteint, bravo", "Today's goal done, well done"},
        {"home.goal.todo", "هدف اليوم: درس أو تمرين أو تجربة", "Objectif du jour : une leçon, un exercice ou une expérience", "Today's goal: a lesson, an exercise or an experiment"},
        {"home.review.subtitle", "أسئلة قصيرة لتثبيت ما درسته", "De courtes questions pour ancrer ce que tu as étudié", "Short questions to lock in what you studied"},
        {"home.review.title", "المراجعة", "Révision", "Review"},
        {"home.daily.subtitle", "أسئلة سريعة كل يوم", "Quelques questions rapides chaque jour", "A few quick questions every day"},
        {"home.daily.no_year", "اختر سنتك الدراسية أولًا", "Choisis d'abord ton année scolaire", "Choose your school year first"},
        {"home.daily.title", "التحدي اليومي", "Défi du jour", "Daily challenge"},
        {"home.daily.done", "أنجزت تحدي اليوم — {score}", "Défi du jour terminé — {score}", "Daily challenge done — {score}"},
        {"home.daily.done_plain", "أنجزت تحدي اليوم", "Défi du jour terminé", "Daily challenge done"},
        {"home.daily.empty", "لا أسئلة متاحة اليوم", "Aucune question disponible aujourd'hui", "No questions available today"},
        {"home.exams.subtitle", "مواضيع سابقة محلولة واختبارات تفاعلية", "Anciens sujets corrigés et tests interactifs", "Solved past papers and interactive tests"},
        {"home.exams.title", "الاختبارات والامتحانات", "Tests et examens", "Tests & exams"},
        {"home.lab.subtitle", "محاكاة لكل درس", "Une simulation pour chaque thème", "A simulation for every topic"},
        {"home.lab.title", "المخبر التفاعلي", "Laboratoire interactif", "Interactive lab"},
        {"home.greeting.morning", "صباح الخير، {name}", "Bonjour, {name}", "Good morning, {name}"},
        {"home.greeting.morning_plain", "صباح الخير", "Bonjour", "Good morning"},
        {"home.greeting.evening", "مساء الخير، {name}", "Bonsoir, {name}", "Good evening, {name}"},
        {"home.greeting.evening_plain", "مساء الخير", "Bonsoir", "Good evening"},
        {"home.error.home", "تعذّر تحميل نشاط اليوم وآخر دروسك.", "Impossible de charger l'activité du jour et tes dernières leçons.", "Couldn't load today's activity and your latest lessons."},
        {"home.years.title", "سنتك الدراسية", "Ton année scolaire", "Your school year"},
        {"home.years.browse", "تصفح الوحدات", "Parcourir les unités", "Browse units"},
        {"home.years.your_progress", "تقدمك", "Ta progression", "Your progress"},
        {"home.years.preparing", "قيد التحضير", "En préparation", "In preparation"},
        {"home.years.progress", "تقدمك {p}%", "Ta progression {p}%", "Your progress {p}%"},
        {"home.years.error", "تعذّر تحميل السنوات الدراسية.", "Impossible de charger les années scolaires.", "Couldn't load the school years."},
        {"home.years.empty", "لا توجد سنة دراسية متاحة بعد.", "Aucune année scolaire disponible pour l'instant.", "No school year available yet."},
        {"home.no_year.title", "اختر سنتك الدراسية", "Choisis ton année scolaire", "Choose your school year"},
        {"home.no_year.body", "الدروس والتحدي اليومي والاختبارات مكيّفة حسب سنتك وشعبتك.", "Les leçons, le défi du jour et les tests sont adaptés à ton année et à ta filière.", "Lessons, the daily challenge and tests are tailored to your year and stream."},
        {"home.no_year.action", "اختر السنة", "Choisir l'année", "Choose year"},
        {"home.continue.title", "واصل التعلم", "Continue d'apprendre", "Keep learning"},
        {"home.continue.unit", "الوحدة {ordinal}", "Unité {ordinal}", "Unit {ordinal}"},
        {"home.planner.title", "مخططي", "Mon planning", "My planner"},
        {"home.planner.body", "يسجل ما تدرسه يومًا بيوم ويتيح لك جدولة المهام والاختبارات والحصص مع تذكير.", "Note ce que tu étudies jour après jour et te permet de programmer tâches, tests et cours avec un rappel.", "Logs what you study day by day and lets you schedule tasks, tests and classes with a reminder."},
        {"home.planner.empty", "لا مهام مجدولة بعد", "Aucune tâche programmée pour l'instant", "No tasks scheduled yet"},
        {"home.planner.today.one", "مهمة واحدة اليوم", "Une tâche aujourd'hui", "One task today"},
        {"home.planner.today.two", "مهمتان اليوم", "Deux tâches aujourd'hui", "Two tasks today"},
        {"home.planner.today.few", "{n} مهامّ اليوم", "{n} tâches aujourd'hui", "{n} tasks today"},
        {"home.planner.today.many", "{n} مهمة اليوم", "{n} tâches aujourd'hui", "{n} tasks today"},
        {"home.planner.upcoming.one", "مهمة واحدة قادمة", "Une tâche à venir", "One upcoming task"},
        {"home.planner.upcoming.two", "مهمتان قادمتان", "Deux tâches à venir", "Two upcoming tasks"},
        {"home.planner.upcoming.few", "{n} مهامّ قادمة", "{n} tâches à venir", "{n} upcoming tasks"},
        {"home.planner.upcoming.many", "{n} مهمة قادمة", "{n} tâches à venir", "{n} upcoming tasks"},
        {"home.credits.title", "شكرًا لأساتذتنا", "Merci à nos enseignants", "Thanks to our teachers"},
        {"home.credits.body", "تعرّف على الأساتذة الذين كتبوا محتوى هذا التطبيق وراجعوه.", "Découvre les enseignants qui ont écrit et relu le contenu de cette application.", "Meet the teachers who wrote and reviewed the content of this app."},
        {"home.credits.intro", "وراء كل درس في هذا التطبيق أساتذة كتبوه وراجعوه بعناية ليصلك واضحًا ودقيقًا. لهم منا كل الشكر.", "Derrière chaque leçon de cette application, des enseignants l'ont écrite et relue avec soin pour qu'elle te parvienne claire et juste. Merci à eux.", "Behind every lesson in this app are teachers who wrote and reviewed it with care, so it reaches you clear and accurate. Our thanks go to them."},
        {"home.credits.team", "فريق المحتوى", "Équipe du contenu", "Content team"},
        {"home.credits.follow", "تابع الأستاذة", "Suivre l'enseignante", "Follow the teacher"},
        {"home.credits.orva.name", "الأستاذة أورفا", "Professeure Orva", "Ms Orva"},
        {"home.credits.orva.role", "إعداد المحتوى", "Autrice du contenu", "Content author"},
        {"home.credits.review.title", "محتوى موثوق", "Contenu fiable", "Trusted content"},
        {"home.credits.review.body", "يتبع المحتوى المنهاج الرسمي للتعليم الثانوي الجزائري، ويراجعه أساتذة المادة قبل نشره.", "Le contenu suit le programme officiel du secondaire algérien et il est relu par des enseignants de la matière avant sa publication.", "The content follows the official Algerian secondary-school curriculum and is reviewed by subject teachers before it is published."},
        {"home.credits.closing", "شكرًا لكل أستاذ ينقل المعرفة.", "Merci à chaque enseignant qui transmet le savoir.", "Thank you to every teacher who passes knowledge on."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
