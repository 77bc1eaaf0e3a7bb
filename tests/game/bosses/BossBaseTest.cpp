/*
 * Checks how a boss's self-heal starts, runs and stops, with BossLevel1 as the concrete boss.
 * Damage goes in through TakeDamage and adds up in currentTakenDamage; once it reaches
 * takenDamageToHeal the boss heals, ignores hits and gives up its pursuit until StopHeal is called
 * or its life is full. The tests drive the simulated world by hand, then read the boss's public
 * state, its animator flags and the boss bar. MakeLoneBoss has to run first, because it creates
 * the player and bar that they use.
 */
#include "game/bosses/BossBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layers.h"
#include "game/bosses/BossLevel1.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using DefaultNamespace::BossLevel1;
using BossesTest::BossRig;

namespace {

class BossBaseTest : public BossRig {
protected:
    // A gunfire boss with no one in sight: hits without a causer start no pursuit.
    BossLevel1* MakeLoneBoss(float life, float takenDamageToHeal) {
        MakePlayer(Vector3(25, 0, 25));
        MakeBossBar();
        BossLevel1* boss = MakeBoss<BossLevel1>(Vector3(0, 0, 0), life, "Boss_Tuerto", [&](BossLevel1& b) {
            b.takenDamageToHeal = takenDamageToHeal;
        });
        world.StepFrames(1);
        return boss;
    }
    static float Life(BossLevel1& boss) { return boss.healthComponent()->life; }
};

}  // namespace

TEST_F(BossBaseTest, AHealStartsWhenTheDamageSinceTheLastOneReachesItsShare) {
    BossLevel1* boss = MakeLoneBoss(1000, 500);
    int heals = 0;
    boss->OnHeal.Add("count", [&] { ++heals; });
    boss->TakeDamage(200, nullptr);
    boss->TakeDamage(200, nullptr);
    EXPECT_FALSE(boss->isHealing);
    EXPECT_FLOAT_EQ(boss->currentTakenDamage, 400);
    // 200 + 200 leaves the sum at 400, under the share of 500; this hit takes it to 550, which
    // starts the heal and resets the sum to 0.
    boss->TakeDamage(150, nullptr);
    EXPECT_TRUE(boss->isHealing);
    EXPECT_EQ(heals, 1);
    EXPECT_FLOAT_EQ(boss->currentTakenDamage, 0) << "the overshoot of 50 is dropped";
    EXPECT_FLOAT_EQ(Life(*boss), 450) << "the hit that starts the heal still lands in full";
    EXPECT_EQ(boss->gameObject().layer(), Layers::NameToLayer("Default"));
    EXPECT_TRUE(boss->anim->GetBool("IsHealing"));
    EXPECT_FALSE(boss->anim->GetBool("IsShooting"));
}

TEST_F(BossBaseTest, AHealFollowsEveryShareNotOnlyTheFirst) {
    BossLevel1* boss = MakeLoneBoss(1000, 100);
    int heals = 0;
    boss->OnHeal.Add("count", [&] { ++heals; });
    for (int share = 0; share < 3; ++share) {
        boss->TakeDamage(100, nullptr);
        EXPECT_TRUE(boss->isHealing);
        // Hits don't count during a heal, so without this stop the next round's 100 would be lost
        // and the count would stay at 1.
        boss->StopHeal();
        EXPECT_FALSE(boss->isHealing);
    }
    EXPECT_EQ(heals, 3);
}

TEST_F(BossBaseTest, NothingHurtsOrCountsWhileItHeals) {
    BossLevel1* boss = MakeLoneBoss(1000, 100);
    boss->TakeDamage(100, nullptr);
    ASSERT_TRUE(boss->isHealing);
    float life = Life(*boss);
    boss->TakeDamage(300, &testPlayer()->gameObject());
    EXPECT_FLOAT_EQ(Life(*boss), life);
    EXPECT_FLOAT_EQ(boss->currentTakenDamage, 0);
    EXPECT_FALSE(boss->isPursuing()) << "a hit while healing starts no pursuit either";
}

