#pragma once
// Packing and mixing of 0xAARRGGBB colours for the renderer. Channels go in as doubles on the
// 0..255 scale and may leave it; packing clamps them.
#include <QtGlobal>

namespace orva::lab3d::LabColor {

// Each value ≤ 0 → 0, ≥ 255 → 255, else the nearest integer (halves away from zero).
quint32 argb(double a, double r, double g, double b);
// amount ≥ 0 moves red, green and blue towards white, < 0 towards black; alpha is kept.
quint32 shiftRgb(quint32 argb, double amount);
// Channel-wise linear blend, alpha included.
quint32 lerpArgb(quint32 from, quint32 to, double t);
quint32 withAlphaFactor(quint32 argb, double factor);

inline double alphaOf(quint32 c) {
    return double(c >> 24);
}
inline double redOf(quint32 c) {
    return double((c >> 16) & 0xffu);
}
inline double greenOf(quint32 c) {
    return double((c >> 8) & 0xffu);
}
inline double blueOf(quint32 c) {
    return double(c & 0xffu);
}

} // namespace orva::lab3d::LabColor
