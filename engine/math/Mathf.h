#pragma once

#include <limits>

namespace engine {

// Scalar helpers shared by gameplay and engine. Angles are in degrees unless a name says otherwise.
class Mathf {
public:
    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // The smoothing time never goes below this, so a frame time of 0 (paused game) never divides by zero.
    static constexpr float MinSmoothTime = 1e-4f;

    // NaN clamps to `min`, so a bad value can never leak through a clamp.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Lerp(float a, float b, float t);  // t clamped to 0..1
    static float LerpUnclamped(float a, float b, float t);
    // Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Equal within a relative tolerance of 1e-6, with an absolute floor of 1e-6 near zero.
    static bool Approximately(float a, float b);

    // Steps toward target by at most maxDelta and never past it; a negative maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    // Wraps t into [0, length); 0 when length <= 0.
    static float Repeat(float t, float length);
    // Goes 0 -> length -> 0 as t runs over 2 * length; 0 when length <= 0.
    static float PingPong(float t, float length);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Interpolates angles in degrees along the shorter way round; t clamped to 0..1.
    static float LerpAngle(float a, float b, float t);

    // Critically damped approach to target (the game programming gems form). `velocity` carries the
    // state between calls. Never overshoots the target; smoothTime has the MinSmoothTime floor.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);

    // 1 for zero and positive values, -1 for negative ones: usable as a facing factor that is never 0.
    static float Sign(float value);

    // Two-dimensional gradient noise in [0, 1]; 0.5 on every integer lattice point. Repeats every 256 units.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