TEST_F(BossBaseTest, ItHealsFiveAPointEverySecondUntilItsLifeIsFull) {
    BossLevel1* boss = MakeLoneBoss(1000, 700);
    boss->TakeDamage(700, nullptr);
    ASSERT_FLOAT_EQ(Life(*boss), 300);
    // The extra 0.05 s lets the first one-second tick land even when it needs 61 frames, yet is
    // far too short for a second tick.
    world.RunFor(1.05, kFrame);
    EXPECT_FLOAT_EQ(Life(*boss), 305);
    EXPECT_FLOAT_EQ(boss->currentDamageHealed, 1);
    // 700 missing points at 5 a tick take 140 ticks, so currentDamageHealed counts ticks, not
    // points, and 150 s leaves room for 61-frame ticks (about 142.3 s).
    ASSERT_TRUE(RunUntil([&] { return !boss->isHealing; }, 150));
    EXPECT_FLOAT_EQ(Life(*boss), 1000);
    EXPECT_FLOAT_EQ(boss->currentDamageHealed, 140);
    // A tick comes once the sum of frame times reaches 1, which the float sum of sixty 1/60 s
    // frames may just miss: 60 or 61 frames a tick.
    EXPECT_GE(world.time().time, 140);
    EXPECT_LE(world.time().time, 144);
    EXPECT_EQ(boss->gameObject().layer(), Layers::NameToLayer("Enemy"));
    EXPECT_FALSE(boss->anim->GetBool("IsHealing"));
}

TEST_F(BossBaseTest, StoppingAHealWithoutATargetLeavesItWaiting) {
    BossLevel1* boss = MakeLoneBoss(1000, 100);
    boss->TakeDamage(100, nullptr);
    boss->StopHeal();
    world.RunFor(0.5, kFrame);
    EXPECT_FALSE(boss->isPursuing());
    EXPECT_EQ(boss->currentTargetTransform(), nullptr);
    MovePlayer(Vector3(1, 0, 1));
    EXPECT_TRUE(RunUntil([&] { return boss->isPursuing(); }, 1)) << "the next detection starts a pursuit";
}

TEST_F(BossBaseTest, StoppingAHealResumesThePursuitOfItsTarget) {
    BossLevel1* boss = MakeLoneBoss(1000, 100);
    boss->attackViewRange = 40;
    MovePlayer(Vector3(1, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return boss->isPursuing(); }, 1));
    boss->TakeDamage(100, nullptr);
    EXPECT_FALSE(boss->isPursuing()) << "the heal ends the pursuit loop";
    world.RunFor(0.5, kFrame);
    boss->StopHeal();
    EXPECT_TRUE(boss->isPursuing());
    EXPECT_EQ(boss->currentTargetTransform(), &testPlayer()->transform());
}

TEST_F(BossBaseTest, ALethalHitThatStartsAHealEndsTheHealWithTheBoss) {
    BossLevel1* boss = MakeLoneBoss(100, 50);
    boss->TakeDamage(150, nullptr);
    EXPECT_TRUE(boss->healthComponent()->IsDead());
    EXPECT_FALSE(boss->isHealing);
    // The hit of 150 passes both the share of 50 and the life of 100. Two seconds would fit at
    // least one tick of 5, so life staying at 0 shows the heal is over.
    world.RunFor(2, kFrame);
    EXPECT_FLOAT_EQ(Life(*boss), 0);
    EXPECT_FALSE(bar->container->activeSelf());
}

TEST_F(BossBaseTest, OnHealComesBeforeTheBarTurnsGreen) {
    BossLevel1* boss = MakeLoneBoss(1000, 100);
    std::vector<Color> seen;
    // The colour is sampled inside the callback, since by the time TakeDamage returns the bar is
    // already green.
    boss->OnHeal.Add("look", [&] { seen.push_back(bar->lifeBar->color()); });
    boss->TakeDamage(100, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0], bar->greenColor);
    EXPECT_EQ(bar->lifeBar->color(), bar->greenColor);
    EXPECT_TRUE(bar->healingParticleSystem->isPlaying());
    boss->StopHeal();
    EXPECT_EQ(bar->lifeBar->color(), bar->redColor);
    EXPECT_FALSE(bar->healingParticleSystem->isPlaying());
}
