#pragma once
// Turns irregular frame times into fixed simulation steps of timeScale / 120 simulated
// seconds, so a run is reproducible whatever the frame rate.

namespace orva::lab3d {

// What the clock drives: the stepping part of an experiment.
class LabSteppable {
public:
    virtual ~LabSteppable();
    // Simulated seconds per real second at clock speed 1.
    virtual double timeScale() const = 0;
    // Advances the model by dt simulated seconds.
    virtual void step(double dt) = 0;
    // True once the clock must stop stepping.
    virtual bool isRunComplete() const = 0;
};

class LabClock {
public:
    static constexpr double stepSeconds = 1.0 / 120;
    static constexpr double maxFrameSeconds = 0.1;
    static constexpr int maxStepsPerAdvance = 48;
    static constexpr int maxStepsPerStepOnce = 12;

    double speed = 1.0;     // real-time multiplier chosen by the user
    double accumulator = 0; // real seconds × speed not yet turned into steps

    // dt: real seconds since the previous frame. Returns the number of steps taken; a
    // backlog beyond 48 steps is dropped, as is time owed once the run completes.
    int advance(LabSteppable& experiment, double dt);
    // Up to 12 steps (0.1 s of run time at speed 1); the accumulator is not touched.
    int stepOnce(LabSteppable& experiment);
    void reset() { accumulator = 0; }
};

} // namespace orva::lab3d
