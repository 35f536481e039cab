/*
 * Folds text to a comparable form, cuts it into words and compares words exactly or within an edit
 * distance. normalizeArabic maps characters into a buffer, then trims and collapses spaces in that
 * same buffer; arabicTokens splits its result at separators. The matchers walk word lists and
 * leave each pair to tokensEqual, which tries the forms with and without the article before it
 * counts typos. Nothing is shared between calls.
 */
#include "core/text/arabic_normalize.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <QVarLengthArray>

#include <algorithm>

namespace orva::core {

namespace {

constexpr char16_t kLam = 0x0644;
constexpr char16_t kAlef = 0x0627;

bool inRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// Invisible marks, tatweel, harakat and the Arabic thousands separator.
bool isRemoved(char32_t c) {
    // Quick way out for ASCII and the other low code points, none of which is removed.
    if (c < 0x00AD)
        return false;
    return c == 0x00AD || inRange(c, 0x0610, 0x061A) || c == 0x061C || c == 0x0640 ||
           inRange(c, 0x064B, 0x065F) || c == 0x066C || c == 0x0670 || inRange(c, 0x06D6, 0x06DC) ||
           inRange(c, 0x06DF, 0x06E4) || c == 0x06E7 || c == 0x06E8 || inRange(c, 0x06EA, 0x06ED) ||
           c == 0x180E || inRange(c, 0x200B, 0x200F) || inRange(c, 0x202A, 0x202E) ||
           inRange(c, 0x2060, 0x2064) || inRange(c, 0x2066, 0x2069) || c == 0xFEFF;
}

bool isWhite(char32_t c) {
    return inRange(c, 0x0009, 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
           inRange(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The one-to-one mappings; 0 when the code point stays as it is.
char32_t mapped(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : 0;
    // Alef with madda, hamza or wasla becomes bare alef, teh marbuta becomes heh, alef maksura and
    // Farsi yeh become yeh, and keheh becomes kaf, so common spelling variants compare equal.
    switch (c) {
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0671:
        return kAlef;
    case 0x0629:
        return 0x0647;
    case 0x0649:
    case 0x06CC:
        return 0x064A;
    case 0x06A9:
        return 0x0643;
    case 0x060C:
        return ',';
    case 0x061B:
        return ';';
    case 0x061F:
        return '?';
    case 0x066A:
        return '%';
    case 0x066B:
        return '.';
    case 0x066D:
        return '*';
    default:
        break;
    }
    // Both Arabic-Indic digit sets become ASCII digits; 0x0663 is 3 past the start of its block
    // and gives '3'.
    if (inRange(c, 0x0660, 0x0669))
        return '0' + (c - 0x0660);
    if (inRange(c, 0x06F0, 0x06F9))
        return '0' + (c - 0x06F0);
    return 0;
}

// Full stop and comma are missing here on purpose of the split with isTrailPunct: ".5" keeps its
// point, while "5." loses it.
bool isLeadPunct(char16_t c) {
    switch (c) {
    case ';':
    case ':':
    case '!':
    case '?':
    case '"':
    case '\'':
    case '`':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case 0x00AB:
    case 0x00BB:
    case 0x2039:
    case 0x203A:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2018:
    case 0x2019:
    case 0x2026:
        return true;
    default:
        return false;
    }
}

bool isTrailPunct(char16_t c) {
    return c == '.' || c == ',' || isLeadPunct(c);
}

bool isAsciiDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

// Applied to normalised text, where other white space is already a plain space. The first range
// includes the full stop, so "3.5" splits into "3" and "5".
bool isSeparator(char16_t c) {
    return inRange(c, 0x20, 0x2F) || inRange(c, 0x3A, 0x40) || inRange(c, 0x5B, 0x60) ||
           inRange(c, 0x7B, 0x7E) || c == 0x00AB || c == 0x00BB || c == 0x2013 || c == 0x2014 ||
           c == 0x2018 || c == 0x2019 || inRange(c, 0x201C, 0x201E) || c == 0x2026 || c == 0x2039 ||
           c == 0x203A;
}

// The per-character mapping into `d` (room for twice the input: a ligature is the only
// expansion), then "," between two ASCII digits becomes ".". Returns the length.
qsizetype mapCharacters(QStringView value, char16_t* d) {
    qsizetype w = 0;
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = value[i].unicode();
        // ASCII is settled here without the range checks below; tabs and line breaks turn into
        // spaces.
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                d[w++] = c + 0x20;
            else
                d[w++] = (c >= 0x09 && c <= 0x0D) ? u' ' : c;
            continue;
        }
        // A valid pair is copied whole. A lone surrogate falls through and is kept as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < n && value[i + 1].isLowSurrogate()) {
            d[w++] = c; // astral code points are never mapped
            d[w++] = value[++i].unicode();
            continue;
        }
        if (isRemoved(c))
            continue;
        if (isWhite(c)) {
            d[w++] = u' ';
        } else if (inRange(c, 0xFEF5, 0xFEFC)) {
            d[w++] = kLam;
            d[w++] = kAlef;
        } else if (const char32_t m = mapped(c)) {
            d[w++] = char16_t(m);
        } else {
            d[w++] = c;
        }
    }
    // A second pass, because the neighbours must already be ASCII: Arabic digits around an Arabic
    // comma first become "3,5" and then "3.5". A comma beside a space or a letter stays.
    for (qsizetype i = 1; i + 1 < w; ++i) {
        if (d[i] == u',' && isAsciiDigit(d[i - 1]) && isAsciiDigit(d[i + 1]))
            d[i] = u'.';
    }
    return w;
}

template <typename Fn> void forEachCodePoint(QStringView s, Fn&& fn) {
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
            fn(QChar::surrogateToUcs4(c, s[i + 1].unicode()));
            ++i;
        } else {
            fn(char32_t(c));
        }
    }
}

