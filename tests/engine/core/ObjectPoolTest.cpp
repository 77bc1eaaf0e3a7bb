/*
 * Checks how an object pool makes, reuses, keeps and discards objects by giving it callbacks that
 * write to a list. Each test builds a Recorder, hands its callbacks to a pool set to reserve 5 and
 * keep 50, takes and gives back objects, then compares the list and the pool's counts. The
 * callbacks hold a pointer to the Recorder, so it is declared before the pool and outlives it.
 */
#include "engine/core/ObjectPool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::ObjectPool;

namespace {

struct Thing {
    int id = 0;
};

// A pool of Things with every callback written down in order.
struct Recorder {
    std::vector<std::string> calls;
    // Owns each Thing until the Recorder goes, so a pointer stays valid for the test even after
    // its discard callback.
    std::vector<std::unique_ptr<Thing>> made;
    int discarded = 0;

    ObjectPool<Thing*>::Callbacks Callbacks() {
        return {
            [this] {
                // The id is the count before the new Thing is added, so ids run 0, 1, 2 in order
                // of making.
                made.push_back(std::make_unique<Thing>(Thing{static_cast<int>(made.size())}));
                calls.push_back("make " + std::to_string(made.back()->id));
                return made.back().get();
            },
            [this](Thing*& t) { calls.push_back("take " + std::to_string(t->id)); },
            [this](Thing*& t) { calls.push_back("back " + std::to_string(t->id)); },
            [this](Thing*& t) {
                calls.push_back("discard " + std::to_string(t->id));
                ++discarded;
            },
        };
    }
};

}  // namespace

TEST(ObjectPool, TakeMakesWhenEmptyAndReusesWhatWasGivenBack) {
    Recorder r;
    ObjectPool<Thing*> pool(r.Callbacks(), false, 5, 50);
    Thing* first = pool.Take();
    pool.Release(first);
    Thing* again = pool.Take();
    EXPECT_EQ(again, first);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"make 0", "take 0", "back 0", "take 0"}));
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
}

TEST(ObjectPool, ReservesItsDefaultCapacityAndHandsOutWithoutLimit) {
    Recorder r;
    ObjectPool<Thing*> pool(r.Callbacks(), false, 5, 50);
    EXPECT_GE(pool.capacity(), 5u);
    EXPECT_EQ(pool.CountInactive(), 0) << "the capacity is room, not objects made ahead";
    std::vector<Thing*> out;
    for (int i = 0; i < 80; ++i) out.push_back(pool.Take());
    EXPECT_EQ(pool.CountActive(), 80);
    EXPECT_EQ(r.made.size(), 80u);
}

TEST(ObjectPool, KeepsAtMostItsMaximumAndDiscardsTheRest) {
    Recorder r;
    ObjectPool<Thing*> pool(r.Callbacks(), false, 5, 50);
    std::vector<Thing*> out;
    // Nothing is given back during this loop, so each take makes a new Thing, with ids 0 to 50.
    for (int i = 0; i < 51; ++i) out.push_back(pool.Take());
    for (Thing* t : out) pool.Release(t);
    EXPECT_EQ(pool.CountInactive(), 50);
    EXPECT_EQ(r.discarded, 1);
    EXPECT_EQ(r.calls.back(), "discard 50") << "the 51st given back is the one discarded, after its give-back call";
    EXPECT_EQ(r.calls[r.calls.size() - 2], "back 50");
}

TEST(ObjectPool, ClearDiscardsTheKeptObjectsOnly) {
    Recorder r;
    ObjectPool<Thing*> pool(r.Callbacks(), false, 5, 50);
    Thing* a = pool.Take();
    Thing* b = pool.Take();
    pool.Release(a);
    pool.Clear();
    EXPECT_EQ(r.discarded, 1);
    EXPECT_EQ(r.calls.back(), "discard 0");
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(pool.CountActive(), 1);
    pool.Release(b);
    EXPECT_EQ(pool.Take(), b);
}

TEST(ObjectPool, TheCollectionCheckRefusesADoubleGiveBack) {
    for (bool check : {true, false}) {
        Recorder r;
        ObjectPool<Thing*> pool(r.Callbacks(), check, 5, 50);
        Thing* a = pool.Take();
        EXPECT_TRUE(pool.Release(a));
        // With the check on, the second give-back returns false and one entry stays; with it off,
        // it returns true and the pool holds the same pointer twice.
        EXPECT_EQ(pool.Release(a), !check);
        EXPECT_EQ(pool.CountInactive(), check ? 1 : 2) << "check " << check;
    }
}
