/*
 * Chooses Arabic wording by number. ArabicCount::of finds the noun's row in a fixed table and
 * picks one of its six forms, writing the number in front except for 0, 1 and 2. Answer letters
 * and ordinals come from tables of ten entries, and a value outside their range gives plain digits
 * instead.
 */
#include "core/format/arabic.h"

namespace orva::core {

namespace {

// The six forms: 0, 1, 2 (without a number), the plural of 3..10, the accusative singular of
// 11..99 and the genitive singular after whole hundreds.
struct CountedNoun {
    const char16_t* noun;
    // The order is fixed: of() uses n itself as the index for 0, 1 and 2, and picks 3, 4 or 5 by
    // the rule for larger numbers.
    const char16_t* forms[6];
};

// clang-format off
constexpr CountedNoun kNouns[] = {
    {u"lessons", {u"لا توجد دروس", u"درس واحد", u"درسان", u"دروس", u"درسًا", u"درس"}},
    {u"units", {u"لا توجد وحدات", u"وحدة واحدة", u"وحدتان", u"وحدات", u"وحدة", u"وحدة"}},
    {u"minutes", {u"أقل من دقيقة", u"دقيقة واحدة", u"دقيقتان", u"دقائق", u"دقيقة", u"دقيقة"}},
    {u"hours", {u"أقل من ساعة", u"ساعة واحدة", u"ساعتان", u"ساعات", u"ساعة", u"ساعة"}},
    {u"questions", {u"لا توجد أسئلة", u"سؤال واحد", u"سؤالان", u"أسئلة", u"سؤالًا", u"سؤال"}},
    {u"exercises", {u"لا توجد تمارين", u"تمرين واحد", u"تمرينان", u"تمارين", u"تمرينًا", u"تمرين"}},
    {u"exams", {u"لا توجد اختبارات", u"اختبار واحد", u"اختباران", u"اختبارات", u"اختبارًا", u"اختبار"}},
    {u"tests", {u"لا توجد فروض", u"فرض واحد", u"فرضان", u"فروض", u"فرضًا", u"فرض"}},
    {u"papers", {u"لا توجد مواضيع", u"موضوع واحد", u"موضوعان", u"مواضيع", u"موضوعًا", u"موضوع"}},
    {u"series", {u"لا توجد سلاسل", u"سلسلة واحدة", u"سلسلتان", u"سلاسل", u"سلسلة", u"سلسلة"}},
    {u"summaries", {u"لا توجد ملخصات", u"ملخص واحد", u"ملخصان", u"ملخصات", u"ملخصًا", u"ملخص"}},
    {u"experiments", {u"لا توجد تجارب", u"تجربة واحدة", u"تجربتان", u"تجارب", u"تجربة", u"تجربة"}},
    {u"cards", {u"لا توجد بطاقات", u"بطاقة واحدة", u"بطاقتان", u"بطاقات", u"بطاقة", u"بطاقة"}},
    {u"days", {u"0 أيام", u"يوم واحد", u"يومان", u"أيام", u"يومًا", u"يوم"}},
    {u"attempts", {u"لا توجد محاولات", u"محاولة واحدة", u"محاولتان", u"محاولات", u"محاولة", u"محاولة"}},
    {u"notifications", {u"لا توجد إشعارات", u"إشعار واحد", u"إشعاران", u"إشعارات", u"إشعارًا", u"إشعار"}},
    {u"points", {u"بلا نقاط", u"نقطة واحدة", u"نقطتان", u"نقاط", u"نقطة", u"نقطة"}},
    {u"subjects", {u"لا توجد مواد", u"مادة واحدة", u"مادتان", u"مواد", u"مادة", u"مادة"}},
    {u"sessions", {u"لا توجد حصص", u"حصة واحدة", u"حصتان", u"حصص", u"حصة", u"حصة"}},
};

// choiceLetter checks its index against 9 and word() checks n against 10, so this table and the
// two ordinal tables below must keep ten entries each.
constexpr const char16_t* kLetters[] = {u"أ", u"ب", u"ج", u"د", u"هـ", u"و", u"ز", u"ح", u"ط", u"ي"};
constexpr const char16_t* kFeminine[] = {u"الأولى", u"الثانية", u"الثالثة", u"الرابعة", u"الخامسة",
                                         u"السادسة", u"السابعة", u"الثامنة", u"التاسعة", u"العاشرة"};
constexpr const char16_t* kMasculine[] = {u"الأول", u"الثاني", u"الثالث", u"الرابع", u"الخامس",
                                          u"السادس", u"السابع", u"الثامن", u"التاسع", u"العاشر"};
// clang-format on

const CountedNoun* findNoun(QStringView noun) {
    // The two aliases are replaced before the search, so they share a row and need no entry of
    // their own.
    if (noun == u"compositions")
        noun = u"exams";
    else if (noun == u"flashcards")
        noun = u"cards";
    for (const CountedNoun& entry : kNouns) {
        // Wrapping the key in a QStringView compares the characters; comparing the bare pointers
        // would not.
        if (noun == QStringView(entry.noun))
            return &entry;
    }
    return nullptr;
}

QString word(const char16_t* const* table, qint64 n) {
    // The tables start at index 0 while ordinals start at 1: n = 1 reads table[0] and n = 10 reads
    // table[9].
    if (n >= 1 && n <= 10)
        return QString::fromUtf16(table[n - 1]);
    return QString::number(n);
}

} // namespace

QString ArabicCount::of(QStringView noun, qint64 n) {
    const CountedNoun* entry = findNoun(noun);
    if (!entry)
        return QString::number(n);
    // These forms are complete phrases that already express the amount, so no digits are added.
    if (n >= 0 && n <= 2)
        return QString::fromUtf16(entry->forms[n]);
    // Negating as unsigned is well defined even for the smallest qint64, whose magnitude does not
    // fit in a qint64. The sign is kept in the printed number.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    // The last two digits choose the form, so large numbers follow the small ones: 5 and 105 both
    // give r = 5 and take the plural.
    const quint64 r = magnitude % 100;
    const char16_t* form;
    // 11 and 111 both have r = 11 and take forms[4]; 100, 101 and 202 have r of 0, 1 and 2 and
    // take forms[5]. The magnitude test matters for -1 and -2, which get past the early return and
    // take forms[4].
    if (r >= 3 && r <= 10)
        form = entry->forms[3];
    else if (magnitude < 100 || r > 2)
        form = entry->forms[4];
    else
        form = entry->forms[5];
    return QString::number(n) + u' ' + QString::fromUtf16(form);
}

QString ArabicCount::choiceLetter(qint64 index) {
    if (index >= 0 && index <= 9)
        return QString::fromUtf16(kLetters[index]);
    // Past the tenth letter the option is shown by its position counted from 1: index 10 gives
    // "11".
    return QString::number(index + 1);
}

QString ArabicOrdinal::feminineWord(qint64 n) {
    return word(kFeminine, n);
}

QString ArabicOrdinal::masculineWord(qint64 n) {
    return word(kMasculine, n);
}

} // namespace orva::core
