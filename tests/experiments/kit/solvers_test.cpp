/*
 * Checks the numeric solvers: a fourth-order Runge-Kutta step that updates the state in place, and
 * a bisection root finder. The tests count function calls as well as checking results, so an extra
 * evaluation counts as a change in behaviour.
 */
#include "lab3d/experiments/kit/solvers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace orva::experiments;

namespace {

TEST(Rk4Step, UnitOscillatorReturnsAfterOneTurn) {
    std::array<double, 2> state{1, 0};
    // The scratch buffers are sized for the two state components and reused by every step.
    Rk4Scratch scratch(2);
    const auto oscillator = [](double, std::span<const double> y, std::span<double> out) {
        out[0] = y[1];
        out[1] = -y[0];
    };
    double t = 0;
    for (int i = 0; i < 628; ++i) {
        rk4Step(state, oscillator, scratch, t, 0.01);
        t += 0.01;
    }
    // 628 steps of 0.01 end at t = 6.28, just short of a full turn, so the exact solution at that
    // time is the reference and not the starting state.
    EXPECT_NEAR(state[0], std::cos(6.28), 1e-6);
    EXPECT_NEAR(state[1], -std::sin(6.28), 1e-6);
}

TEST(Rk4Step, ConstantSlopeAddsExactlyHAndSeesTheStageTimes) {
    std::array<double, 2> state{0.5, 3};
    Rk4Scratch scratch(2);
    std::array<double, 4> times{};
    int calls = 0;
    // The stages sit at the start, twice at the middle and at the end of the step. All these
    // numbers are exact in binary, which allows equality checks.
    rk4Step(
        state,
        [&](double t, std::span<const double>, std::span<double> out) {
            times[calls++] = t;
            out[0] = 1;
            out[1] = 0;
        },
        scratch, 2.0, 0.25);
    EXPECT_EQ(state[0], 0.75);
    EXPECT_EQ(state[1], 3);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(times, (std::array<double, 4>{2.0, 2.125, 2.125, 2.25}));
}

TEST(Bisect, StopsAtAnExactZero) {
    int calls = 0;
    // The first midpoint 4 gives 2, opposite in sign to f(0) = -2, so the next midpoint is 2,
    // where the zero ends the search. The far end is never evaluated.
    const double root = bisect(
        [&](double x) {
            ++calls;
            return x - 2;
        },
        0, 8);
    EXPECT_EQ(root, 2);
    EXPECT_EQ(calls, 3); // f(0), f(4), f(2)
}

TEST(Bisect, FindsSqrtTwoWithinTheLastInterval) {
    const double root = bisect([](double x) { return x * x - 2; }, 0, 2);
    // The tolerance is the width of [0, 2] after 50 halvings.
    EXPECT_NEAR(root, std::sqrt(2.0), 2 / std::pow(2.0, 50));
}

TEST(Bisect, ReturnsAWhenFaIsZeroWithoutAnotherCall) {
    int calls = 0;
    const double root = bisect(
        [&](double x) {
            ++calls;
            return x - 1;
        },
        1, 5);
    EXPECT_EQ(root, 1);
    EXPECT_EQ(calls, 1);
}

TEST(Bisect, WorksOnADecreasingFunctionAndHonoursTheIterationCount) {
    // Falling through zero at 3: f(a) > 0.
    EXPECT_NEAR(bisect([](double x) { return 3 - x; }, 0, 10), 3, 1e-12);
    int calls = 0;
    // The midpoint 0.5 is above the root and 0.25 below it, which leaves [0.25, 0.5]; its midpoint
    // is returned without another call.
    const double m = bisect(
        [&](double x) {
            ++calls;
            return x - 0.3;
        },
        0, 1, 2);
    EXPECT_EQ(calls, 3); // f(a) and two bisections
    EXPECT_EQ(m, 0.375); // midpoint of [0.25, 0.5]
}

} // namespace
