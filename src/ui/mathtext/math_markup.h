#pragma once
// The small markup of service texts: TeX between single or double dollar signs, "\$" for a
// literal dollar sign and the numbered gap markers [[g1]] to [[g10]]. Pure functions.

#include "ui/math/math_reading.h"

#include <QList>
#include <QString>

class QRegularExpression;

namespace orva::ui {

struct MathRun {
    enum class Kind { text, math, gap };
    Kind kind = Kind::text;
    QString value; // the text with its dollars back, the trimmed TeX, or the gap id
    bool operator==(const MathRun&) const = default;
};

// Either a paragraph of runs or one display formula.
struct MathPiece {
    bool display = false;
    QString tex;         // display formulas
    QList<MathRun> runs; // paragraphs
    bool operator==(const MathPiece&) const = default;
};

namespace markup {

// Stands for "\$" while math is searched.
inline constexpr char16_t kDollarPlaceholder = 0;

// Compiled once, shared by the views and the two readings below.
const QRegularExpression& mathPattern();
const QRegularExpression& gapPattern();

QString protectDollars(QString text);
QString restoreDollars(QString text);

// The pieces a text shows as, top to bottom; an empty text has none.
QList<MathPiece> splitPieces(const QString& text);
bool hasMath(const QString& text);
// Formulas read as their TeX, gap markers as gapWord.
QString plainText(const QString& text, const QString& gapWord = QStringLiteral("\u2026"));
// The same with each formula read as a screen reader speaks it ("s⁻¹", not "s^{-1}").
QString spokenText(const QString& text, const QString& gapWord = QStringLiteral("\u2026"));
// One formula as a screen reader speaks it, its scripts in the interface's words.
QString spokenFormula(const QString& tex);
// Those words ("sub", "to the power") in the interface's language.
math::ScriptWords spokenScriptWords();

// How many times splitPieces ran, so that a test can see the plain path skip it.
int walkCount();

} // namespace markup
} // namespace orva::ui
