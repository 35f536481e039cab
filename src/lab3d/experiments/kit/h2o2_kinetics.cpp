/*
 * Scales a rate constant with temperature and steps a first-order reaction, keeping no state.
 */
#include "lab3d/experiments/kit/h2o2_kinetics.h"

#include <cmath>

namespace orva::experiments {

double H2O2Kinetics::rateConstant(double celsius, bool catalyst) {
    const double k25 = catalyst ? 0.012 : 1e-5;
    const double ea = catalyst ? 50000 : 75000;
    // The last constant is 1/298.15, so at 25 °C the exponent vanishes and k25 comes back.
    return k25 * std::exp(-(ea / gasConstant) * (1 / (celsius + 273.15) - 0.0033540164346805303));
}

double H2O2Kinetics::advance(double x, double xMax, double k, double dt) {
    return xMax - (xMax - x) * std::exp(-k * dt);
}

} // namespace orva::experiments
