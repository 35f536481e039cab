#pragma once
// Small numeric helpers of the lab: nice chart limits, easing, clamping, angle wrapping,
// a seeded xorshift32 generator for cosmetic randomness, and 3D value noise.

#include <QtGlobal>

namespace orva::lab3d {

namespace LabMath {

// Smallest of 1, 2, 2.5, 5, 10 × 10^e not below x; −niceCeil(−x) for x < 0; 1 for 0, NaN, ±inf.
double niceCeil(double x);
// A 1-2-5 step dividing span into about count parts; 1 when span is not a positive number.
double niceStep(int count, double span);
// Hermite ease in [0, 1]; a NaN x passes through.
double smoothstep(double edge0, double edge1, double x);
// lo when x < lo, else hi when x > hi, else x (NaN passes through; lo wins when lo > hi).
double clampD(double x, double lo, double hi);
// The same angle in (−π, π].
double wrapAngle(double a);

} // namespace LabMath

// xorshift32 (13, 17, 5); the state is never zero.
class LabRandom {
public:
    static constexpr quint32 zeroSeedReplacement = 0x9E3779B9U;

    // The seed is reduced to its low 32 bits (two's complement for negative seeds).
    explicit LabRandom(qint64 seed)
        : m_state(static_cast<quint32>(seed) == 0 ? zeroSeedReplacement
                                                  : static_cast<quint32>(seed)) {}

    // A double in the open interval (0, 1).
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 4294967296.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }
    quint32 state() const { return m_state; }

private:
    quint32 m_state;
};

// Value noise in [−1, 1): trilinear blend (smoothstep weights) of hashed lattice corners.
// A NaN coordinate gives NaN.
double hashNoise3(double x, double y, double z);

} // namespace orva::lab3d
