#pragma once
// The shared run of the pendulum and the spring: an oscillator's (position, velocity) advanced
// by a fourth-order Runge-Kutta solver in equal sub-steps, its period measured between upward
// crossings of the rest position, a warning once friction has let the swing die down, and the
// end of the run after ten periods or 30 s. The first chart plots the position, the second the
// kinetic, potential and total energy.

#include "lab3d/experiments/kit/mechanics_experiment.h"
#include "lab3d/experiments/kit/period_meter.h"
#include "lab3d/experiments/kit/solvers.h"

#include <array>
#include <span>

namespace orva::experiments {

class OscillatorExperiment : public MechanicsExperiment {
public:
    void step(double dt) final;
    // 0 before the release, 1 for the first half second, 2 while it swings, 3 once done.
    int currentStep() const final;

protected:
    // Every oscillator's readouts end with the kinetic, potential and mechanical energy (J, to
    // energyDecimals), the periods counted and the time; its own come first.
    OscillatorExperiment(LabParamState params, QList<LabReadout> own, int energyDecimals);

    // Hooks.
    // The longest sub-step of the integration.
    virtual double subStep() const = 0;
    // d(position, velocity)/dt at y.
    virtual void derivatives(std::span<const double> y, std::span<double> out) const = 0;
    // Whether the oscillator swings through its rest position at all.
    virtual bool measuresPeriods() const { return true; }
    // Whether a swing that turned at this amplitude has died down (never without friction).
    virtual bool dampedOut(double amplitude) const = 0;
    virtual double kinetic() const = 0;
    virtual double potential() const = 0;
    // The position in the first chart's unit.
    virtual double plottedPosition() const = 0;
    // The experiment's own readouts.
    virtual void updateStateReadouts() = 0;
    // Whether the last step is reached before the run is done.
    virtual bool lastStepEarly() const { return false; }

    // The position chart (id, axis label and unit, initial range ±span) and the energy chart.
    void makeCharts(const QString& id, const QString& label, const QString& unit, double span);

    // The common part of restart: time 0, released at rest from x0, the measurement, the
    // events and the charts cleared. The natural period is set before.
    void beginRun(double x0);
    // The run's first chart points and readouts, once the charts' ranges are set.
    void firstSample();
    // The mean period to three decimals, a dash before the first.
    QString periodText() const;
    QString chartSummary(const LabTranslate& translate) const;
    // "t0_s", "period_s" and "periods".
    void writePeriods(orva::Json& results) const;

    std::array<double, 2> m_y{0, 0}; // position, velocity
    double m_t0 = 0;                 // natural period
    PeriodMeter m_periods;

private:
    void onUpwardCrossing(double time);
    void sample();
    void updateReadouts();

    Rk4Scratch m_scratch{2};
    bool m_dampedOutRaised = false;
    double m_nextSample = 0;
};

} // namespace orva::experiments