using CodePoints = QVarLengthArray<char32_t, 64>;

CodePoints codePointsOf(QStringView s) {
    CodePoints out;
    forEachCodePoint(s, [&](char32_t c) { out.append(c); });
    return out;
}

int levenshtein(const CodePoints& x, const CodePoints& y) {
    if (x.isEmpty())
        return int(y.size());
    if (y.isEmpty())
        return int(x.size());
    // Two rows are enough, since each cell needs only its left, upper and upper-left neighbours.
    // prev[j] is the distance between the first i - 1 code points of x and the first j of y.
    QVarLengthArray<int, 64> prev(y.size() + 1), cur(y.size() + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        prev[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
            // The cheapest of dropping a code point of x, inserting one of y, or pairing the two
            // at cost 0 or 1.
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
        }
        // The finished row moves to prev, which is why the result is read from there; the old
        // values left in cur are overwritten in the next round.
        std::swap(prev, cur);
    }
    return prev[y.size()];
}

// The token without a leading article "ال" when it has at least 4 code points.
QStringView alStripped(QStringView token) {
    // The cheap size test comes first; the code point count then covers surrogate pairs. At least
    // two code points remain after the article, so very short words are not cut down to one
    // letter.
    if (token.size() >= 4 && token[0] == QChar(kAlef) && token[1] == QChar(kLam) &&
        codePointCount(token) >= 4)
        return token.mid(2);
    return token;
}

// The caller must ensure that start + needle.size() does not exceed tokens.size(); no bounds are
// checked here.
bool tokenListsEqualAt(const QStringList& tokens, qsizetype start, const QStringList& needle,
                       bool ignoreAl, int maxTypos) {
    for (qsizetype k = 0; k < needle.size(); ++k) {
        if (!tokensEqual(tokens[start + k], needle[k], ignoreAl, maxTypos))
            return false;
    }
    return true;
}

} // namespace

