#pragma once
// The decomposition of hydrogen peroxide: first order, with an Arrhenius rate constant. The
// reaction-kinetics and temperature-effect experiments both run it.

namespace orva::experiments {

class H2O2Kinetics {
public:
    H2O2Kinetics() = delete;

    static constexpr double gasConstant = 8.314;
    // Rate constant at a temperature in °C, with or without the iron(III) catalyst.
    static double rateConstant(double celsius, bool catalyst);
    // The exact first-order step of the oxygen amount x towards xMax.
    static double advance(double x, double xMax, double k, double dt);
};

} // namespace orva::experiments
