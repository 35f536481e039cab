#pragma once
// Colour comparisons for painted pixels, which antialiasing and blending move a little.

#include <QColor>

#include <cstdlib>

namespace orva::test {

// Red, green and blue each within `tolerance`.
inline bool nearRgb(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// nearRgb, and the alpha too.
inline bool nearRgba(const QColor& a, const QColor& b, int tolerance) {
    return nearRgb(a, b, tolerance) && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace orva::test
