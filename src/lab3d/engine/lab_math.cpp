/*
 * Rounds chart limits and steps to nice numbers, eases, clamps and wraps values, and computes
 * value noise. The two chart functions share decimalPower and a tolerance; hashNoise3 splits each
 * coordinate into a cell and a fraction, hashes the cell's eight corners and blends them.
 */
#include "lab3d/engine/lab_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::lab3d {

namespace {

constexpr double kLn10 = 2.302585092994046;
// Lets a candidate fall short by about one part in 10^12, so 2.0000000000001 still rounds to 2 and
// not to 2.5.
constexpr double kTolerance = 0.999999999999;

// Exact power of ten of v's decimal exponent (the reciprocal power below 1).
double decimalPower(double v) {
    const double e = std::floor(std::log(v) / kLn10);
    return e >= 0 ? std::pow(10.0, e) : 1.0 / std::pow(10.0, -e);
}

// floor(v) reduced to its low 32 bits, and the fraction v − floor(v). Works for every finite
// double without an out-of-range integer conversion.
quint32 floorLow32(double v, double& fraction) {
    const double f = std::floor(v);
    fraction = v - f;
    // For NaN or an infinity the fraction is already NaN, which carries through the blend to the
    // result.
    if (!std::isfinite(f)) {
        return 0;
    }
    double r = std::fmod(f, 4294967296.0);
    // -0.25 has floor -1, which becomes 4294967295; adding 1 then wraps to cell 0, so the noise
    // stays continuous across zero.
    if (r < 0) {
        r += 4294967296.0;
    }
    return static_cast<quint32>(r);
}

double lattice(quint32 i, quint32 j, quint32 k) {
    quint32 h = (i * 0x27D4EB2DU) ^ (j * 0x165667B1U) ^ (k * 0x9E3779B1U);
    h ^= h >> 15;
    h *= 0x85EBCA6BU;
    h ^= h >> 13;
    h *= 0xC2B2AE35U;
    h ^= h >> 16;
    return h / 4294967296.0;
}

} // namespace

double LabMath::niceCeil(double x) {
    if (!std::isfinite(x) || x == 0) {
        return 1;
    }
    if (x < 0) {
        return -niceCeil(-x);
    }
    const double p = decimalPower(x);
    const double t = x * kTolerance;
    // For 0.3 the power is 0.1 and the first candidate to reach it is 0.5. The 10 also covers an
    // exponent that rounding left one too low.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * p >= t) {
            return m * p;
        }
    }
    return 10 * p;
}

double LabMath::niceStep(int count, double span) {
    if (!std::isfinite(span) || !(span > 0)) {
        return 1;
    }
    const double raw = span / std::max(count, 1);
    const double p = decimalPower(raw);
    const double t = raw * kTolerance;
    // A span of 7 in 5 parts gives 1.4 raw and a step of 2.
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= t) {
            return m * p;
        }
    }
    return 10 * p;
}

double LabMath::smoothstep(double edge0, double edge1, double x) {
    // Equal edges make a hard step and avoid dividing by zero.
    if (edge0 == edge1) {
        return x < edge0 ? 0 : 1;
    }
    double t = (x - edge0) / (edge1 - edge0);
    if (t < 0) {
        t = 0;
    } else if (t > 1) {
        t = 1;
    }
    return t * t * (3 - 2 * t);
}

double LabMath::clampD(double x, double lo, double hi) {
    if (x < lo) {
        return lo;
    }
    if (x > hi) {
        return hi;
    }
    return x;
}

double LabMath::wrapAngle(double a) {
    constexpr double pi = std::numbers::pi;
    double r = std::fmod(a + pi, 2 * pi);
    if (r < 0) {
        r += 2 * pi;
    }
    r -= pi;
    // The lower end of the range is moved to the upper one, so -π comes back as π.
    return r == -pi ? pi : r;
}

double hashNoise3(double x, double y, double z) {
    double fx = 0, fy = 0, fz = 0;
    const quint32 xi = floorLow32(x, fx);
    const quint32 yi = floorLow32(y, fy);
    const quint32 zi = floorLow32(z, fz);
    fx = LabMath::smoothstep(0, 1, fx);
    fy = LabMath::smoothstep(0, 1, fy);
    fz = LabMath::smoothstep(0, 1, fz);
    const double c000 = lattice(xi, yi, zi);
    const double c100 = lattice(xi + 1, yi, zi);
    const double c010 = lattice(xi, yi + 1, zi);
    const double c110 = lattice(xi + 1, yi + 1, zi);
    const double c001 = lattice(xi, yi, zi + 1);
    const double c101 = lattice(xi + 1, yi, zi + 1);
    const double c011 = lattice(xi, yi + 1, zi + 1);
    const double c111 = lattice(xi + 1, yi + 1, zi + 1);
    const double x00 = c000 + (c100 - c000) * fx;
    const double x10 = c010 + (c110 - c010) * fx;
    const double x01 = c001 + (c101 - c001) * fx;
    const double x11 = c011 + (c111 - c011) * fx;
    const double y0 = x00 + (x10 - x00) * fy;
    const double y1 = x01 + (x11 - x01) * fy;
    const double v = y0 + (y1 - y0) * fz;
    // The blend lies in [0, 1), stretched here to [-1, 1).
    return 2 * v - 1;
}

} // namespace orva::lab3d
