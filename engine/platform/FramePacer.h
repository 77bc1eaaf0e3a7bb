#pragma once

namespace engine {

// Keeps a windowed run at its frame rate on the wall clock while the world steps a fixed frame
// time each frame: after each frame, Next says how long to sleep so that frame n ends at
// start + n x period. A run that falls more than `maxLag` behind (a slow machine, a stop in a
// debugger) starts counting again from now instead of racing to catch up.
class FramePacer {
public:
    explicit FramePacer(double period, double maxLag = 0.25) : period_(period), maxLag_(maxLag) {}
    // `now` in seconds on any steady clock; returns the seconds to wait (0 when late).
    double Next(double now);

private:
    double period_;
    double maxLag_;
    double deadline_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
