/*
 * Pins how Arabic answers are made comparable and then matched. Normalising folds letter variants,
 * marks, digits and punctuation. Tokens are cut from the normalised text, and the matchers compare
 * token by token, with an optional allowance for the article and for typos. Lengths and edits are
 * counted in code points, so characters outside the BMP count once.
 */
#include "core/json/json.h"
#include "core/text/arabic_normalize.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orva::core;

namespace {
using orva::test::u;
} // namespace

TEST(NormalizeArabic, FoldsLettersMarksDigitsAndPunctuation) {
    // Position decides what happens to punctuation. A comma directly between digits becomes a
    // decimal point ("3,5"), but one followed by a space stays ("3, 5"). Marks at the end are
    // trimmed, while leading dots stay, so ".5" keeps its value. The Arabic thousands separator is
    // dropped, which turns the grouped number into 1234.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u(u"  أَحْمَدُ  "), u(u"احمد")},
        {u(u"مدرسة"), u(u"مدرسه")},
        {u(u"إلى"), u(u"الي")},
        {u(u"آمن ٱلكتاب"), u(u"امن الكتاب")},
        {u(u"\uFEFB"), u(u"لا")},
        {u(u"کتاب ی"), u(u"كتاب ي")},
        {u(u"ABC Déjà"), u(u"abc déjà")},
        {u(u"ؤ ئ"), u(u"ؤ ئ")}, // hamza on waw and on yaa stay
        {u(u"١٢٫٥ ٪"), u(u"12.5 %")},
        {u(u"١٬٢٣٤"), u(u"1234")},
        {u(u"۱۲۳"), u(u"123")},
        {u(u"٣،٥"), u(u"3.5")},
        {u(u"3,5"), u(u"3.5")},
        {u(u"3, 5"), u(u"3, 5")},
        {u(u"لماذا؟ نعم؛ لا"), u(u"لماذا? نعم; لا")},
        {u(u"«مرحبا»!"), u(u"مرحبا")},
        {u(u"...ثم"), u(u"...ثم")},
        {u(u".5"), u(u".5")},
        {u(u"ثم..."), u(u"ثم")},
        {u(u"\u201Cنص\u201D، "), u(u"نص")},
        {u(u"a\u00A0\u2003\t\n b"), u(u"a b")},
        {u(u"ك\u0640\u0640تاب\u200F"), u(u"كتاب")},
        {u(u"\u200B\u200E"), u(u"")},
        {u(u""), u(u"")},
        // A code point outside the BMP passes through whole.
        {u(u"A\U0001D400B"), u(u"a\U0001D400b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeArabic(c.in), c.out) << c.in.toStdString();
}

TEST(NormalizeArabic, NonTextJsonGivesEmpty) {
    // A number is not converted to its digits: JSON other than a string has no text to compare.
    EXPECT_EQ(normalizeArabic(orva::Json(5)), QString());
    EXPECT_EQ(normalizeArabic(orva::Json()), QString());
    EXPECT_EQ(normalizeArabic(orva::Json("  إلى ")), u(u"الي"));
}

TEST(ArabicTokens, SplitsAtSeparators) {
    // The text is normalised first, hence the folded letters and the lower-case "j". The decimal
    // point is a separator here, so 3.5 becomes two tokens.
    EXPECT_EQ(arabicTokens(u(u"الطاقة، الحركية – (3.5 J)")),
              (QStringList{u(u"الطاقه"), u(u"الحركيه"), u(u"3"), u(u"5"), u(u"j")}));
    EXPECT_EQ(arabicTokens(u(u"«»!؟")), QStringList());
    EXPECT_EQ(arabicTokens(u(u"a\U0001D400b-c")), (QStringList{u(u"a\U0001D400b"), u(u"c")}));
}

// The arguments after the answer are the accepted texts, whether the article may be ignored, and
// the number of edits allowed per token.
TEST(TokenMatching, TyposAndArticle) {
    // One typo against a 7-code-point reference; none against a 3-code-point one.
    EXPECT_TRUE(textMatchesAny(u(u"الكترونن"), {u(u"الكترون")}, false, 1));
    EXPECT_FALSE(textMatchesAny(u(u"الكترونن"), {u(u"الكترون")}, false, 0));
    EXPECT_FALSE(textMatchesAny(u(u"ماءء"), {u(u"ماء")}, false, 1));
    // Two surplus letters are two edits, one more than allowed here; the next line allows both.
    EXPECT_FALSE(textMatchesAny(u(u"الكتروننن"), {u(u"الكترون")}, false, 1));
    EXPECT_TRUE(textMatchesAny(u(u"الكتروننن"), {u(u"الكترون")}, false, 2));

    EXPECT_TRUE(textMatchesAny(u(u"الطاقة"), {u(u"طاقة")}, true, 0));
    EXPECT_FALSE(textMatchesAny(u(u"الطاقة"), {u(u"طاقة")}, false, 0));
    // A three-letter word is not an article plus a word.
    EXPECT_FALSE(tokensEqual(u(u"الم"), u(u"م"), true, 0));
    // Stripping also feeds the typo check: "الالكترونن" -> "الكترونن" is one off "الكترون".
    EXPECT_TRUE(tokensEqual(u(u"الالكترونن"), u(u"الكترون"), true, 1));
}

TEST(TokenMatching, SurrogatePairsCountOnce) {
    // Five code points (one astral): long enough for tolerance, one edit away.
    const QString ref = u(u"abcd\U0001F600");
    // The same text has six UTF-16 units. Counting those would shift the length from which typos
    // are tolerated.
    EXPECT_EQ(codePointCount(ref), 5);
    EXPECT_TRUE(tokensEqual(u(u"abcd\U0001F601"), ref, false, 1));
    EXPECT_EQ(editDistance(u(u"\U0001F600"), u(u"\U0001F601")), 1);
    // Four code points: exact only, although the UTF-16 length is 5.
    EXPECT_FALSE(tokensEqual(u(u"abc\U0001F601"), u(u"abc\U0001F600"), false, 1));
}

TEST(TokenMatching, TextMatchesAnyWordForWord) {
    // Both sides need the same number of words; the typo allowance cannot make up for a missing
    // one.
    EXPECT_FALSE(textMatchesAny(u(u"طاقة حركية"), {u(u"طاقة")}, false, 2));
    EXPECT_FALSE(textMatchesAny(u(u"طاقة"), {}, false, 0));
    // Punctuation alone leaves no tokens, and two empty token lists do not count as a match.
    EXPECT_FALSE(textMatchesAny(u(u"؟"), {u(u"؟")}, false, 0));
    // The reference without tokens and the wrong one are passed over, and the third decides.
    EXPECT_TRUE(
        textMatchesAny(u(u"طاقة  حركية!"), {u(u"..."), u(u"شغل"), u(u"طاقه حركيه")}, false, 0));
}

TEST(TokenMatching, ContainsTokenSeq) {
    const QStringList answer = arabicTokens(u(u"الطاقة الحركية تتناقص"));
    const QStringList keyword = arabicTokens(u(u"طاقة حركية"));
    // The article adds two letters, yet two allowed edits do not help: the first keyword token has
    // four code points, and references that short must match exactly.
    EXPECT_FALSE(containsTokenSeq(answer, keyword, false, 2));
    EXPECT_TRUE(containsTokenSeq(answer, keyword, true, 0));
    EXPECT_TRUE(containsTokenSeq(answer, keyword, true, 2));
    EXPECT_TRUE(containsTokenSeq(answer, arabicTokens(u(u"تتناقص")), false, 0));
    // An empty keyword is not contained in anything, so a keyword made of punctuation cannot
    // accept every answer.
    EXPECT_FALSE(containsTokenSeq(answer, {}, false, 0));
    EXPECT_FALSE(containsTokenSeq(keyword, answer, true, 2));
    // Contiguous only.
    EXPECT_FALSE(containsTokenSeq(answer, arabicTokens(u(u"الطاقه تتناقص")), false, 0));
}

// Nothing is coerced to a boolean, so a null or mistyped option leaves the article significant.
TEST(TokenMatching, IgnoreAlOptionOnlyForBooleanTrue) {
    EXPECT_TRUE(ignoreAlOption(orva::Json(true)));
    EXPECT_FALSE(ignoreAlOption(orva::Json(false)));
    EXPECT_FALSE(ignoreAlOption(orva::Json("true")));
    EXPECT_FALSE(ignoreAlOption(orva::Json(1)));
    EXPECT_FALSE(ignoreAlOption(orva::Json()));
}

TEST(EditDistance, Levenshtein) {
    // Two substitutions (k to s, e to i) and one insertion (g).
    EXPECT_EQ(editDistance(u"kitten", u"sitting"), 3);
    EXPECT_EQ(editDistance(u"", u"abc"), 3);
    EXPECT_EQ(editDistance(u"abc", u""), 3);
    // Deleting the f and appending an n is cheaper than substituting letter by letter.
    EXPECT_EQ(editDistance(u"flaw", u"lawn"), 2);
}
