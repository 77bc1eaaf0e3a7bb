#pragma once

#include <array>
#include <cstdint>

#include "engine/math/MathTypes.h"

namespace engine {

// The engine's one seeded uniform generator, shared by the whole process (main thread only).
// It is xoshiro256** seeded through splitmix64, written here so a seed gives the same numbers with
// every compiler and standard library. Before any InitState it runs as if InitState(0) was called.
//
// Draw order, which seeded tests rely on: Range and Value take exactly one 64-bit draw per call.
// A vector draw takes its coordinates x, then y, then z, each one Range(-1.f, 1.f) draw; the inside/on
// functions reject points outside the unit ball and draw the whole vector again.
class Random {
public:
    struct State {
        std::array<std::uint64_t, 4> words{};
        bool operator==(const State&) const = default;
    };

    static void InitState(std::uint64_t seed);
    static State GetState();
    // Restores a state taken with GetState. The all-zero state would stick at 0 forever: it is
    // refused with a warning and the generator is seeded with 0 instead.
    static void SetState(const State& state);

    // [a, b): Range(a, a) gives a; with b < a the result lies in (b, a].
    static int Range(int a, int b);
    // [a, b] with both ends reachable (either order of a and b; the bounds must be finite).
    static float Range(float a, float b);
    // [0, 1], both ends included.
    static float Value();

    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();

    // The mappings from one raw draw to a result, public so their ends can be checked directly.
    // UnitFromBits uses the top 24 bits k and gives k / (2^24 - 1): 0 for the lowest, exactly 1 for the highest.
    static float UnitFromBits(std::uint64_t bits);
    static int RangeFromBits(std::uint64_t bits, int a, int b);
    static float RangeFromBits(std::uint64_t bits, float a, float b);

    // The next raw 64-bit draw.
    static std::uint64_t NextBits();
};

}  // namespace engine
