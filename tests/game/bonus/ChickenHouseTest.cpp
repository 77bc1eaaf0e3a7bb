/*
 * Exercises the coop of the chicken chase: its clock, deliveries into the nests, the counter and
 * the single result when time runs out. Make builds the farmer, the chicken points and the house,
 * and records each OnResult call in `results`. Deliver then plays a whole catch and walk in the
 * stepped world, so a delivery depends on the catch hold, the walk and the entry into the coop
 * together. Tests read the labels and the house's public fields after stepping, and the world has
 * to advance before a change shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bonus/ChickenHouse.h"
#include "tests/game/bonus/ChaseTestScene.h"

using engine::Vec3;
using engine::Vector3;

namespace ChaseTest {

TEST(ChickenHouseTime, ShowsWholeMinutesAndSecondsWithTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are dropped, not rounded: 179.99 s holds 2 whole minutes and 59 whole seconds,
    // hence 02:59. A time slightly below zero, as a last frame can leave it, shows 00:00, and 6000
    // s shows 100:00, since minutes grow a digit and never roll over into hours.
    for (Case c : {Case{600, "10:00"}, Case{180, "03:00"}, Case{179.99f, "02:59"}, Case{59.5f, "00:59"}, Case{61, "01:01"},
                   Case{0.4f, "00:00"}, Case{0, "00:00"}, Case{-0.01f, "00:00"}, Case{6000, "100:00"}})
        EXPECT_EQ(ChickenHouse::FormatTime(c.seconds), c.shown) << c.seconds;
}

class ChickenHouseTest : public ChaseScene {
protected:
    // 3.5 m beyond the last point that Make sets, (-10, 0, 0), which is why that point counts as
    // the one by the coop.
    const Vector3 kCoop{-13.5f, 0, 0};
    // One entry per OnResult call, so the size tells how often the result came and the value tells
    // whether it was a win.
    std::vector<bool> results;

    // Time is authored in minutes while house->timeRemaining counts seconds, so 10 becomes 600.
    // The closing frame lets the new components run once before a test reads a label. Calling this
    // twice in one test needs the earlier objects destroyed first, because the tests look things
    // up by name.
    void Make(float minutes, int toWin, int nests = 3) {
        MakeFarmer(Vector3(0, 0, 0));
        MakePoints({Vector3(10, 0, 10), Vector3(10, 0, -10), Vector3(-10, 0, 0)});
        MakeHouse(kCoop, nests, minutes, toWin);
        house->OnResult.Add("test", [this](bool won) { results.push_back(won); });
        world.Step(kFrame);
    }
    void Place(const Vector3& at) {
        farmer->transform().SetPosition(at);
        // Speed left from the last walk would carry him off the spot he was just put on.
        farmer->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(0, 0, 0));
    }
    // Catches a chicken set beside the farmer and walks him into the coop.
    BonusLevel::ChickenBL* Deliver() {
        // A previous delivery left him inside the coop, so each one starts again from the same
        // place 13.5 m away.
        Place(Vector3(0, 0, 0));
        world.StepFrames(2);
        BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0.5f, 0, 0));
        // The chicken needs a frame in the world before the catch looks for what is in reach.
        world.StepFrames(1);
        farmer->InnerCatch();
        EXPECT_EQ(farmer->carriedChicken(), chicken);
        // Outlasts the two-second hold of a catch, during which the stick does not move him.
        world.RunFor(2.1);
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this
        // method returns the chicken.
        EXPECT_TRUE(WalkTo(kCoop, 0.5f, 6));
        world.StepFrames(2);
        return chicken;
    }
};

TEST_F(ChickenHouseTest, TheClockShowsTheAuthoredMinutesUntilItStarts) {
    Make(10, 10);
    EXPECT_FLOAT_EQ(house->timeRemaining, 600);
    EXPECT_EQ(timerLabel->text(), "10:00");
    world.RunFor(5);
    EXPECT_EQ(timerLabel->text(), "10:00");
    house->StartTimer();
    world.RunFor(1.5);
    // 600 - 1.5 leaves 598.5 s, shown as 9 minutes and 58 whole seconds.
    EXPECT_EQ(timerLabel->text(), "09:58");
}

TEST_F(ChickenHouseTest, AChickenCarriedInGoesToANestCountsAndBringsANewOne) {
    Make(3, 10);
    const size_t before = world.FindObjectsOfType<BonusLevel::ChickenBL>().size();
    BonusLevel::ChickenBL* chicken = Deliver();
    ASSERT_TRUE(chicken->isDelivered());
    EXPECT_EQ(house->grabbedChickenCount, 1);
    EXPECT_EQ(counterLabel->text(), "1/10");
    EXPECT_FALSE(farmer->isCarrying());
    EXPECT_FALSE(farmer->chickenGrabbed->activeSelf());
    const Vector3 nest = world.Find("Nido0")->transform().position();
    // Only x and z are compared, so the height at which the chicken sits in the nest is free.
    EXPECT_LE(std::abs(chicken->transform().position().x - nest.x), 0.1f);
    EXPECT_LE(std::abs(chicken->transform().position().z - nest.z), 0.1f);
    // The catch switches this object off; the delivery has to switch it on again or the chicken
    // would sit in the nest unseen.
    EXPECT_TRUE(chicken->objectsToDeactivate[0]->activeSelf());

    std::vector<BonusLevel::ChickenBL*> all = world.FindObjectsOfType<BonusLevel::ChickenBL>();
    ASSERT_EQ(all.size(), before + 2);  // the one caught and its replacement
    // The loop below keeps whichever chicken is not the delivered one, which singles out the
    // replacement as long as no others stood in the scene beforehand.
    BonusLevel::ChickenBL* fresh = nullptr;
    for (BonusLevel::ChickenBL* c : all)
        if (c != chicken) fresh = c;
    ASSERT_TRUE(fresh);
    // Never at the last point, by the coop.
    const bool atStart = Vec3::Equal(fresh->transform().position(), Vector3(10, 0, 10)) ||
                         Vec3::Equal(fresh->transform().position(), Vector3(10, 0, -10));
    EXPECT_TRUE(atStart);
}

TEST_F(ChickenHouseTest, MoreChickensThanNestsFillTheFirstNestsAgain) {
    Make(3, 10, 2);
    std::vector<BonusLevel::ChickenBL*> delivered;
    // With two nests the third chicken, index 2, wraps round to nest 0.
    for (int i = 0; i < 3; ++i) delivered.push_back(Deliver());
    EXPECT_EQ(counterLabel->text(), "3/10");
    const Vector3 first = world.Find("Nido0")->transform().position();
    EXPECT_LE(std::abs(delivered[2]->transform().position().x - first.x), 0.1f);
    EXPECT_LE(std::abs(delivered[2]->transform().position().z - first.z), 0.1f);
}

TEST_F(ChickenHouseTest, WalkingInEmptyHandedChangesNothing) {
    Make(3, 10);
    const size_t before = world.FindObjectsOfType<BonusLevel::ChickenBL>().size();
    ASSERT_TRUE(WalkTo(kCoop, 0.5f, 6));
    world.StepFrames(3);
    EXPECT_EQ(house->grabbedChickenCount, 0);
    EXPECT_EQ(counterLabel->text(), "0/10");
    EXPECT_EQ(world.FindObjectsOfType<BonusLevel::ChickenBL>().size(), before);
}

TEST_F(ChickenHouseTest, TheResultComesAtZeroAndNeverBefore) {
    struct Case {
        int delivered;
        bool won;
    };
    // The goal is 2, so reaching it exactly wins, one short loses and one over still wins.
    for (Case c : {Case{2, true}, Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.delivered);
        results.clear();
        // All cases share one world, so the previous scene goes first. The immediate form matters:
        // the loop repeats until Find returns nothing, and an object merely marked for later
        // removal could be found again.
        for (const char* name : {"Granjero", "Puntos", "HUD", "Final", "Gallinero", "Nidos"})
            while (auto* o = world.Find(name)) world.DestroyImmediate(o);
        Make(0.05f, 2);  // three seconds
        house->StartTimer();
        // Set directly, as three seconds are too short for even one real delivery with its
        // two-second hold and the walk.
        house->grabbedChickenCount = c.delivered;
        // Reaching the goal early ends nothing.
        ASSERT_TRUE(RunUntil([&] { return house->timeRemaining <= 0; }, 3.2));
        // The frame that brings the clock to zero only shows 00:00; the result follows in the next
        // frame.
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(timerLabel->text(), "00:00");
        world.Step(kFrame);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.won);
        EXPECT_EQ(timerLabel->text(), "00:00");
        EXPECT_FALSE(house->timerIsRunning);
        // The result must not be repeated while the clock stays at zero.
        world.RunFor(1);
        EXPECT_EQ(results.size(), 1u);
    }
}

// The tag and the layer alone match here, so an entry may count only if the object really carries
// the farmer's component.
TEST_F(ChickenHouseTest, APlayerTaggedObjectWithoutTheFarmerChangesNothing) {
    Make(3, 10);
    world.BeginCreationBatch();
    engine::GameObject* stray = world.CreateGameObject("Perro");
    stray->SetTag("Player");
    stray->SetLayer(engine::Layers::NameToLayer("Player"));
    // Starts well away from the coop, so that the later move makes it enter instead of being
    // inside from the beginning.
    stray->transform().SetPosition(Vector3(0, 0, 8));
    stray->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* capsule = stray->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.0f);
    world.EndCreationBatch();
    world.Step(kFrame);
    stray->transform().SetPosition(kCoop);
    world.StepFrames(3);
    EXPECT_EQ(house->grabbedChickenCount, 0);
    EXPECT_EQ(counterLabel->text(), "0/10");
}

TEST_F(ChickenHouseTest, ACoopWithoutNestsStillCountsTheChickenAndKeepsItOutOfPlay) {
    Make(3, 10, 0);
    BonusLevel::ChickenBL* chicken = Deliver();
    EXPECT_EQ(house->grabbedChickenCount, 1);
    EXPECT_TRUE(chicken->isDelivered());
    // With no nest to go to, the chicken is kept out of play by having its colliders off, so it
    // can't be caught and delivered a second time.
    for (engine::Collider* c : chicken->GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
}

}  // namespace ChaseTest
