/*
 * Checks random picks from a sequence against draws known in advance. The generator is seeded, its
 * next numbers are read, and the same seed is set again so that the pick under test meets those
 * numbers. The form with a skip index avoids that index by moving to a neighbour, and writes the
 * index it picked back into the argument, ready for the next call. The order and number of draws
 * are part of what is checked, so changing either one breaks these tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/core/EnumerableExtension.h"
#include "game/core/TransformExtension.h"

using namespace engine;

namespace {

class Drop : public Behaviour {
    PB_COMPONENT(Drop)
};
PB_REGISTER_COMPONENT(Drop)

struct Draws {
    int index;
    float coin;
};

// What the generator will give for the skipping pick's two draws after InitState(seed).
Draws Peek(uint64_t seed, int n) {
    // Seeding again at the end rewinds the generator. The braces below fix the order of the draws,
    // index first and coin second, as the pick takes them.
    Random::InitState(seed);
    Draws d{Random::Range(0, n), Random::Range(0.0f, 1.0f)};
    Random::InitState(seed);
    return d;
}

// The first seed whose draws satisfy `wanted`, left set up for the pick.
uint64_t SeedWhere(int n, const std::function<bool(const Draws&)>& wanted) {
    // Peek has rewound the generator when a seed is returned, so the caller can pick straight
    // away.
    for (uint64_t seed = 1; seed < 100000; ++seed)
        if (wanted(Peek(seed, n))) return seed;
    ADD_FAILURE() << "no seed found";
    return 0;
}

}  // namespace

TEST(EnumerableExtension, SkippingPickMovesOffTheSkippedIndex) {
    const std::vector<std::string> five{"e0", "e1", "e2", "e3", "e4"};
    struct Case {
        const char* name;
        int skip;
        std::function<bool(const Draws&)> draws;
        int expected;  // -1: the drawn index itself
    };
    // With five elements and a skip of 2, a drawn 2 becomes 3 or 1 depending on the coin. At the
    // ends the neighbour wraps round, 4 to 0 and 0 to 4.
    const Case cases[] = {
        {"hit in the middle, coin above half: up", 2, [](const Draws& d) { return d.index == 2 && d.coin > 0.5f; }, 3},
        {"hit in the middle, coin at most half: down", 2, [](const Draws& d) { return d.index == 2 && d.coin <= 0.5f; }, 1},
        {"hit on the last: wraps to the first", 4, [](const Draws& d) { return d.index == 4; }, 0},
        {"hit on the first: wraps to the last", 0, [](const Draws& d) { return d.index == 0; }, 4},
        {"no hit: the drawn index", 2, [](const Draws& d) { return d.index != 2; }, -1},
        {"skip outside the range: the drawn index", -1, [](const Draws&) { return true; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t seed = SeedWhere(5, c.draws);
        Draws d = Peek(seed, 5);
        // A copy, because the pick overwrites it with the chosen index and the case's own value is
        // needed again below.
        int skip = c.skip;
        std::string got = EnumerableExtension::RandomElement(five, skip);
        int expected = c.expected < 0 ? d.index : c.expected;
        EXPECT_EQ(skip, expected);
        EXPECT_EQ(got, five[expected]);
        // Both draws are taken every time, so what follows is the same whatever was picked.
        Random::InitState(seed);
        Random::Range(0, 5);
        Random::Range(0.0f, 1.0f);
        uint64_t next = Random::NextBits();
        Random::InitState(seed);
        int again = c.skip;
        EnumerableExtension::RandomElement(five, again);
        EXPECT_EQ(Random::NextBits(), next);
    }
}

TEST(EnumerableExtension, SkippingPickWithOneOrTwoElements) {
    Random::InitState(7);
    const std::vector<int> one{42};
    int skip = -1;
    // The first call draws index 0 and stores it, so the later calls hit the skipped index; with a
    // single element there is nowhere to move and 0 is picked again.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(EnumerableExtension::RandomElement(one, skip), 42);
    EXPECT_EQ(skip, 0);

    const std::vector<char> two{'a', 'b'};
    skip = -1;
    char previous = EnumerableExtension::RandomElement(two, skip);
    // The index stored by one call is skipped by the next, so with two elements the picks must
    // alternate.
    for (int i = 0; i < 40; ++i) {
        char now = EnumerableExtension::RandomElement(two, skip);
        EXPECT_NE(now, previous);
        previous = now;
    }
}

TEST(EnumerableExtension, PlainPickUsesOneIntegerDraw) {
    const std::list<int> values{10, 11, 12, 13, 14, 15, 16};  // not indexable: walked
    std::vector<int> counts(7, 0);
    for (uint64_t seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        int index = Random::Range(0, 7);
        Random::InitState(seed);
        int got = EnumerableExtension::RandomElement(values);
        EXPECT_EQ(got, 10 + index);
        ++counts[index];
    }
    // Guards the loop above: 200 seeds have to reach each of the seven positions, the last one
    // included.
    for (int c : counts) EXPECT_GT(c, 0);
}

TEST(EnumerableExtension, EmptySequenceIsAnError) {
    const std::vector<int> none;
    EXPECT_THROW(EnumerableExtension::RandomElement(none), std::out_of_range);
    int skip = 0;
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
    try {
        EnumerableExtension::RandomElement(none, skip);
        ADD_FAILURE() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "You're trying to get a random element from an empty enumeration.");
    }
    // A failed pick must leave the caller's index as it was.
    EXPECT_EQ(skip, 0);
}

TEST(EnumerableExtension, PicksFromAChildWalk) {
    World world;
    GameObject* house = world.CreateGameObject("house");
    std::vector<Drop*> drops;
    for (const char* name : {"d0", "d1", "d2"})
        drops.push_back(world.CreateGameObject(name, house)->AddComponent<Drop>());
    Random::InitState(3);
    int index = Random::Range(0, 3);
    Random::InitState(3);
    // The walk is expected to give the children in the order they were created, so the peeked
    // index points to the same entry in drops.
    Drop* got = EnumerableExtension::RandomElement(TransformExtension::GetChilds<Drop>(house->transform(), 1));
    EXPECT_EQ(got, drops[index]);
}
