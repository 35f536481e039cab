#pragma once
// One comparable form for text typed in Arabic, French or English (diacritics, letter
// variants, Arabic-Indic digits and punctuation folded), its words, and word matching with an
// optional tolerance for typing mistakes. Lengths are counted in code points throughout.

#include "core/json/json_fwd.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orva::core {

QString normalizeArabic(QStringView value);
// Anything but a JSON text gives "".
QString normalizeArabic(const Json& value);
// A QString would convert to either of the above.
inline QString normalizeArabic(const QString& value) {
    return normalizeArabic(QStringView(value));
}

// The words of the normalised text, in order, none empty.
QStringList arabicTokens(QStringView text);

// Whether the text matches one of the candidates word for word.
bool textMatchesAny(QStringView text, const QStringList& candidates, bool ignoreAl, int maxTypos);

// Whether `tokens` holds the tokens of `needle` as a contiguous run.
bool containsTokenSeq(const QStringList& tokens, const QStringList& needle, bool ignoreAl,
                      int maxTypos);

// Whether a token of the pupil's text equals a token of the reference text.
bool tokensEqual(QStringView pupil, QStringView reference, bool ignoreAl, int maxTypos);

// True only for the JSON boolean true.
bool ignoreAlOption(const Json& value);

// Code points of a UTF-16 text (a surrogate pair counts once).
qsizetype codePointCount(QStringView text);

// Levenshtein distance over code points.
int editDistance(QStringView a, QStringView b);

} // namespace orva::core
