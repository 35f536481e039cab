/*
 * Keeps one language code for the whole process and turns keys and counts into text in that
 * language. Setting the language reduces the input to a lower-case code, which the lookups then
 * hand to AppStrings along with the key. Counts take two routes: Arabic goes to ArabicCount, other
 * languages choose between a singular and a plural key. Text is resolved at the moment of the
 * call, so a string fetched before a language change keeps its old wording until it is asked for
 * again.
 */
#include "l10n/tr.h"

#include "core/format/arabic.h"

namespace orva::l10n {

namespace {

// Returns a reference so that setLanguage can write through the same accessor the readers use. No
// lock guards the value, so a write must not overlap a read on another thread.
QString& currentLanguage() {
    // Created on first use, so code that runs during static initialisation already finds "ar"
    // here.
    static QString language = QStringLiteral("ar");
    return language;
}

} // namespace

// Returns its own string rather than a reference, which lets ScopedLanguage hold the old code
// while the shared value is overwritten.
QString Tr::language() {
    return currentLanguage();
}

// Cuts at the first underscore, or at the first hyphen when there is no underscore, and
// lower-cases what is left: "fr_DZ" becomes "fr" and "AR-dz" becomes "ar". The code is not checked
// against the supported languages, and an empty input is stored as an empty code.
void Tr::setLanguage(QStringView code) {
    qsizetype cut = code.indexOf(u'_');
    if (cut < 0)
        cut = code.indexOf(u'-');
    // A separate string is built before the assignment, so the input may even be a view of the
    // current language itself.
    currentLanguage() = (cut < 0 ? code : code.left(cut)).toString().toLower();
}

// An exact comparison is enough because setLanguage has already removed the region and the
// capitals.
bool Tr::isArabicUi() {
    return currentLanguage() == u"ar";
}

// Reads the language anew on each call, unlike the function from translator(), which keeps the one
// it was made with.
QString Tr::tr(QStringView key, const TrArgs& params) {
    return AppStrings::resolve(currentLanguage(), key, params);
}

// Pass the result to the trCount overload that takes a language when a count goes inside the text
// of this key, so that both come out in the same language even if the interface is in another.
QString Tr::languageOf(QStringView key) {
    return AppStrings::languageOf(currentLanguage(), key);
}

// Follows the interface language; use the other overload for a count placed in a text that may
// have fallen back to Arabic.
QString Tr::trCount(QStringView noun, qint64 n) {
    return trCount(currentLanguage(), noun, n);
}

// The noun is a fragment of a key, not a word to display. The language must already be a bare
// lower-case code, since it is compared as given: "fr_DZ" would miss the French rule.
QString Tr::trCount(QStringView language, QStringView noun, qint64 n) {
    if (language == u"ar")
        return core::ArabicCount::of(noun, n);
    // French uses the singular for -1, 0 and 1, the other languages here only for exactly 1. With
    // n = 0, French therefore takes the ".one" key and English the ".other" key.
    const bool one = language == u"fr" ? (n >= -1 && n <= 1) : n == 1;
    // With the noun "lesson" and n = 3 in English, the key becomes "count.lesson.other" and 3 is
    // passed as {n}. A new noun needs both the ".one" and the ".other" row.
    QString key = QStringLiteral("count.");
    key.append(noun).append(one ? QStringView(u".one") : QStringView(u".other"));
    return AppStrings::resolve(language, key, {{QStringLiteral("n"), n}});
}

// The language is copied into the closure, so the returned function keeps translating into it
// after a later setLanguage and does not depend on the shared value. Ask for a new translator
// after a language change.
Translate Tr::translator() {
    return [language = currentLanguage()](QStringView key, const TrArgs& params) {
        return AppStrings::resolve(language, key, params);
    };
}

// Very small counts are judged on the whole number and the rest on its last two digits; the sign
// is ignored, so -3 gives "few" like 3.
QString arabicPluralCategory(qint64 n) {
    // The negation is done in unsigned arithmetic because the lowest qint64 has no positive
    // counterpart and negating it as signed would overflow.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    // The last two digits decide the larger categories: 103 leaves 3 and gives "few", 111 leaves
    // 11 and gives "many".
    const quint64 r = magnitude % 100;
    // This test and the next two use the full magnitude, not the remainder; otherwise 100, 101 and
    // 102 would be taken for zero, one and two.
    if (magnitude == 0)
        return QStringLiteral("zero");
    if (magnitude == 1)
        return QStringLiteral("one");
    if (magnitude == 2)
        return QStringLiteral("two");
    if (r >= 3 && r <= 10)
        return QStringLiteral("few");
    // The remainder is at most 99, so this covers 11 to 99, and likewise 111 to 199.
    if (r >= 11)
        return QStringLiteral("many");
    // Reached only from 100 upwards with a remainder of 0, 1 or 2, such as 100, 201 or 302.
    return QStringLiteral("other");
}

} // namespace orva::l10n
