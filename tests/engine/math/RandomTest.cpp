/*
 * Checks the seeded generator behind Random and the mapping from its 64-bit words to floats,
 * integers and points. The generator state is static and shared, so tests that depend on a
 * sequence set the seed first. The FromBits tests pass raw words straight in, which reaches the
 * exact ends of a range without hunting for a seed. The remaining tests draw many samples from a
 * fixed seed and check bounds and evenness, so their outcome repeats from run to run.
 */
#include "engine/math/Random.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Random;

TEST(Random, MatchesTheReferenceSequenceForASeed) {
    // First outputs of splitmix64-seeded xoshiro256**, computed independently of this code.
    Random::InitState(0);
    // The state is checked before anything is drawn, which tells a seeding mistake apart from a
    // mistake in the generator step.
    EXPECT_EQ(Random::GetState().words[0], 0xE220A8397B1DCDAFull);
    const std::vector<std::uint64_t> seed0 = {0x99EC5F36CB75F2B4ull, 0xBF6E1F784956452Aull, 0x1A5F849D4933E6E0ull,
                                              0x6AA594F1262D2D2Cull};
    for (auto expected : seed0) EXPECT_EQ(Random::NextBits(), expected);

    Random::InitState(12345);
    const std::vector<std::uint64_t> seed12345 = {0xBE6A36374160D49Bull, 0x214AAA0637A688C6ull,
                                                  0xF69D16DE9954D388ull, 0x0C60048C4E96E033ull};
    for (auto expected : seed12345) EXPECT_EQ(Random::NextBits(), expected);
}

// Both halves start from seed 7 and must use up the same words. The first word gives 0.70057, so
// 70 in 0..100, and the second gives 0.27875, so 27. Taking an extra word per call would shift all
// later results and break replays.
TEST(Random, OneDrawPerRangeCall) {
    Random::InitState(7);
    const std::vector<int> expected = {70, 27, 83, 98, 99, 87, 6, 10};
    for (int e : expected) EXPECT_EQ(Random::Range(0, 100), e);

    Random::InitState(7);
    EXPECT_NEAR(Random::Value(), 0.7005764663563052, 1e-7);
    EXPECT_NEAR(Random::Range(0.0f, 1.0f), 0.2787512110919482, 1e-7);
    EXPECT_NEAR(Random::Range(0.0f, 10.0f), 8.396274947898087, 1e-6);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Integer, float and sphere draws are mixed because the sphere uses a varying number of words;
    // a single difference would shift what follows.
    auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(static_cast<float>(Random::Range(-5, 50)));
            out.push_back(Random::Range(-1.5f, 2.5f));
            out.push_back(Random::InsideUnitSphere().z);
        }
        return out;
    };
    EXPECT_EQ(draw(99), draw(99));
    EXPECT_NE(draw(99), draw(100));
}

// The 17 draws move the generator away from its freshly seeded state, so the saved copy must hold
// the current position and not just the seed.
TEST(Random, SavedStateReplaysTheSameDraws) {
    Random::InitState(5);
    for (int i = 0; i < 17; ++i) Random::NextBits();
    Random::State saved = Random::GetState();
    std::vector<std::uint64_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::NextBits());
    Random::SetState(saved);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::NextBits(), first[i]) << i;
}

// With all four words zero, xoshiro256** would return zero for ever, so SetState must put
// something else in place. The capture is created first so that it sees the warning. Two outputs
// are combined because a single zero can be a valid draw.
TEST(Random, AllZeroStateIsRefusedWithAWarning) {
    engine::LogCapture log;
    Random::SetState(Random::State{});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_NE(Random::GetState(), Random::State{});
    EXPECT_NE(Random::NextBits() | Random::NextBits(), 0u);
}

// The top 24 bits are divided by 2^24 - 1 = 16777215, not by 2^24, which is what lets the largest
// word give exactly 1. Taking one off those bits must already fall below 1.
TEST(Random, UnitFromBitsReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(~0ull), 1.0f);
    EXPECT_EQ(Random::UnitFromBits(0x000000FFFFFFFFFFull), 0.0f);  // only the top 24 bits count
    EXPECT_EQ(Random::UnitFromBits(1ull << 40), 1.0f / 16777215.0f);
    EXPECT_LT(Random::UnitFromBits(~0ull - (1ull << 40)), 1.0f);
}

// Zero bits must give a and full bits must give b, also when a is the larger, as in 5 to -5.
TEST(Random, FloatRangeFromBitsGivesExactlyBothBounds) {
    struct Case {
        float a, b;
    };
    // -6.95220423..4.64297104 is a pair where a + (b - a) * 1 rounds to just below b.
    const std::vector<Case> cases = {{0, 1},     {0.1f, 0.7f},   {-3.3f, 8.9f},  {5, -5},
                                     {100, 100}, {-1e30f, 1e30f}, {-6.95220423f, 4.64297104f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Random::RangeFromBits(0ull, c.a, c.b), c.a) << c.a << ".." << c.b;
        EXPECT_EQ(Random::RangeFromBits(~0ull, c.a, c.b), c.b) << c.a << ".." << c.b;
        float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        // These words are the smallest step above zero, the middle and one step below the top,
        // where rounding could push a result past a bound.
        for (std::uint64_t bits : {1ull << 40, 0x8000000000000000ull, ~0ull - (1ull << 40)}) {
            float v = Random::RangeFromBits(bits, c.a, c.b);
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
        }
    }
}

