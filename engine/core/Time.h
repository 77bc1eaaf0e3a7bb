#pragma once

#include <cstdint>

namespace engine {

// The clocks of one world. Scaled time drives gameplay and stops at a time scale of 0; real
// (unscaled) time is the simulated wall clock that headless runs advance by a fixed frame time.
struct TimeState {
    double time = 0;            // scaled time at this frame
    double unscaledTime = 0;    // real time at this frame
    double fixedTime = 0;       // scaled time of the last fixed step
    float deltaTime = 0;        // scaled frame time (the fixed step inside fixed steps)
    float unscaledDeltaTime = 0;
    float frameDeltaTime = 0;   // the scaled frame time, also during fixed steps
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double frameStartTime = 0;          // scaled time before this frame advanced
    double frameStartUnscaledTime = 0;  // real time before this frame advanced
};

// Reads the clocks of the current world.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static uint64_t frameCount();
};

}  // namespace engine
