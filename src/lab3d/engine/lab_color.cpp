/*
 * Packs, shades and blends colours channel by channel in double precision. Each operation ends in
 * argb, which rounds and clamps.
 */
#include "lab3d/engine/lab_color.h"

namespace orva::lab3d::LabColor {

namespace {

// Rounds half away from zero without a library call; NaN counts as 0.
inline quint32 channel(double v) {
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(v > 0)) {
        return 0;
    }
    if (v >= 255) {
        return 255;
    }
    const auto i = static_cast<quint32>(v);
    return v - double(i) >= 0.5 ? i + 1 : i;
}

} // namespace

quint32 argb(double a, double r, double g, double b) {
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

quint32 shiftRgb(quint32 c, double amount) {
    auto shift = [amount](double x) {
        // With x = 100, an amount of 0.5 gives 177.5, packed as 178, and -0.5 gives 50.
        return amount >= 0 ? x + (255 - x) * amount : x * (1 + amount);
    };
    return argb(alphaOf(c), shift(redOf(c)), shift(greenOf(c)), shift(blueOf(c)));
}

quint32 lerpArgb(quint32 from, quint32 to, double t) {
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return argb(mix(alphaOf(from), alphaOf(to)), mix(redOf(from), redOf(to)),
                mix(greenOf(from), greenOf(to)), mix(blueOf(from), blueOf(to)));
}

quint32 withAlphaFactor(quint32 c, double factor) {
    return argb(alphaOf(c) * factor, redOf(c), greenOf(c), blueOf(c));
}

} // namespace orva::lab3d::LabColor