// The width from -max to max overflows a float to infinity, so b - a can't be formed directly. The
// middle word maps to slightly more than one half, hence a small allowance instead of exactly 0.
TEST(Random, FloatRangeFromBitsHandlesTheWidestRange) {
    const float big = std::numeric_limits<float>::max();
    float mid = Random::RangeFromBits(0x8000000000000000ull, -big, big);
    EXPECT_TRUE(std::isfinite(mid));
    EXPECT_LT(std::fabs(mid), big * 1e-6f);
    EXPECT_EQ(Random::RangeFromBits(~0ull, -big, big), big);
}

// The second bound is the one left out, whichever is larger: 3 to -2 yields 3 down to -1. Equal
// bounds return that value. INT_MIN to INT_MAX spans 2^32 - 1 values, more than an int can count.
TEST(Random, IntRangeFromBitsExcludesTheUpperBound) {
    struct Case {
        int a, b, lowest, highest;
    };
    const std::vector<Case> cases = {
        {0, 2, 0, 1}, {0, 1, 0, 0}, {-5, 5, -5, 4}, {3, -2, 3, -1}, {7, 7, 7, 7}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Random::RangeFromBits(0ull, c.a, c.b), c.lowest) << c.a << ".." << c.b;
        EXPECT_EQ(Random::RangeFromBits(~0ull, c.a, c.b), c.highest) << c.a << ".." << c.b;
    }
}

// Comparing whole sets catches both a value that never appears and one that should not. With at
// most five values, 10000 draws make a missing one practically impossible by chance.
TEST(Random, IntRangeOverManyDrawsHitsEveryValueAndNoOther) {
    struct Case {
        int a, b;
        std::set<int> values;
    };
    const std::vector<Case> cases = {
        {0, 2, {0, 1}}, {1, 3, {1, 2}}, {3, -2, {-1, 0, 1, 2, 3}}, {0, 0, {0}}, {-4, -1, {-4, -3, -2}},
    };
    Random::InitState(31337);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 10000; ++i) seen.insert(Random::Range(c.a, c.b));
        EXPECT_EQ(seen, c.values) << c.a << ".." << c.b;
    }
}

TEST(Random, IntRangeIsUniform) {
    Random::InitState(8);
    std::vector<int> counts(10, 0);
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 10)];
    // Each value is expected 10000 times, give or take 1000, which is far wider than chance
    // variation.
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(counts[k], draws / 10, draws / 100) << k;
}

TEST(Random, FloatRangeStaysInBoundsAndIsUniform) {
    Random::InitState(77);
    const int draws = 100000;
    double sum = 0;
    int below = 0;
    for (int i = 0; i < draws; ++i) {
        float v = Random::Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        sum += v;
        if (v < 2.25f) ++below;
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The mean alone could hide a lopsided spread, so the share in the lowest quarter is checked
    // too: 25000 of 100000, within 1000.
    EXPECT_NEAR(sum / draws, 2.5, 0.01);
    EXPECT_NEAR(below, draws / 4, draws / 100);
}

// Points are drawn in the surrounding cube and rejected until one lies in the sphere. The loop
// repeats this by hand from the same seed. Each coordinate has its own statement so that the order
// of the draws is fixed; C++ leaves the order of function arguments open.
TEST(Random, InsideUnitSphereDrawsXThenYThenZ) {
    Random::InitState(4242);
    engine::Vector3 p = Random::InsideUnitSphere();
    Random::InitState(4242);
    engine::Vector3 expected;
    for (;;) {
        float x = Random::Range(-1.0f, 1.0f);
        float y = Random::Range(-1.0f, 1.0f);
        float z = Random::Range(-1.0f, 1.0f);
        expected = {x, y, z};
        if (glm::dot(expected, expected) <= 1.0f) break;
    }
    EXPECT_EQ(p, expected);
    // It used exactly the draws of the loop above, no more.
    Random::State afterLoop = Random::GetState();
    // Equal states after the call show that rejected points cost three draws each and that nothing
    // further was taken.
    Random::InitState(4242);
    Random::InsideUnitSphere();
    EXPECT_EQ(Random::GetState(), afterLoop);
}

// The disc follows the same rejection scheme with two draws per attempt, so swapping x and y or
// drawing a third number would change the point.
TEST(Random, InsideUnitCircleDrawsXThenY) {
    Random::InitState(4243);
    engine::Vector2 p = Random::InsideUnitCircle();
    Random::InitState(4243);
    engine::Vector2 expected;
    do {
        float x = Random::Range(-1.0f, 1.0f);
        float y = Random::Range(-1.0f, 1.0f);
        expected = {x, y};
    } while (glm::dot(expected, expected) > 1.0f);
    EXPECT_EQ(p, expected);
}

TEST(Random, PointsInsideAndOnTheUnitSphereCoverItEvenly) {
    Random::InitState(2);
    engine::Vector3 sumInside{0, 0, 0}, sumOn{0, 0, 0};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        engine::Vector3 in = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        engine::Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        engine::Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        sumInside += in;
        sumOn += on;
    }
    // Opposite directions cancel, so an even spread averages close to the origin. The surface
    // points get a wider limit because they all lie at distance 1 and their average scatters more.
    EXPECT_LT(glm::length(sumInside / float(draws)), 0.02f);
    EXPECT_LT(glm::length(sumOn / float(draws)), 0.03f);
}
