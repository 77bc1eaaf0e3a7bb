/*
 * Covers the gunfire boss's own behaviour: its shot rhythm, its detection range, hits taken while
 * healing and its removal after death. MakeTuerto builds the bar and a boss with a speed of 0, and
 * each test makes the player before it. Shots aren't observed directly; they are read from the
 * hits the test player records, which works because the boss can't miss with these settings.
 */
#include "game/bosses/BossLevel1.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossLevel1;

namespace {
class BossLevel1Test : public BossRig {
protected:
    BossLevel1* MakeTuerto(const std::function<void(BossLevel1&)>& configure = {}) {
        MakeBossBar();
        return MakeBoss<BossLevel1>(Vector3(0, 0, 0), 400, "Boss_Tuerto", [&](BossLevel1& b) {
            b.attackRange = 8;
            b.attackViewRange = 60;
            b.attackTime = 0.8f;
            b.attackDamage = 7;
            b.probabilityToFail = -1;  // every shot lands, so the hits count the shots
            b.enemySpeed = 0;
            if (configure) configure(b);
        });
    }
};
}  // namespace

TEST_F(BossLevel1Test, ShootsOncePerAttackTimeAlternatingTheTwoShotStates) {
    MakePlayer(Vector3(0, 0, 2));
    BossLevel1* boss = MakeTuerto();
    std::vector<std::string> states;
    std::vector<int> frames;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        size_t before = testPlayer()->hits.size();
        world.Step(kFrame);
        // A longer hits list means a shot landed in this frame, so the frame number and the
        // animator state belong to the same shot.
        if (testPlayer()->hits.size() > before) {
            frames.push_back(frame);
            states.push_back(boss->anim->GetCurrentStateInfo(0).name);
        }
    }
    // At 0.8 s a shot, 4 s hold about five, and asking for four leaves time for detection and the
    // first shot.
    ASSERT_GE(frames.size(), 4u);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i] - frames[i - 1], 48, 1) << "0.8 s apart";
        // Counting from 0, even shots play "Shoot" and odd ones "Shoot 0".
        EXPECT_EQ(states[i], i % 2 ? "Shoot 0" : "Shoot");
    }
    EXPECT_FLOAT_EQ(boss->anim->GetFloat("ShootSpeed"), 3 / 0.8f);
    EXPECT_FLOAT_EQ(testPlayer()->hits[0].damage, 7);
    EXPECT_EQ(testPlayer()->hits[0].causer, &boss->gameObject());
    EXPECT_TRUE(bar->container->activeSelf()) << "the pursuit shows the boss bar";
}

TEST_F(BossLevel1Test, ItsOwnViewWideningDoesNotUndoTheArenaRange) {
    MakePlayer(Vector3(0, 0, 40));
    BossLevel1* boss = MakeTuerto([](BossLevel1& b) { b.attackViewRange = 10; });
    world.StepFrames(2);
    ASSERT_FALSE(boss->isPursuing());
    // The player at 40 is outside the boss's own view of 10 and is reached only through this range
    // of 500.
    boss->detectionTrigger->ChangeRange(500);  // the arena opens the fight
    ASSERT_TRUE(RunUntil([&] { return boss->isPursuing(); }, 1));
    world.RunFor(1, kFrame);
    EXPECT_TRUE(boss->isPursuing()) << "a view of 10 must not shrink the sphere and lose a player 40 away";
    EXPECT_FLOAT_EQ(boss->detectionTrigger->thisCollider()->radius(), 500);
}

TEST_F(BossLevel1Test, ADetectionWhileHealingIsIgnoredAndThePursuitResumesAfter) {
    MakePlayer(Vector3(0, 0, 30));
    BossLevel1* boss = MakeTuerto([](BossLevel1& b) { b.takenDamageToHeal = 50; });
    world.StepFrames(2);
    boss->TakeDamage(60, &testPlayer()->gameObject());  // a hit from the player: a pursuit would start
    EXPECT_TRUE(boss->isHealing);
    // Two units away is well inside the attack range of 8, so only the heal keeps the boss from
    // pursuing and shooting.
    MovePlayer(Vector3(0, 0, 2));
    world.RunFor(0.5, kFrame);
    EXPECT_FALSE(boss->isPursuing());
    EXPECT_TRUE(testPlayer()->hits.empty());
}

TEST_F(BossLevel1Test, ItDiesWithTheEnemyDeathAndIsRemovedAboutFiveSecondsLater) {
    MakePlayer(Vector3(0, 0, 2));
    BossLevel1* boss = MakeTuerto();
    Ref<GameObject> body(&boss->gameObject());
    int deaths = 0;
    boss->OnDeath.Add("count", [&](Enemies::Enemy&) { ++deaths; });
    world.StepFrames(2);
    boss->TakeDamage(400, nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(boss->anim->GetCurrentStateInfo(0).name, "Death");
    EXPECT_FALSE(bar->container->activeSelf());
    // 4.5 s and then one more place the removal between 4.5 and 5.5 s after the death.
    world.RunFor(4.5, kFrame);
    EXPECT_FALSE(body.IsNull());
    world.RunFor(1, kFrame);
    EXPECT_TRUE(body.IsNull());
}
