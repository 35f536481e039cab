// Sets a parsed formula in a style and size, following TeX's rules with the font's MATH constants.
#pragma once

#include "ui/math/math_box.h"
#include "ui/math/math_node.h"

namespace orva::math {

class MathFont;

MathBox layoutMath(const MathList& formula, const MathLayoutOptions& options, const MathFont& font);

} // namespace orva::math
