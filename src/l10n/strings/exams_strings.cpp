// Texts of exams.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Hands out a fixed table of interface texts for past papers, interactive tests and downloading
// papers, as a read-only view over rows of one key and its Arabic, French and English wording. The
// array is static, so the span stays valid after the return; a plain local array would leave it
// dangling. Its length comes from the initialiser, so adding a row needs no count to update.
// Columns are told apart by position alone, and swapped languages would still compile. Names in
// braces are slots that must be spelt alike in all three languages: with done 3 and total 12, the
// running text reads "Downloading 3 of 12".
std::span<const StringEntry> examsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"exams.title", "الفروض والاختبارات", "Devoirs et compositions", "Tests and exams"},
        {"exams.intro", "مواضيع السنوات الماضية مع حلولها، واختبارات تفاعلية لتقيس مستواك.", "Les sujets des années passées avec leurs corrigés, et des tests interactifs pour te situer.", "Past papers with their solutions, and interactive tests to check where you stand."},
        {"exams.duration", "المدة: {d}", "Durée : {d}", "Duration: {d}"},
        {"exams.segment.devoirs", "الفروض", "Devoirs", "Tests"},
        {"exams.segment.compositions", "الاختبارات", "Compositions", "Exams"},
        {"exams.segment.interactive", "تفاعلية", "Interactifs", "Interactive"},
        {"exams.pdf.empty_title", "لا توجد فروض بعد", "Pas encore de devoirs", "No tests yet"},
        {"exams.pdf.empty_message", "ستظهر مواضيع الفروض هنا فور نشرها.", "Les sujets de devoirs apparaîtront ici dès leur publication.", "Test papers will appear here as soon as they are published."},
        {"exams.compositions.empty_title", "لا توجد اختبارات بعد", "Pas encore de compositions", "No exams yet"},
        {"exams.compositions.empty_message", "ستظهر مواضيع الاختبارات والبكالوريا هنا فور نشرها.", "Les sujets de compositions et du bac apparaîtront ici dès leur publication.", "Exam and baccalaureate papers will appear here as soon as they are published."},
        {"exams.interactive.empty_title", "لا توجد اختبارات تفاعلية بعد", "Pas encore de tests interactifs", "No interactive tests yet"},
        {"exams.interactive.empty_message", "ستظهر الاختبارات التفاعلية لسنتك هنا فور نشرها.", "Les tests interactifs de ton année apparaîtront ici dès leur publication.", "Interactive tests for your year will appear here as soon as they are published."},
        {"exams.quiz.meta_timed", "{questions} • {duration}", "{questions} • {duration}", "{questions} • {duration}"},
        {"exams.quiz.best", "أفضل نتيجة — {verdict}", "Meilleur score — {verdict}", "Best score — {verdict}"},
        {"exams.series.title", "سلسلة مواضيع", "Série de sujets", "Paper series"},
        {"exams.series.subtitle", "مجموعة فروض في ملف واحد", "Plusieurs devoirs réunis dans un dossier", "Several tests in one folder"},
        {"exams.series.subtitle_compositions", "مجموعة اختبارات في ملف واحد", "Plusieurs compositions réunies dans un dossier", "Several exams in one folder"},
        {"exams.series.empty_title", "هذه السلسلة فارغة", "Cette série est vide", "This series is empty"},
        {"exams.series.empty_message", "لا توجد مواضيع في هذه السلسلة حاليا.", "Il n'y a aucun sujet dans cette série pour le moment.", "There are no papers in this series for now."},
        {"exams.actions.open", "فتح الموضوع", "Ouvrir le sujet", "Open the paper"},
        {"exams.actions.download", "تنزيل للاستعمال دون اتصال", "Télécharger pour l'avoir hors ligne", "Download for offline use"},
        {"exams.actions.downloading", "جارٍ تنزيل الموضوع…", "Téléchargement du sujet…", "Downloading the paper…"},
        {"exams.actions.downloaded", "محفوظ على الجهاز", "Enregistré sur l'appareil", "Saved on this device"},
        {"exams.actions.solution", "عرض الحل", "Voir le corrigé", "See the solution"},
        {"exams.download.done", "تم حفظ «{title}» للاستعمال دون اتصال", "« {title} » est disponible hors ligne", "“{title}” is saved for offline use"},
        {"exams.download_all.action", "تنزيل كل المواضيع ({n})", "Tout télécharger ({n})", "Download all ({n})"},
        {"exams.download_all.running", "جارٍ التنزيل: {done} من {total}", "Téléchargement : {done} sur {total}", "Downloading {done} of {total}"},
        {"exams.download_all.saved", "كل المواضيع محفوظة للاستعمال دون اتصال", "Tous les sujets sont disponibles hors ligne", "Every paper is saved for offline use"},
        {"exams.download_all.done", "تم تنزيل كل المواضيع", "Tous les sujets sont téléchargés", "All papers are downloaded"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
