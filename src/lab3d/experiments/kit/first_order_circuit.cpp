/*
 * Evaluates one exponentially relaxing quantity from the time since the last switch flip, instead
 * of integrating it. A restart reads the model through restartModel, sizes the chart axes and
 * takes the first sample; each step then computes the value, reports the crossings of one and five
 * time constants, samples the charts and refreshes the readouts. A flip makes the present value
 * the start of a new curve.
 */
#include "lab3d/experiments/kit/first_order_circuit.h"

#include "lab3d/experiments/kit/circuit_kit.h"

#include <cmath>

namespace orva::experiments {

namespace {

// A bound just under one time constant, so that a crossing reached by summed steps counts.
constexpr double nearlyOne = 0.999999999;

} // namespace

LabChart FirstOrderCircuit::timeChart(const QString& id, const QString& yLabel,
                                      const QString& yUnit) {
    return LabChart{.id = id,
                    .x = LabAxis{.label = QStringLiteral("t"), .min = 0, .grow = true},
                    .y = LabAxis{.label = yLabel, .unit = yUnit}};
}

LabReadout FirstOrderCircuit::tauReadout() {
    return LabReadout{
        .key = QStringLiteral("tau"), .decimals = 2, .format = LabValueFormat::duration};
}

LabReadout FirstOrderCircuit::sinceSwitchReadout() {
    return LabReadout{
        .key = QStringLiteral("t_since"), .decimals = 2, .format = LabValueFormat::duration};
}

lab3d::CameraPreset FirstOrderCircuit::cameraPreset() const {
    return circuitCameraPreset();
}

lab3d::CameraPreset FirstOrderCircuit::thumbnailCamera() const {
    return circuitCoverCamera();
}

int FirstOrderCircuit::currentStep() const {
    if (!m_connected)
        return 3;
    if (!m_started)
        return 0;
    return simTime() - m_switchTime < m_tau ? 1 : 2;
}

bool FirstOrderCircuit::settled() const {
    return sinceSwitch() >= 5 * m_tau * nearlyOne;
}

void FirstOrderCircuit::resetState() {
    const Response response = restartModel();
    m_tau = response.tau;
    m_steady = response.steady;
    m_value = m_start = m_switchTime = 0;
    m_connected = response.connected;
    m_started = m_done = false;
    m_switchCount = 0;
    m_nextSample = 0;

    const CircuitTimeUnit unit = circuitTimeUnit(m_tau);
    m_timeFactor = unit.factor;
    for (LabChart& chart : m_charts) {
        chart.x.unit = unit.unit;
        // With tau = 0.05 s, ten time constants are 0.5 s, so the unit is ms and the axis ends at
        // 500.
        chart.x.max = 10 * m_tau * m_timeFactor;
        for (LabSeries& series : chart.series)
            series.clear();
    }
    sample();
    restarted();
}

void FirstOrderCircuit::advance(double) {
    if (!m_started) {
        m_started = true;
        if (m_connected)
            raise(switchEvent(true));
    }
    const double delta = simTime() - m_switchTime;
    const double decay = std::exp(-delta / m_tau);
    m_value = m_connected ? m_steady + (m_start - m_steady) * decay : m_start * decay;

    // Both ends of the step are measured from the last flip, so a crossing is seen in one step
    // only; a step long enough to pass both reports them in this order.
    const double before = previousSimTime() - m_switchTime;
    if (before < nearlyOne * m_tau && delta >= nearlyOne * m_tau)
        onTauReached();
    if (before < 5 * nearlyOne * m_tau && delta >= 5 * nearlyOne * m_tau) {
        onSettled();
        m_done = true;
    }
    sample();
    updateReadouts();
}

void FirstOrderCircuit::sample() {
    const double t = simTime();
    if (t < m_nextSample - m_tau * 1e-9)
        return;
    addSamples(t * m_timeFactor);
    // 5/240 is 1/48 of a time constant, counted from the sample just taken, so a long step gives
    // one sample and no catching up.
    m_nextSample = t + 5 * m_tau / 240;
}

bool FirstOrderCircuit::flipSwitch(bool connected) {
    if (connected == m_connected)
        return false;
    m_connected = connected;
    m_switchTime = simTime();
    // Starting from the present value keeps the curve continuous. m_done stays set, so after a
    // later flip isFinished still holds while isRunComplete waits for the value to settle again.
    m_start = m_value;
    ++m_switchCount;
    raise(switchEvent(connected));
    return true;
}

} // namespace orva::experiments
