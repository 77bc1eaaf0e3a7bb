/*
 * Follows the bar through a boss's life, from filled on the first frame to hidden on death, then
 * takes a boss through pursuit, healing and death with no bar present.
 */
#include "game/bosses/HealthBarBosses.h"

#include <gtest/gtest.h>

#include "game/bosses/BossLevel1.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossLevel1;

namespace {
class HealthBarBossesTest : public BossRig {};
}  // namespace

TEST_F(HealthBarBossesTest, TheBarShowsTheBossLifeFromItsFirstFrameAndHidesOnDeath) {
    MakePlayer(Vector3(1, 0, 1));
    MakeBossBar();
    // 1 of 7 leaves the slider near 0.14, so the full slider and the 400 read a frame later must
    // come from the new boss.
    bar->UpdateSlider(1, 7);  // whatever it showed before this boss
    BossLevel1* boss = MakeBoss<BossLevel1>(Vector3(0, 0, 0), 400, "Boss_Tuerto");
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(bar->slider->value(), 1);
    EXPECT_EQ(bar->lifeText->text(), "400");
    EXPECT_TRUE(RunUntil([&] { return bar->container->activeSelf(); }, 1)) << "shown when the pursuit starts";
    boss->TakeDamage(100, nullptr);
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.75f);
    EXPECT_EQ(bar->lifeText->text(), "300");
    boss->TakeDamage(300, nullptr);
    EXPECT_FALSE(bar->container->activeSelf());
    EXPECT_EQ(bar->lifeText->text(), "0");
}

TEST_F(HealthBarBossesTest, ABossWithoutABarOnTheScreenStillFights) {
    MakePlayer(Vector3(1, 0, 1));
    BossLevel1* boss = MakeBoss<BossLevel1>(Vector3(0, 0, 0), 400, "Boss_Tuerto", [](BossLevel1& b) { b.takenDamageToHeal = 50; });
    ASSERT_TRUE(RunUntil([&] { return boss->isPursuing(); }, 1));
    boss->TakeDamage(60, nullptr);
    EXPECT_TRUE(boss->isHealing);
    boss->StopHeal();
    // The first 60 passed the threshold of 50 and left 340 of the 400, so a blow of 400 is more
    // than enough.
    boss->TakeDamage(400, nullptr);
    EXPECT_TRUE(boss->healthComponent()->IsDead());
}
