/*
 * Checks what one FireWeapon2 call costs in bullets, which clip, animation and muzzle flash it
 * sets off, and what reaches the target. Tests that need a whole weapon build one with Armed in
 * their own World, then read the bullet pool, the audio log, the animator and the hits recorded by
 * the TargetDouble. The others use a bare component or the JSON template.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "game/GameContent.h"
#include "game/combat/PistolWeapon.h"
#include "game/combat/WeaponTestScene.h"

using namespace engine;
using DefaultNamespace::PistolWeapon;
using DefaultNamespace::TargetData;
using sweeptest::TargetDouble;
using weapontest::Armed;
using weapontest::TargetOf;

TEST(PistolWeapon, ShotWithoutTargetStillSpendsABulletAndPlaysQuietly) {
    World world;
    Armed<PistolWeapon> pistol(world, 3);
    LogCapture log;
    pistol.weapon->FireWeapon2(TargetData{});
    EXPECT_EQ(pistol.data->currentBullets, 2);
    EXPECT_EQ(pistol.Played(pistol.shot), 1);
    EXPECT_TRUE(pistol.Playing("BK_Pistol_Fire", 1));
    EXPECT_TRUE(pistol.flash->isPlaying());
    EXPECT_FALSE(log.Contains("nothing to hit"));
}

// The trigger calls FireWeapon2 on each frame, so the weapon's own cooldown must set the pace. The
// first shot goes at once: with 0.45 s, shots near 0, 0.45 and 0.9 make 3 within 1 s; with 0.25 s,
// shots near 0, 0.25, 0.5, 0.75 and 1.0 make 5 within 1.1 s.
TEST(PistolWeapon, HoldingFireShootsAtTheAuthoredRate) {
    const struct {
        float timeToShootAgain;
        double seconds;
        int shots;
    } cases[] = {{0.45f, 1.0, 3}, {1.0f, 2.5, 3}, {0.25f, 1.1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeToShootAgain);
        World world;
        Armed<PistolWeapon> pistol(world, 100);
        pistol.weapon->timeToShootAgain = c.timeToShootAgain;
        pistol.weapon->damage = 12;
        GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
        auto* trigger = pistol.HoldFire(TargetOf(enemy));
        world.RunFor(c.seconds);
        ASSERT_EQ(static_cast<int>(trigger->shotTimes.size()), c.shots);
        for (size_t i = 1; i < trigger->shotTimes.size(); ++i) {
            double gap = trigger->shotTimes[i] - trigger->shotTimes[i - 1];
            // Shots fall on frames, so a gap may run over the interval by up to two sixtieths of a
            // second, but may fall short only by rounding.
            EXPECT_GE(gap, c.timeToShootAgain - 1e-4);
            EXPECT_LE(gap, c.timeToShootAgain + 2.0 / 60);
        }
        EXPECT_EQ(pistol.data->currentBullets, 100 - c.shots);
        EXPECT_EQ(enemy->GetComponent<TargetDouble>()->total(), 12.0f * c.shots);
    }
}

// An empty pool must stay at 0 rather than go negative, and the enemy must record no hit although
// its target data is valid.
TEST(PistolWeapon, EmptyMagazineOnlyClicks) {
    World world;
    Armed<PistolWeapon> pistol(world, 0);
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    pistol.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_EQ(pistol.Played(pistol.click), 1);
    EXPECT_EQ(pistol.Played(pistol.shot), 0);
    EXPECT_TRUE(pistol.Playing("Vacio", 1));
    EXPECT_FALSE(pistol.flash->isPlaying());
    EXPECT_EQ(pistol.data->currentBullets, 0);
    EXPECT_TRUE(enemy->GetComponent<TargetDouble>()->hits.empty());
}

TEST(PistolWeapon, MissingBulletPoolIsReportedAndOnlyClicks) {
    World world;
    // Opened before OnValidate so that the message it logs is captured.
    LogCapture log;
    GameObject* o = world.CreateGameObject("Pistola");
    auto* pistol = o->AddComponent<PistolWeapon>();
    pistol->OnValidate();  // as the loader does once the authored values are in
    EXPECT_TRUE(log.Contains("Pistola"));
    EXPECT_TRUE(log.Contains("playerData"));
    pistol->FireWeapon2(TargetData{});  // no pool, no sound source: nothing to do, no crash
}

// The copied data keeps hasData true after the enemy is gone, so that flag alone does not show
// whether the target still exists. The shot goes off all the same: 3 bullets become 2.
TEST(PistolWeapon, TargetDestroyedSinceItWasChosenTakesNoCall) {
    World world;
    Armed<PistolWeapon> pistol(world, 3);
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 4});
    TargetData stale = TargetOf(enemy);
    world.DestroyImmediate(enemy);
    pistol.weapon->FireWeapon2(stale);
    EXPECT_EQ(pistol.data->currentBullets, 2);
}

TEST(PistolWeapon, TemplateCarriesTheAuthoredValues) {
    gamecontent::GameContent content;
    World world;
    GameObject* o = Instantiate(TemplateRef::FromFile("templates/weapons/Pistol.json"), {0, 0, 0}, Rotation::Identity());
    ASSERT_NE(o, nullptr);
    auto* pistol = o->GetComponent<PistolWeapon>();
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->weaponType, DefaultNamespace::WeaponType::Pistol);
    EXPECT_FLOAT_EQ(pistol->timeToShootAgain, 0.45f);
    EXPECT_FLOAT_EQ(pistol->damage, 12);
    EXPECT_TRUE(pistol->weaponSprite);
    EXPECT_TRUE(pistol->shootSFX);
    EXPECT_TRUE(pistol->outOfBullet);
    EXPECT_TRUE(pistol->playerData);
    // References must resolve within the new instance: the audio source sits on the same object
    // and the attack point hangs under its transform.
    EXPECT_EQ(pistol->audioSource.Get(), o->GetComponent<AudioSource>());
    ASSERT_TRUE(pistol->attackPoint);
    EXPECT_TRUE(pistol->attackPoint->IsChildOf(&o->transform()));
    ASSERT_TRUE(pistol->shootParticles);
    EXPECT_FALSE(pistol->shootParticles->isPlaying());
}
