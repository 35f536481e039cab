// Texts of quiz (Arabic only for now).
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Provides the Arabic texts of the question player, its answer inputs, number keypad and feedback.
// Texts are matched to languages by position, so a third string in a row would be French and a
// fourth English; English can't be added without putting something in the French place. Slots in
// braces must survive translation: "quiz.input.gap_value" needs both {n} and {value}, so gap 2
// holding "x" reads as the word for gap, then "2: x". Some keys share the same Arabic word, such
// as "quiz.input.left_title_default" and "quiz.input.items_pool"; keep them apart, since another
// language may need different words. Input and feedback rows are interleaved, so go by the key
// prefix, not the position.
std::span<const StringEntry> quizStrings() {
    // A row with only its Arabic text has no French or English text: the lookup falls back to
    // Arabic, which is what the question views show in every language.
    // clang-format off
    static constexpr StringEntry rows[] = {
        {"quiz.player.unsupported", "هذا النوع من الأسئلة يتطلب تحديث التطبيق."},
        {"quiz.player.close", "إغلاق"},
        {"quiz.feedback.correct_answer", "الإجابة الصحيحة"},
        {"quiz.feedback.wrong", "إجابة خاطئة"},
        {"quiz.feedback.correct_order", "الترتيب الصحيح"},
        {"quiz.input.option_label", "الخيار {letter}"},
        {"quiz.input.image_label", "الصورة {letter}"},
        {"quiz.input.true_default", "صحيح"},
        {"quiz.input.false_default", "خطأ"},
        {"quiz.input.zoom", "تكبير الصورة"},
        {"quiz.input.move_up", "تحريك إلى الأعلى"},
        {"quiz.input.move_down", "تحريك إلى الأسفل"},
        {"quiz.input.drag_handle", "اسحب لتغيير الترتيب"},
        {"quiz.input.start_label_default", "البداية"},
        {"quiz.input.end_label_default", "النهاية"},
        {"quiz.feedback.parse_error", "صيغة العدد غير صحيحة"},
        {"quiz.feedback.tolerance", "السماح: {tol}"},
        {"quiz.feedback.unit_wrong", "القيمة صحيحة لكن الوحدة غير مقبولة"},
        {"quiz.feedback.sig_figs", "عدد الأرقام المعنوية غير مناسب"},
        {"quiz.feedback.your_answer", "إجابتك"},
        {"quiz.feedback.unanswered", "لم تُجب عن هذا السؤال"},
        {"quiz.feedback.model_answer", "الإجابة النموذجية"},
        {"quiz.feedback.keywords_hit", "الكلمات المفتاحية التي ذكرتها"},
        {"quiz.feedback.keywords_missed", "الكلمات المفتاحية التي فاتتك"},
        {"quiz.input.value", "أدخل القيمة"},
        {"quiz.input.unit", "الوحدة"},
        {"quiz.input.answer_placeholder", "اكتب إجابتك…"},
        {"quiz.input.slider_no_value", "لم تُحدَّد قيمة"},
        {"quiz.input.slider_untouched", "حرّك المؤشر لاختيار قيمة"},
        {"quiz.input.decrease", "إنقاص"},
        {"quiz.input.increase", "زيادة"},
        {"quiz.keypad.backspace", "حذف"},
        {"quiz.keypad.sign", "تغيير الإشارة"},
        {"quiz.keypad.exponent", "قوة العشرة"},
        {"quiz.keypad.point", "فاصلة عشرية"},
        {"quiz.keypad.done", "تم"},
        {"quiz.input.left_title_default", "العناصر"},
        {"quiz.input.right_title_default", "ما يناسبها"},
        {"quiz.input.choose", "اختر…"},
        {"quiz.input.not_chosen", "لم يُختر بعد"},
        {"quiz.input.slot", "{item}: {value}"},
        {"quiz.input.link_to", "اربط بـ {item}"},
        {"quiz.input.pick_target", "اختر العنصر المناسب له"},
        {"quiz.input.choose_for", "اختر ما يناسب: {item}"},
        {"quiz.input.used_with", "مستعمل مع: {item}"},
        {"quiz.input.clear_choice", "إزالة الاختيار"},
        {"quiz.feedback.correct_match", "الصحيح: {item}"},
        {"quiz.input.items_pool", "العناصر"},
        {"quiz.input.pick_place", "اختر المكان المناسب"},
        {"quiz.input.place_in", "ضع في {category}"},
        {"quiz.input.return_to_pool", "اضغط لإعادته إلى العناصر"},
        {"quiz.feedback.belongs_to", "مكانها: {category}"},
        {"quiz.input.gap_word", "فراغ"},
        {"quiz.input.gap", "الفراغ {n}"},
        {"quiz.input.gap_value", "الفراغ {n}: {value}"},
        {"quiz.input.empty_gap", "فارغ"},
        {"quiz.input.word_placed", "تم وضع الكلمة"},
        {"quiz.feedback.also_accepted", "مقبول أيضًا"},
        {"quiz.feedback.correct_answers", "الإجابات الصحيحة"},
        {"quiz.input.hotspot_help", "اضغط على الموضع المطلوب في الصورة — كبّر بإصبعين للدقة"},
        {"quiz.input.undo", "تراجع"},
        {"quiz.input.clear_all", "مسح الكل"},
        {"quiz.input.marker_placed", "تم وضع العلامة {n}"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
