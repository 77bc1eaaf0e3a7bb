/*
 * Runs a whole combat scene through input and weapon calls, and measures when the character stands
 * still and when it walks again. A weapon change, a grenade throw and a bat swing hold it for a
 * time, and the last test adds a hold set by a script. The tests push the horizontal axis and run
 * the clock to just before and just after the expected release, so the lengths and order of the
 * runs are part of what is checked.
 */
#include "CombatTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

using combattest::CombatScene;
using combattest::kDt;

namespace {

// Vertical velocity is left out, so that rising or falling is not taken for walking.
float Speed(const CombatScene& s) {
    engine::Vector3 v = s.body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

TEST(Player, AWeaponChangeStopsTheCharacterAndHoldsItForThreeTenthsOfASecond) {
    CombatScene s;
    s.world.input().SetAxis("Horizontal", 1);
    // The character has to be moving already, or the zero speed after the change would prove
    // nothing.
    s.world.RunFor(0.2, kDt);
    ASSERT_GT(Speed(s), 1.0f);

    s.selection->ChangeWeaponToTheRight();
    EXPECT_TRUE(s.player->blockMovementWeaponSelection());
    EXPECT_FLOAT_EQ(Speed(s), 0);
    EXPECT_EQ(s.animator->GetInteger("Weapon"), 1);  // the rifle
    EXPECT_EQ(s.pose(), "Switcher");

    s.world.RunFor(0.25, kDt);
    EXPECT_FLOAT_EQ(Speed(s), 0);  // the stick is not read meanwhile
    EXPECT_TRUE(s.player->blockMovementWeaponSelection());
    // 0.25 s and 0.1 s make 0.35 s, just past the 0.3 s hold.
    s.world.RunFor(0.1, kDt);
    EXPECT_FALSE(s.player->blockMovementWeaponSelection());
    s.world.RunFor(0.1, kDt);
    EXPECT_GT(Speed(s), 1.0f);
}

TEST(Player, AGrenadeThrowHoldsTheCharacterAndRefusesARollUntilTheClipEnds) {
    CombatScene s;
    s.world.input().SetAxis("Horizontal", 1);
    s.combat->ThrowGrenade();
    s.player->Roll();
    EXPECT_FALSE(s.player->isRolling);
    s.world.RunFor(0.5, kDt);
    EXPECT_FLOAT_EQ(Speed(s), 0);
    s.world.RunFor(0.6, kDt);  // the finish event at 0.85 s
    EXPECT_FALSE(s.combat->isThrowingGrenade);
    EXPECT_GT(Speed(s), 1.0f);
}

TEST(Player, ABatSwingHoldsTheCharacterUntilTheBatMayAttackAgain) {
    CombatScene s;
    s.selection->ChangeWeaponToTheLeft();  // pistol to bat
    ASSERT_EQ(s.combat->weapon.Get(), s.bat);
    s.world.input().SetAxis("Horizontal", 1);
    s.world.RunFor(0.5, kDt);
    ASSERT_GT(Speed(s), 1.0f);

    s.combat->FireWeapon();
    s.world.RunFor(0.1, kDt);  // the swing's start event at 0.05 s
    EXPECT_FALSE(s.bat->allowToAttack);
    EXPECT_TRUE(s.player->stopPlayer());
    EXPECT_FLOAT_EQ(Speed(s), 0);
    s.selection->ChangeWeaponToTheRight();
    s.combat->ThrowGrenade();
    EXPECT_EQ(s.combat->weapon.Get(), s.bat);  // no change and no throw during a swing
    EXPECT_EQ(s.data->currentGranades, 2);

    s.world.RunFor(0.6, kDt);  // the finish event at 0.62 s
    EXPECT_TRUE(s.bat->allowToAttack);
    EXPECT_FALSE(s.player->stopPlayer());
    s.world.RunFor(0.1, kDt);
    EXPECT_GT(Speed(s), 1.0f);
}

TEST(Player, AScriptHoldTurnsTheBatRuleOff) {
    CombatScene s;
    s.selection->ChangeWeaponToTheLeft();
    s.world.RunFor(0.5, kDt);
    s.combat->FireWeapon();
    s.world.RunFor(0.1, kDt);
    // The script takes over in the middle of a swing, so once the bat is ready again the script's
    // hold is what still stops the player.
    s.player->StopPlayer(true);
    s.world.RunFor(1.0, kDt);
    EXPECT_TRUE(s.bat->allowToAttack);
    EXPECT_TRUE(s.player->stopPlayer());  // still held by the script
    s.player->StopPlayer(false);
    s.world.input().SetAxis("Horizontal", 1);
    s.world.RunFor(0.2, kDt);
    EXPECT_GT(Speed(s), 1.0f);
}

