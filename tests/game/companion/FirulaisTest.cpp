/*
 * Follows a dog through its visits: hidden for a random wait, placed near the character, waiting
 * for a call, running to the spot of the call, dropping gifts, leaving and hidden again. MakeDog
 * sets the wait ranges, CallDog gives the call, and RunUntil steps the world until a condition
 * holds or its limit in seconds runs out. The tests read the phase, the model's active flag and
 * the clock to see where a visit stands. Equal ends in a range, such as 5 and 5, fix the wait so
 * that short limits are enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "game/companion/Firulais.h"
#include "tests/game/companion/DogTestScene.h"

using DefaultNamespace::Firulais;
using engine::Vec3;
using engine::Vector2;
using engine::Vector3;

namespace CompanionTest {

class FirulaisTest : public DogScene {
protected:
    std::vector<double> appearances;

    // Adds its handler to the current dog, so it has to be called after MakeDog, and again for
    // each new dog.
    void Watch() {
        dog->OnFirulaisAppears.Add("test", [this] { appearances.push_back(Now()); });
    }
    // Calls the dog once it waits and runs until it has vanished again; the time it vanished.
    double CallAndWaitForExit() {
        // EXPECT is used although later steps depend on it, because the ASSERT macros return
        // without a value and cannot be used in a function that returns a double.
        EXPECT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 60));
        dog->CallDog();
        EXPECT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Leaving; }, 30));
        EXPECT_TRUE(RunUntil([&] { return !model()->activeSelf(); }, 10));
        return Now();
    }
};

TEST_F(FirulaisTest, FirstVisitComesWithinItsRangeAndLaterOnesThePauseAfterTheDogVanished) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        world.DestroyImmediate(world.Find("Firulais"));
        world.DestroyImmediate(world.Find("LlamarPerro"));
        engine::Random::InitState(seed);
        appearances.clear();
        // The world and its clock carry on from one seed to the next, so times are measured from
        // here and not from zero.
        const double start = Now();
        MakeDog(Vector2(25, 35), Vector2(40, 50));
        Watch();
        ASSERT_TRUE(RunUntil([&] { return !appearances.empty(); }, 40));
        EXPECT_GE(appearances[0] - start, 25.0);
        // The first wait, then one frame to settle the dog on the mesh.
        EXPECT_LE(appearances[0] - start, 35.0 + 3 * kFrame);

        // The pause before the second visit can already be read while the dog is on its first one.
        // It is kept here because the gap measured below, from vanishing to reappearing, must
        // match it.
        const double pause = dog->randomTimeToAppearValue();
        EXPECT_GE(pause, 40.0);
        EXPECT_LE(pause, 50.0);
        const double vanished = CallAndWaitForExit();
        ASSERT_TRUE(RunUntil([&] { return appearances.size() == 2; }, 60));
        // Counting from the moment the dog vanished leaves out the time it spent waiting for the
        // call, running and dropping.
        EXPECT_NEAR(appearances[1] - vanished, pause, 3 * kFrame);
    }
}

TEST_F(FirulaisTest, TurnsUpFiveToEightMetresFromTheCharacterAtItsHeight) {
    MakeDog(Vector2(5, 5), Vector2(5, 5));
    world.Step(kFrame);
    EXPECT_FALSE(model()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    EXPECT_TRUE(model()->activeSelf());
    const float d = Vec3::HorizontalDistance(dog->transform().position(), player->transform().position());
    // The mesh surface sits a few centimetres from the floor, and the warp lands on it.
    EXPECT_GE(d, 5.0f - 0.05f);
    EXPECT_LE(d, 8.0f + 0.05f);
    EXPECT_NEAR(dog->transform().position().y, 0.0f, 0.1f);
}

TEST_F(FirulaisTest, WaitsForTheCallForAsLongAsItTakes) {
    MakeDog(Vector2(5, 5), Vector2(5, 5));
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    const Vector3 where = dog->transform().position();
    // Far longer than the 5 s ranges, so a visit that ended by itself or a dog that was placed
    // anew would show in the checks below.
    world.RunFor(60);
    EXPECT_EQ(dog->phase(), Firulais::Phase::Waiting);
    EXPECT_TRUE(model()->activeSelf());
    EXPECT_LT(Vec3::Distance(where, dog->transform().position()), 0.05f);
}

TEST_F(FirulaisTest, RunsToWhereTheCharacterStoodAndLeavesEveryGiftThere) {
    MakeDog(Vector2(5, 5), Vector2(40, 50), 3);
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    const Vector3 stood = player->transform().position();
    dog->CallDog();
    world.Step(kFrame);
    EXPECT_EQ(dog->phase(), Firulais::Phase::Running);
    // The call is used up when the run starts, so it cannot set off another run on a later visit.
    EXPECT_FALSE(dog->IsCalled());
    // The character walks on; the dog still runs to the spot of the call.
    player->transform().SetPosition(stood + Vector3(0, 0, -10));
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Dropping; }, 10));
    const Vector3 stop = dog->transform().position();
    EXPECT_LT(Vec3::HorizontalDistance(stop, stood), 2.0f);
    // The phase changes before the first gift appears; the gifts then have 1.5 s to come out.
    EXPECT_TRUE(Gifts().empty());

    ASSERT_TRUE(RunUntil([&] { return Gifts().size() == 3; }, 1.5));
    for (engine::GameObject* gift : Gifts()) {
        const float d = Vec3::HorizontalDistance(gift->transform().position(), stop);
        // Gifts land in a ring from 0.1 m to 1 m around the dog, at its height; the small slack
        // covers float rounding.
        EXPECT_GE(d, 0.1f - 1e-4f);
        EXPECT_LE(d, 1.0f + 1e-4f);
        EXPECT_NEAR(gift->transform().position().y, stop.y, 1e-4f);
        // Follows from the two limits above: the dog stops less than 2 m from the spot and a gift
        // lies at most 1 m from the dog.
        EXPECT_LT(Vec3::HorizontalDistance(gift->transform().position(), stood), 3.0f);
    }
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Hidden; }, 8));
    EXPECT_FALSE(model()->activeSelf());
    // It went off toward the camera side of the character, 10 m along +x.
    EXPECT_LT(Vec3::HorizontalDistance(dog->transform().position(), player->transform().position() + Vector3(10, 0, 0)), 1.0f);
}

TEST_F(FirulaisTest, ACallMadeWhileTheDogIsAwayIsKeptForTheNextVisit) {
    MakeDog(Vector2(10, 10), Vector2(5, 5));
    world.RunFor(2);
    // Made 2 s into the 10 s wait, so about 8 s remain. The call has to survive them and the
    // placing of the dog, which then runs one frame after it shows.
    dog->CallDog();
    ASSERT_TRUE(RunUntil([&] { return model()->activeSelf(); }, 10));
    world.Step(kFrame);
    EXPECT_EQ(dog->phase(), Firulais::Phase::Running);
}

TEST_F(FirulaisTest, ACharacterFarAwayAtTheCallGetsTheDogPlacedNineToTwelveMetresFromIt) {
    struct Case {
        float away;
        bool replaced;
    };
    // At 20 m the dog runs from where it waited, at 34 m it is first put closer. The distance at
    // which this changes lies somewhere between the two and is not pinned here.
    for (Case c : {Case{20, false}, Case{34, true}}) {
        SCOPED_TRACE(c.away);
        world.DestroyImmediate(world.Find("Firulais"));
        world.DestroyImmediate(world.Find("LlamarPerro"));
        player->transform().SetPosition(Vector3(-20, 0, 20));
        MakeDog(Vector2(5, 5), Vector2(40, 50));
        ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
        const Vector3 waited = dog->transform().position();
        // Straight across the floor from where the dog waits, clear of the block.
        Vector3 to = Vec3::Normalized(Vec3::Horizontal(Vector3(20, 0, -20) - waited));
        player->transform().SetPosition(waited + to * c.away);
        dog->CallDog();
        ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Running; }, 2));
        // Taken as soon as the phase reads Running, before the run has closed much of the
        // distance.
        const float d = Vec3::HorizontalDistance(dog->transform().position(), player->transform().position());
        if (c.replaced) {
            EXPECT_GE(d, 9.0f - 0.05f);
            EXPECT_LE(d, 12.0f + 0.05f);
        } else {
            EXPECT_LT(Vec3::Distance(dog->transform().position(), waited), 0.5f);
        }
    }
}

TEST_F(FirulaisTest, ACharacterTheMeshCannotReachSkipsTheVisitAndTheNextOneComesWhenItCan) {
    // On top of the block no point 5 to 8 m away lies at the character's height.
    player->transform().SetPosition(Vector3(0, kBlockTop, 0));
    MakeDog(Vector2(5, 5), Vector2(10, 10));
    bool appeared = false;
    dog->OnFirulaisAppears.Add("test", [&] { appeared = true; });
    // The 5 s wait, one frame for each placement try and half a second to spare. It has to stay
    // well short of the next 10 s wait, or the second visit could fall into this check.
    world.RunFor(5 + Firulais::kPlacementTries * kFrame + 0.5);
    EXPECT_FALSE(appeared);
    EXPECT_EQ(dog->phase(), Firulais::Phase::Hidden);
    EXPECT_FALSE(model()->activeSelf());

    player->transform().SetPosition(Vector3(12, 0, 12));
    // Back on the floor the character can be reached, and the next 10 s wait is already running,
    // so 11 s are enough.
    ASSERT_TRUE(RunUntil([&] { return appeared; }, 11));
    EXPECT_TRUE(button->callButton->interactable());
}

TEST_F(FirulaisTest, ASpotTheDogCannotReachEndsTheRunAtTheEndOfItsPath) {
    player->transform().SetPosition(Vector3(8, 0, 0));
    MakeDog(Vector2(5, 5), Vector2(40, 50), 2);
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Waiting; }, 7));
    // The character climbs the block and calls from its top.
    player->transform().SetPosition(Vector3(0, kBlockTop, 0));
    dog->CallDog();
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Dropping; }, 8));
    // The block reaches 3 m from the centre on each side, so a dog stopped at its foot is more
    // than 2 m away, while one that got on top could be nearer.
    EXPECT_GT(Vec3::HorizontalDistance(dog->transform().position(), Vector3(0, 0, 0)), 2.0f);
    ASSERT_TRUE(RunUntil([&] { return Gifts().size() == 2; }, 1.5));
    ASSERT_TRUE(RunUntil([&] { return dog->phase() == Firulais::Phase::Hidden; }, 8));
}

TEST_F(FirulaisTest, AnEmptyCollectionDropsNothingAndTheVisitGoesOn) {
    MakeDog(Vector2(5, 5), Vector2(40, 50), 0);
    // The returned time is not needed; the helper's own checks prove that the visit went from the
    // call to the exit without gifts.
    CallAndWaitForExit();
    EXPECT_TRUE(Gifts().empty());
    EXPECT_EQ(dog->phase(), Firulais::Phase::Hidden);
}

}  // namespace CompanionTest
