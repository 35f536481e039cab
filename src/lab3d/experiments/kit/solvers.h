#pragma once
// Small numeric solvers shared by the experiments: a classic Runge-Kutta step over a caller's
// work arrays, and a bisection root finder. Both are templates so that the right-hand side and
// the function are called directly, without allocation.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace orva::experiments {

// Work space of rk4Step, allocated once per experiment with the state size.
struct Rk4Scratch {
    explicit Rk4Scratch(std::size_t size = 2)
        : n(size)
        , k1(size)
        , k2(size)
        , k3(size)
        , k4(size)
        , tmp(size) {}

    std::size_t n;
    std::vector<double> k1;
    std::vector<double> k2;
    std::vector<double> k3;
    std::vector<double> k4;
    std::vector<double> tmp;
};

// Advances `state` from t by h in place. rhs(t, y, out) writes dy/dt of y at t into out;
// y and out are spans of the scratch's size and must not be kept.
template <class Rhs>
void rk4Step(std::span<double> state, Rhs&& rhs, Rk4Scratch& s, double t, double h) {
    const std::size_t n = std::min(s.n, state.size());
    const std::span<const double> y(state.data(), n);
    const std::span<const double> tmp(s.tmp.data(), n);
    rhs(t, y, std::span<double>(s.k1.data(), n));
    for (std::size_t i = 0; i < n; ++i)
        s.tmp[i] = state[i] + s.k1[i] * h / 2;
    rhs(t + h / 2, tmp, std::span<double>(s.k2.data(), n));
    for (std::size_t i = 0; i < n; ++i)
        s.tmp[i] = state[i] + s.k2[i] * h / 2;
    rhs(t + h / 2, tmp, std::span<double>(s.k3.data(), n));
    for (std::size_t i = 0; i < n; ++i)
        s.tmp[i] = state[i] + s.k3[i] * h;
    rhs(t + h, tmp, std::span<double>(s.k4.data(), n));
    for (std::size_t i = 0; i < n; ++i)
        state[i] = state[i] + h / 6 * (s.k1[i] + 2 * s.k2[i] + 2 * s.k3[i] + s.k4[i]);
}

// A root of f in [a, b]; the caller guarantees that f(a) and f(b) differ in sign (f(b) is
// never evaluated). Returns the midpoint of the last interval after `iterations` bisections.
template <class F> double bisect(F&& f, double a, double b, int iterations = 50) {
    const double fa = f(a);
    if (fa == 0)
        return a;
    const bool lowNegative = fa < 0; // NaN counts as not negative
    for (int made = 0;; ++made) {
        const double m = (a + b) / 2;
        if (made >= iterations)
            return m;
        const double fm = f(m);
        if (fm == 0)
            return m;
        if ((fm < 0) == lowNegative)
            a = m;
        else
            b = m;
    }
}

} // namespace orva::experiments
