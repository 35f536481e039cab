// A formula as a screen reader speaks it: plain Unicode text with the symbols it shows, never
// the TeX it was written in.
#pragma once

#include "ui/math/math_node.h"

#include <QString>

namespace orva::math {

// "k = 0{,}012\,\mathrm{s^{-1}}" reads "k = 0,012 s⁻¹": spaced relations and operators, digit
// and sign scripts as script characters (else "^" and "_"), fractions with a slash, roots with
// the radical sign. A formula outside the subset reads as its source without commands.
QString readFormula(const QString& tex);
QString readMathList(const MathList& list);

} // namespace orva::math
