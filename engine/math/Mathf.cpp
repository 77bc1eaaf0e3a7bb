/*
 * Provides clamping, interpolation, angle, smoothing and noise helpers that keep no state of their
 * own; SmoothDamp's caller holds the velocity between calls. Clamp01 bounds the interpolation
 * factors, and Repeat does the wrapping for PingPong and DeltaAngle, so a change to either reaches
 * the others. PerlinNoise finds a lattice cell, picks four corner gradients through a table built
 * at compile time and blends them.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

float Mathf::Clamp(float value, float min, float max) {
    // Negated on purpose: comparisons with NaN are false, so `value < min` would let NaN through.
    if (!(value >= min)) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

bool Mathf::Approximately(float a, float b) {
    if (a == b) return true;
    float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= 1e-6f * scale;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    float diff = target - current;
    // A negative maxDelta never passes this test, so it cannot snap to the target: from 0 towards
    // 10 with -2 the result is -2.
    if (std::fabs(diff) <= maxDelta) return target;
    return current + (diff < 0 ? -maxDelta : maxDelta);
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0)) return 0.0f;
    // Because floor rounds down, negative input wraps upwards: t = -30 with length 360 gives -30 +
    // 360 = 330.
    float r = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on `length`; that is the same point as 0.
    if (r >= length || r < 0) r = 0.0f;
    return r;
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0)) return 0.0f;
    float r = Repeat(t, length * 2.0f);
    // Folds the second half back: t = 7 with length 5 gives 5 - |7 - 5| = 3.
    return length - std::fabs(r - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::fmax(MinSmoothTime, smoothTime);
    deltaTime = std::fmax(0.0f, deltaTime);
    maxSpeed = std::fmax(0.0f, maxSpeed);

    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), equal to 1 at x = 0, so a zero time step leaves
    // position and velocity unchanged.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance still to cover, which caps the speed; with the default infinite maxSpeed
    // nothing is cut.
    float change = Clamp(current - target, -maxChange, maxChange);
    float limitedTarget = current - change;

    // Taken from the old velocity, so it must be computed before the next line overwrites it.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;

    // Passing the goal would make the follower oscillate around it; stop on it instead.
    if ((goal - current) * (output - goal) > 0.0f) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::Sign(float value) { return value < 0 ? -1.0f : 1.0f; }

namespace {

// Our own shuffle of 0..255 (Fisher-Yates driven by splitmix64), built at compile time so the noise
// field is the same in every build.
constexpr std::array<std::uint8_t, 512> MakeNoisePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint64_t state = 0x706F636B65746272ull;  // "pocketbr"
    for (int i = 255; i > 0; --i) {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // j falls in 0..i, so an entry may swap with itself, as Fisher-Yates requires.
        int j = static_cast<int>(z % static_cast<std::uint64_t>(i + 1));
        std::uint8_t tmp = p[i];
        p[i] = p[j];
        p[j] = tmp;
    }
    // The table is repeated so lookups need no wrapping: the largest index in PerlinNoise is 255 +
    // 255 + 1 = 511.
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kNoisePerm = MakeNoisePermutation();

// Has zero first and second derivatives at 0 and 1, so neighbouring cells join without visible
// creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Eight gradients: the four diagonals and the four axes.
double Gradient(std::uint8_t hash, double x, double y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// Splits a coordinate into its lattice cell (mod 256) and the offset inside it, without ever
// converting a huge value to int.
void SplitCoordinate(double v, int& cell, double& frac) {
    double whole = std::floor(v);
    frac = v - whole;
    // fmod keeps the sign, hence the correction below: v = -2.25 has whole -3 and frac 0.75, and
    // its cell is 253.
    double wrapped = std::fmod(whole, 256.0);
    if (wrapped < 0) wrapped += 256.0;
    cell = static_cast<int>(wrapped) & 255;
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    // An infinite coordinate would give a NaN offset, so the midpoint is returned instead.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    int xi, yi;
    double xf, yf;
    SplitCoordinate(x, xi, xf);
    SplitCoordinate(y, yi, yf);

    const auto& p = kNoisePerm;
    // The first letter is the corner's x side and the second its y side, with b meaning one cell
    // further.
    std::uint8_t aa = p[p[xi] + yi];
    std::uint8_t ab = p[p[xi] + yi + 1];
    std::uint8_t ba = p[p[xi + 1] + yi];
    std::uint8_t bb = p[p[xi + 1] + yi + 1];

    double u = Fade(xf);
    double v = Fade(yf);
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    double bottom = lerp(Gradient(aa, xf, yf), Gradient(ba, xf - 1.0, yf), u);
    double top = lerp(Gradient(ab, xf, yf - 1.0), Gradient(bb, xf - 1.0, yf - 1.0), u);
    double n = lerp(bottom, top, v);  // within [-1, 1] for these gradients
    return Clamp01(static_cast<float>((n + 1.0) * 0.5));
}

}  // namespace engine
