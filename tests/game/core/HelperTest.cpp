/*
 * Checks a random point in a box given by its centre and half sizes: 10 and 2 on x give 8 to 12.
 * Seeding twice with the same value replays the draws, so the axis order x, y, z matters.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "engine/math/Random.h"
#include "game/core/Helper.h"

using namespace engine;
using DefaultNamespace::BoxBounds;
using DefaultNamespace::Helper;

TEST(Helper, PointDrawsXThenYThenZAroundTheCentre) {
    const BoxBounds box{{10, 1, -4}, {2, 0.5f, 3}};
    for (uint64_t seed : {1u, 2u, 99u}) {
        Random::InitState(seed);
        float x = Random::Range(-2.0f, 2.0f);
        float y = Random::Range(-0.5f, 0.5f);
        float z = Random::Range(-3.0f, 3.0f);
        Random::InitState(seed);
        Vector3 p = Helper::RandomPointInsideABox(box);
        EXPECT_FLOAT_EQ(p.x, 10 + x);
        EXPECT_FLOAT_EQ(p.y, 1 + y);
        EXPECT_FLOAT_EQ(p.z, -4 + z);
    }
}

TEST(Helper, PointStaysInsideTheBox) {
    const BoxBounds box{{0, 5, 0}, {1, 2, 3}};
    Random::InitState(11);
    for (int i = 0; i < 2000; ++i) {
        Vector3 p = Helper::RandomPointInsideABox(box);
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_LE(std::abs(p.y - 5), 2.0f);
        EXPECT_LE(std::abs(p.z), 3.0f);
    }
    // With half sizes of zero each range shrinks to a single value, so the point must be exactly
    // the centre.
    const BoxBounds flat{{1, 2, 3}, {0, 0, 0}};
    EXPECT_EQ(Helper::RandomPointInsideABox(flat), Vector3(1, 2, 3));
}
