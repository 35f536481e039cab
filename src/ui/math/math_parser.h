// Parses the TeX subset into a node list. Only the commands of the tables exist: nothing is
// read from files and no macros are defined or expanded.
#pragma once

#include "ui/math/math_error.h"
#include "ui/math/math_node.h"

#include <variant>

namespace orva::math {

inline constexpr int kMaxSourceLength = 4000; // UTF-16 units
inline constexpr int kMaxNesting = 40; // groups, arguments and environments inside each other

using MathParseResult = std::variant<MathList, MathError>;

// Never throws: a source outside the subset or the bounds gives an error with its position.
MathParseResult parseMath(const QString& tex);

} // namespace orva::math
