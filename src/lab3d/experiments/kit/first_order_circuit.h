#pragma once
// The shared shape of the RC and RL circuits: one quantity (the capacitor's voltage, the coil's
// current) that relaxes exponentially with the time constant τ after every flip of the switch,
// towards its steady value while the source is connected and towards 0 once it is not. It is
// evaluated in closed form at every step; the run is done five time constants after the last
// flip. The charts' time axes span ten time constants in a readable unit and are sampled 48
// times a time constant.

#include "lab3d/experiments/kit/elec_experiment.h"

#include <QList>

namespace orva::experiments {

class FirstOrderCircuit : public ElecExperiment {
public:
    models::LabCategory category() const final { return models::LabCategory::electricity; }
    const QList<LabReadout>& readouts() const final { return m_readouts; }
    const QList<LabChart>& charts() const final { return m_charts; }
    double timeScale() const final { return 5 * m_tau / 10; }
    bool isFinished() const final { return m_done; }
    bool isRunComplete() const final { return m_done && settled(); }
    // 0 before the first step, 1 within a time constant of it, 2 after, 3 once the source is cut.
    int currentStep() const final;
    lab3d::CameraPreset cameraPreset() const final;
    lab3d::CameraPreset thumbnailCamera() const final;

    double tau() const { return m_tau; }
    int switchCount() const { return m_switchCount; }

protected:
    // A new run, from rest at time 0.
    struct Response {
        double tau = 1;
        double steady = 0; // what the quantity tends to while the source is connected
        bool connected = true;
    };

    FirstOrderCircuit() = default;

    // A chart against the time, whose axis starts at 0 and grows.
    static LabChart timeChart(const QString& id, const QString& yLabel, const QString& yUnit);
    // The readouts of τ and of the time since the last flip.
    static LabReadout tauReadout();
    static LabReadout sinceSwitchReadout();

    // Hooks.
    // Reads the current values for a new run.
    virtual Response restartModel() = 0;
    // The run was reset and sampled once: the other axes, markers, readouts and the view.
    virtual void restarted() = 0;
    // The event of connecting the source (also raised by the first step when it is connected)
    // and of cutting it.
    virtual QString switchEvent(bool connected) const = 0;
    // Once per flip: one time constant after it, and five (the run is done right after).
    virtual void onTauReached() {}
    virtual void onSettled() {}
    // The charts' points at x, the time in the axes' unit.
    virtual void addSamples(double x) = 0;
    virtual void updateReadouts() = 0;

    // Flips the switch at the present time and raises its event; false when it already was
    // there.
    bool flipSwitch(bool connected);

    double value() const { return m_value; }
    bool connected() const { return m_connected; }
    // The value at the last flip, and when it was.
    double startValue() const { return m_start; }
    double switchTime() const { return m_switchTime; }
    double sinceSwitch() const { return simTime() - m_switchTime; }
    // Seconds to the charts' time unit.
    double timeFactor() const { return m_timeFactor; }

    QList<LabReadout> m_readouts;
    QList<LabChart> m_charts;

private:
    void resetState() final;
    void advance(double dt) final;
    void sample();
    bool settled() const;

    double m_tau = 1;
    double m_steady = 0;
    double m_value = 0;
    double m_start = 0;
    double m_switchTime = 0;
    bool m_connected = true;
    bool m_started = false;
    bool m_done = false;
    int m_switchCount = 0;
    double m_nextSample = 0;
    double m_timeFactor = 1;
};

} // namespace orva::experiments
