/*
 * Tests the rifle in two ways of use: given a target from outside through FireWeapon2, or finding
 * its own with a scan. HoldFire keeps requesting shots, so the cooldown and the world's clock set
 * the pace. Results are read from the bullet count, the sounds, the log and the hits kept by the
 * target double. The scan tests attach a second rifle component to the same weapon object and
 * start its sweep with StartWeapon. The last test checks the template's values.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "game/GameContent.h"
#include "game/combat/AK47Weapon.h"
#include "game/combat/WeaponTestScene.h"

using namespace engine;
using DefaultNamespace::AK47Weapon;
using DefaultNamespace::TargetData;
using sweeptest::TargetDouble;
using weapontest::Armed;
using weapontest::TargetOf;

namespace {

// Opens the scan's sweep to the test, as an authored weapon would have it.
class ScanningRifle : public AK47Weapon {
public:
    using AK47Weapon::weaponData;
};

}  // namespace

TEST(AK47Weapon, HoldingFireShootsOncePerTimeToShootAgain) {
    World world;
    Armed<AK47Weapon> rifle(world, 10);
    rifle.weapon->timeToShootAgain = 1;
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    auto* trigger = rifle.HoldFire(TargetOf(enemy));
    // 2.5 s covers the shots at 0, 1 and 2 s and ends well before the one at 3 s.
    world.RunFor(2.5);

    // At t = 0, 1 and 2 s, each re-arm landing within the frame after its second is up.
    ASSERT_EQ(trigger->shotTimes.size(), 3u);
    EXPECT_LE(trigger->shotTimes[0], 1.0 / 60 + 1e-6);
    for (size_t i = 1; i < 3; ++i) {
        double gap = trigger->shotTimes[i] - trigger->shotTimes[i - 1];
        // The gap may fall short by float error but not by a frame, and may run over by the one
        // frame in which the re-arm is noticed.
        EXPECT_GE(gap, 1.0 - 1e-4);
        EXPECT_LE(gap, 1.0 + 1.0 / 60 + 1e-4);
    }
    EXPECT_EQ(rifle.data->currentBullets, 7);
    const auto& hits = enemy->GetComponent<TargetDouble>()->hits;
    ASSERT_EQ(hits.size(), 3u);
    for (auto& h : hits) {
        EXPECT_EQ(h.damage, 15);
        EXPECT_EQ(h.causer.Get(), rifle.weaponObject);
    }
    EXPECT_EQ(rifle.Played(rifle.shot), 3);
    EXPECT_EQ(rifle.Played(rifle.click), 0);
}

TEST(AK47Weapon, EmptyMagazineClicksAtTheRateOfFireAndNeverHurts) {
    World world;
    Armed<AK47Weapon> rifle(world, 0);
    rifle.weapon->timeToShootAgain = 1;
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    rifle.HoldFire(TargetOf(enemy));
    world.RunFor(2.5);
    // Clicks keep the same cooldown as shots: three in 2.5 s, just as a loaded rifle fires three
    // times.
    EXPECT_EQ(rifle.Played(rifle.click), 3);
    EXPECT_EQ(rifle.Played(rifle.shot), 0);
    EXPECT_FALSE(rifle.flash->isPlaying());
    EXPECT_TRUE(rifle.Playing("Vacio", 1));
    EXPECT_EQ(rifle.data->currentBullets, 0);
    EXPECT_TRUE(enemy->GetComponent<TargetDouble>()->hits.empty());
}

TEST(AK47Weapon, LastBulletsGoThenTheMagazineClicks) {
    World world;
    Armed<AK47Weapon> rifle(world, 2);
    rifle.weapon->timeToShootAgain = 0.15f;
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    rifle.HoldFire(TargetOf(enemy));
    world.RunFor(1.0);
    EXPECT_EQ(rifle.Played(rifle.shot), 2);
    // 0.15 s is 9 frames at 60 a second. Even if each re-arm lands a frame late, 1 s holds
    // requests at frames 0, 10, 20, 30, 40 and 50, so two shots leave at least four clicks.
    EXPECT_GE(rifle.Played(rifle.click), 4);
    EXPECT_EQ(rifle.data->currentBullets, 0);
    EXPECT_EQ(enemy->GetComponent<TargetDouble>()->hits.size(), 2u);
}

TEST(AK47Weapon, ShotWithoutTargetSpendsABulletAndSaysNothingToHit) {
    World world;
    Armed<AK47Weapon> rifle(world, 5);
    LogCapture log;
    // An empty TargetData stands for no target; the shot still costs a round and plays its sound,
    // animation and flash.
    rifle.weapon->FireWeapon2(TargetData{});
    EXPECT_EQ(rifle.data->currentBullets, 4);
    EXPECT_EQ(rifle.Played(rifle.shot), 1);
    EXPECT_TRUE(rifle.Playing("BK_Rifle_Fire", 1));
    EXPECT_TRUE(rifle.flash->isPlaying());
    EXPECT_TRUE(log.Contains("nothing to hit"));
}

TEST(AK47Weapon, RequestsWhileCoolingDownAreIgnored) {
    World world;
    Armed<AK47Weapon> rifle(world, 5);
    rifle.weapon->timeToShootAgain = 0.5f;
    rifle.weapon->FireWeapon2(TargetData{});
    rifle.weapon->FireWeapon2(TargetData{});
    world.RunFor(0.4);
    rifle.weapon->FireWeapon2(TargetData{});
    EXPECT_EQ(rifle.data->currentBullets, 4);
    // 0.4 s + 0.2 s is past the 0.5 s cooldown. The refused request at 0.4 s must not restart it,
    // or the next one would be refused as well.
    world.RunFor(0.2);
    rifle.weapon->FireWeapon2(TargetData{});
    EXPECT_EQ(rifle.data->currentBullets, 3);
}

TEST(AK47Weapon, TargetDestroyedSinceItWasChosenIsAMiss) {
    World world;
    Armed<AK47Weapon> rifle(world, 5);
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    TargetData stale = TargetOf(enemy);
    world.Destroy(enemy);
    world.StepFrames(1);
    // The capture opens after the target is gone, so the message has to come from the shot.
    LogCapture log;
    rifle.weapon->FireWeapon2(stale);
    EXPECT_EQ(rifle.data->currentBullets, 4);
    EXPECT_TRUE(log.Contains("nothing to hit"));
}

TEST(AK47Weapon, TargetWithoutDamageTakesNothing) {
    World world;
    Armed<AK47Weapon> rifle(world, 5);
    GameObject* crate = sweeptest::MakeTarget(world, "crate", {0, 0, 4}, 0.5f, false);
    LogCapture log;
    rifle.weapon->FireWeapon2(TargetOf(crate));
    EXPECT_EQ(rifle.data->currentBullets, 4);
    // The crate was there to be hit, so this is not logged as a miss, though the bullet is spent.
    EXPECT_FALSE(log.Contains("nothing to hit"));
}

TEST(AK47Weapon, ScanHighlightsWhatItsOwnSweepFindsAndFiresAFixedAmount) {
    World world;
    Armed<AK47Weapon> base(world, 5);
    auto* rifle = base.weaponObject->AddComponent<ScanningRifle>();
    rifle->playerData = base.data;
    rifle->weaponData.colliderRay = sweeptest::CharacterSweep(base.character);
    rifle->timeToShootAgain = 0.5f;
    // A value unlike the 15 expected below, which shows that FireWeapon does not take its damage
    // from this field.
    rifle->damage = 40;
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    TargetDouble* dummy = enemy->GetComponent<TargetDouble>();

    rifle->StartWeapon().Forget();
    world.StepFrames(3);
    // Several frames of scanning give one select: the target is told when it is found, not on each
    // sweep.
    EXPECT_EQ(dummy->selects, 1);
    rifle->FireWeapon();
    rifle->FireWeapon();  // cooling down
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_EQ(dummy->hits[0].damage, 15);
    world.RunFor(0.6);
    rifle->FireWeapon();
    EXPECT_EQ(dummy->hits.size(), 2u);

    // z = 40 is out of the sweep's reach, so the scan has to drop its target.
    enemy->transform().SetPosition({0, 0, 40});
    world.StepFrames(2);
    EXPECT_EQ(dummy->unselects, 1);

    rifle->StopWeapon();
    // The enemy is back where the sweep found it before, so a scan still running would raise
    // selects to 2.
    enemy->transform().SetPosition({0, 0, 4});
    world.StepFrames(5);
    EXPECT_EQ(dummy->selects, 1);  // the scan has ended
}

TEST(AK47Weapon, DestroyingTheRifleEndsItsScan) {
    World world;
    Armed<AK47Weapon> base(world, 5);
    auto* rifle = base.weaponObject->AddComponent<ScanningRifle>();
    rifle->weaponData.colliderRay = sweeptest::CharacterSweep(base.character);
    rifle->StartWeapon().Forget();
    world.StepFrames(2);
    world.Destroy(base.weaponObject);
    world.StepFrames(1);
    // Made after the rifle is gone: a scan that outlived it would find this enemy at the usual
    // spot and select it.
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    world.StepFrames(5);
    EXPECT_EQ(enemy->GetComponent<TargetDouble>()->selects, 0);
}

TEST(AK47Weapon, TemplateCarriesTheAuthoredValuesAndStartsPutAway) {
    gamecontent::GameContent content;
    World world;
    GameObject* o = Instantiate(TemplateRef::FromFile("templates/weapons/AK47.json"), {0, 0, 0}, Rotation::Identity());
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf());
    auto* rifle = o->GetComponent<AK47Weapon>();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->weaponType, DefaultNamespace::WeaponType::Riffle);
    EXPECT_FLOAT_EQ(rifle->timeToShootAgain, 0.15f);
    EXPECT_FLOAT_EQ(rifle->damage, 8);
    EXPECT_TRUE(rifle->weaponSprite);
    EXPECT_TRUE(rifle->shootSFX);
    EXPECT_TRUE(rifle->outOfBullet);
    EXPECT_TRUE(rifle->playerData);
    EXPECT_TRUE(rifle->attackPoint);
    EXPECT_TRUE(rifle->shootParticles);
    EXPECT_TRUE(rifle->audioSource);
}
