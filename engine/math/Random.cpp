#include "engine/math/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Random::State Seeded(std::uint64_t seed) {
    Random::State s;
    for (auto& w : s.words) w = SplitMix64(seed);
    return s;
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Constant-initialised, so a draw made during another file's static set-up still sees a seeded state.
constinit Random::State g_state = Seeded(0);

// High 64 bits of a 64 x 64-bit product, in portable code.
std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) {
    std::uint64_t aLo = a & 0xFFFFFFFFull, aHi = a >> 32;
    std::uint64_t bLo = b & 0xFFFFFFFFull, bHi = b >> 32;
    std::uint64_t lo = aLo * bLo;
    std::uint64_t mid1 = aHi * bLo;
    std::uint64_t mid2 = aLo * bHi;
    std::uint64_t carry = ((lo >> 32) + (mid1 & 0xFFFFFFFFull) + (mid2 & 0xFFFFFFFFull)) >> 32;
    return aHi * bHi + (mid1 >> 32) + (mid2 >> 32) + carry;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { g_state = Seeded(seed); }

Random::State Random::GetState() { return g_state; }

void Random::SetState(const State& state) {
    if (state == State{}) {
        Log::Warning("Random::SetState: the all-zero state is not a valid generator state; seeding with 0");
        InitState(0);
        return;
    }
    g_state = state;
}

std::uint64_t Random::NextBits() {
    auto& s = g_state.words;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::UnitFromBits(std::uint64_t bits) {
    constexpr float kMax = 16777215.0f;  // 2^24 - 1: every 24-bit integer and the quotient's ends are exact
    return static_cast<float>(bits >> 40) / kMax;
}

int Random::RangeFromBits(std::uint64_t bits, int a, int b) {
    if (a == b) return a;
    // Scaling the full 64-bit draw keeps it to one draw per call; the bias is below 2^-32.
    if (a < b) {
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(MulHigh(bits, span)));
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(a) - b);
    return static_cast<int>(a - static_cast<std::int64_t>(MulHigh(bits, span)));
}

float Random::RangeFromBits(std::uint64_t bits, float a, float b) {
    float u = UnitFromBits(bits);
    // This blend gives a and b exactly at the ends; a + (b - a) * u can miss b by rounding.
    float v = a * (1.0f - u) + b * u;
    float lo = std::fmin(a, b), hi = std::fmax(a, b);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

int Random::Range(int a, int b) { return RangeFromBits(NextBits(), a, b); }

float Random::Range(float a, float b) { return RangeFromBits(NextBits(), a, b); }

float Random::Value() { return UnitFromBits(NextBits()); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float z = Range(-1.0f, 1.0f);
        Vector3 p{x, y, z};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        Vector2 p{x, y};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float sqr = glm::dot(p, p);
        // Points very near the centre have no reliable direction.
        if (sqr > 1e-8f) return p / std::sqrt(sqr);
    }
}

}  // namespace engine