qsizetype codePointCount(QStringView text) {
    // Starts from the UTF-16 length and takes one off for each valid pair; a lone surrogate counts
    // as one.
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

int editDistance(QStringView a, QStringView b) {
    return levenshtein(codePointsOf(a), codePointsOf(b));
}

QString normalizeArabic(QStringView value) {
    if (value.isEmpty())
        return {};
    // Twice the length covers the worst case, a text made only of ligatures. The uninitialised
    // rest is cut off by truncate.
    QString out(value.size() * 2, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const qsizetype length = mapCharacters(value, d);
    // Then in place: trim the lead and trail sets, collapse runs of spaces.
    qsizetype begin = 0;
    qsizetype end = length;
    // Spaces and punctuation are stripped together, so mixed runs such as "( " go at once. Text
    // made only of these leaves begin == end and gives "".
    while (begin < end && (d[begin] == u' ' || isLeadPunct(d[begin])))
        ++begin;
    while (end > begin && (d[end - 1] == u' ' || isTrailPunct(d[end - 1])))
        --end;
    qsizetype w = 0;
    for (qsizetype i = begin; i < end; ++i) {
        // Writing never overtakes reading, so d[i - 1] still holds the mapped character and only
        // the first space of a run is kept.
        if (d[i] == u' ' && i > begin && d[i - 1] == u' ')
            continue;
        d[w++] = d[i];
    }
    out.truncate(w);
    return out;
}

QString normalizeArabic(const Json& value) {
    if (!value.is_string())
        return {};
    return normalizeArabic(toQString(value.get_ref<const std::string&>()));
}

QStringList arabicTokens(QStringView text) {
    const QString n = normalizeArabic(text);
    QStringList tokens;
    qsizetype start = 0;
    // The extra step at i == n.size() closes the last word. Adjacent separators give i == start
    // and add nothing.
    for (qsizetype i = 0; i <= n.size(); ++i) {
        if (i == n.size() || isSeparator(n[i].unicode())) {
            if (i > start)
                tokens.append(n.mid(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

bool tokensEqual(QStringView pupil, QStringView reference, bool ignoreAl, int maxTypos) {
    QStringView first[2] = {pupil, pupil};
    QStringView second[2] = {reference, reference};
    const int sets = ignoreAl ? 2 : 1;
    if (ignoreAl) {
        // Slot 1 holds the form without the article, so an article on either side, on both or on
        // neither can match.
        first[1] = alStripped(pupil);
        second[1] = alStripped(reference);
    }
    for (int i = 0; i < sets; ++i) {
        for (int j = 0; j < sets; ++j) {
            if (first[i] == second[j])
                return true;
        }
    }
    if (maxTypos <= 0)
        return false;
    for (int j = 0; j < sets; ++j) {
        const CodePoints y = codePointsOf(second[j]);
        // The limit applies to the form being compared: "الكتاب" has 6 code points and may be
        // matched with typos, but its stripped form has 4 and may not.
        if (y.size() < 5)
            continue; // short reference words must match exactly
        for (int i = 0; i < sets; ++i) {
            const CodePoints x = codePointsOf(first[i]);
            if (std::abs(x.size() - y.size()) > maxTypos)
                continue; // the distance is at least the difference in length
            if (levenshtein(x, y) <= maxTypos)
                return true;
        }
    }
    return false;
}

bool textMatchesAny(QStringView text, const QStringList& candidates, bool ignoreAl, int maxTypos) {
    const QStringList tokens = arabicTokens(text);
    if (tokens.isEmpty())
        return false;
    for (const QString& candidate : candidates) {
        const QStringList reference = arabicTokens(candidate);
        // Word counts must agree, so the typo tolerance works inside each word and never makes up
        // for a missing or extra one.
        if (reference.isEmpty() || reference.size() != tokens.size())
            continue;
        if (tokenListsEqualAt(tokens, 0, reference, ignoreAl, maxTypos))
            return true;
    }
    return false;
}

bool containsTokenSeq(const QStringList& tokens, const QStringList& needle, bool ignoreAl,
                      int maxTypos) {
    // Both lists are compared as given, without normalising, so they should come from
    // arabicTokens. An empty needle matches nothing.
    if (needle.isEmpty() || needle.size() > tokens.size())
        return false;
    // Tries each start that leaves room for the needle: 5 tokens and a needle of 2 give starts 0
    // to 3.
    for (qsizetype s = 0; s + needle.size() <= tokens.size(); ++s) {
        if (tokenListsEqualAt(tokens, s, needle, ignoreAl, maxTypos))
            return true;
    }
    return false;
}

bool ignoreAlOption(const Json& value) {
    // The type test must come first, as get<bool>() throws on other JSON types.
    return value.is_boolean() && value.get<bool>();
}

} // namespace orva::core
