// A formula as a screen reader speaks it: plain Unicode text with the symbols it shows, never
// the TeX it was written in.
#pragma once

#include "ui/math/math_node.h"

#include <QString>

namespace orva::math {

// How a script with no script characters is said, in the interface's language: "x_{max}"
// reads "x sub max", "e^{-kt}" "e to the power (−kt)".
struct ScriptWords {
    QString sub = QStringLiteral("sub");
    QString sup = QStringLiteral("to the power");
};

// "k = 0{,}012\,\mathrm{s^{-1}}" reads "k = 0,012 s⁻¹": spaced relations and operators, digit
// and sign scripts as script characters (else the words), fractions with a slash, roots with
// the radical sign. A formula outside the subset reads as its source without commands.
QString readFormula(const QString& tex, const ScriptWords& words = {});
// One script of plain text as said after its base: script characters where each has one
// ("2" -> "₂"), else the word and the text ("C" -> " sub C").
QString readScript(const QString& text, bool sup, const ScriptWords& words = {});
QString readMathList(const MathList& list, const ScriptWords& words = {});

} // namespace orva::math
